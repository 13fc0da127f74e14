// The encoders and processors of the client's side of a handshake. Those of Certificate and
// Finished serve a server too.
#pragma once

#include "ssl/context.h"
#include "ssl/record.h"

constexpr uint8_t kNullCompression = 0;
constexpr uint8_t kRsaSigningCertificateType = 1;
constexpr uint32_t kRsaPreMasterSecretSize = 48;

// The time, then 28 random bytes.
int Ssl_MakeRandom(std::array<uint8_t, kHelloRandomSize>& out, SslContext* context);

int Ssl_EncodeClientHello(SslRecord* out, SslContext* context);
int Ssl_ProcessServerHello(uint32_t length, const uint8_t* body, SslContext* context);
int Ssl_ProcessServerHelloDone(uint32_t length, const uint8_t* body, SslContext* context);

int Ssl_EncodeCertificate(SslRecord* out, SslContext* context);
int Ssl_ProcessCertificate(uint32_t length, const uint8_t* body, SslContext* context);
int Ssl_ProcessCertificateRequest(uint32_t length, const uint8_t* body, SslContext* context);
int Ssl_EncodeCertificateVerify(SslRecord* out, SslContext* context);

// The peer's temporary key if it sent one, else the key of its certificate.
int Ssl_GetServerKey(SslContext* context, KeyObject** key);

int Ssl_MakePreMasterSecret(SslContext* context);
int Ssl_EncodeRsaClientKeyExchange(SslRecord* out, SslContext* context);

int Ssl_EncodeFinished(SslRecord* out, SslContext* context);
int Ssl_ProcessFinished(uint32_t length, const uint8_t* body, SslContext* context);
