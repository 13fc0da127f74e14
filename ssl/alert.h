// Alerts, and the way from a failure to a fatal one.
#pragma once

#include "ssl/record.h"
#include "ssl/ssl.h"

enum AlertLevel : uint8_t {
    AlertLevel_Warning = 1,
    AlertLevel_Fatal = 2,
};

enum AlertDescription : uint8_t {
    AlertDescription_CloseNotify = 0,
    AlertDescription_UnexpectedMessage = 10,
    AlertDescription_BadRecordMac = 20,
    AlertDescription_DecompressionFailure = 30,
    AlertDescription_HandshakeFailure = 40,
    AlertDescription_NoCertificate = 41,
    AlertDescription_BadCertificate = 42,
    AlertDescription_UnsupportedCertificate = 43,
    AlertDescription_CertificateRevoked = 44,
    AlertDescription_CertificateExpired = 45,
    AlertDescription_CertificateUnknown = 46,
    AlertDescription_IllegalParameter = 47,
};

int Ssl_EncodeAlert(SslRecord* out, AlertLevel level, AlertDescription description);

// The alert is queued like any record and leaves with the next flush.
int Ssl_SendAlert(AlertLevel level, AlertDescription description, SslContext* context);

int Ssl_ProcessAlert(const SslRecord& record, SslContext* context);

// Fails the context for good, drops its cached session and, once SSL 3.0 is negotiated, queues a
// fatal alert.
int Ssl_Fail(AlertDescription description, SslContext* context);

// Passes on a step's result and fails the context if it is an error. SSL 3.0 has no description for
// a side's own trouble, so a fatal close_notify stands for that.
int Ssl_FailOnError(int result, SslContext* context);

// Fails the context for something that the peer did, and gives SslError_Protocol.
int Ssl_Reject(AlertDescription description, SslContext* context);
