#include "ssl/alert.h"

#include "base/byte_reader.h"
#include "base/result.h"
#include "ssl/chain.h"
#include "ssl/context.h"
#include "ssl/handshake.h"
#include "ssl/session_cache.h"

namespace {

constexpr size_t kAlertSize = 2;

// RFC 6101, 5.4.2 allows these only at the fatal level.
bool IsAlwaysFatal(uint8_t description) {
    switch (description) {
        case AlertDescription_UnexpectedMessage:
        case AlertDescription_BadRecordMac:
        case AlertDescription_DecompressionFailure:
        case AlertDescription_HandshakeFailure:
        case AlertDescription_IllegalParameter: return true;
        default: return false;
    }
}

// The hooks decide whether a server goes on with a client that has no certificate.
int ProcessNoCertificate(SslContext* context) {
    if (context->state != SslState_AwaitClientCertificate) return 0;
    RETURN_IF_ERROR(Ssl_ApplyVerifyHooks(0, context));
    return Ssl_AdvanceHandshake(HandshakeType_Certificate, context);
}

}  // namespace

int Ssl_EncodeAlert(SslRecord* out, AlertLevel level, AlertDescription description) {
    const uint8_t alert[kAlertSize] = {level, description};
    out->contentType = ContentType_Alert;
    out->version = SslVersion_Ssl3;
    return SslBuffer_Assign(&out->body, alert);
}

int Ssl_SendAlert(AlertLevel level, AlertDescription description, SslContext* context) {
    SslRecord record;
    RETURN_IF_ERROR(Ssl_EncodeAlert(&record, level, description));
    return Ssl_WriteRecord(record, context);
}

int Ssl_ProcessAlert(const SslRecord& record, SslContext* context) {
    ByteReader alerts(record.body.Bytes());
    if (alerts.Remaining() % kAlertSize != 0) {
        RETURN_IF_ERROR(Ssl_Fail(AlertDescription_IllegalParameter, context));
        return SslError_Protocol;
    }

    int result = 0;
    while (!alerts.AtEnd()) {
        const uint8_t level = alerts.U8();
        const uint8_t description = alerts.U8();
        if (level == AlertLevel_Fatal) {
            RETURN_IF_ERROR(SessionCache_Remove(context));
            return SslError_AlertReceived;
        }
        // Any other warning, such as one about our certificate, changes nothing.
        if (IsAlwaysFatal(description)) {
            SessionCache_Remove(context);
            result = SslError_AlertReceived;
        } else if (description == AlertDescription_CloseNotify) {
            // RFC 6101, 5.4.1: what follows the close_notify is ignored.
            if (context->state != SslState_Closed) Ssl_Close(context);
            return result;
        } else if (description == AlertDescription_NoCertificate) {
            RETURN_IF_ERROR(ProcessNoCertificate(context));
        }
    }
    return result;
}

int Ssl_Fail(AlertDescription description, SslContext* context) {
    context->state = SslState_Failed;
    const int removed = SessionCache_Remove(context);
    const int sent = context->version == SslVersion_Ssl3
                         ? Ssl_SendAlert(AlertLevel_Fatal, description, context)
                         : 0;
    return removed != 0 ? removed : sent;
}

int Ssl_FailOnError(int result, SslContext* context) {
    if (result != 0) Ssl_Fail(AlertDescription_CloseNotify, context);
    return result;
}

int Ssl_Reject(AlertDescription description, SslContext* context) {
    Ssl_Fail(description, context);
    return SslError_Protocol;
}
