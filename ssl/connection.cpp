// The operations that drive a connection.
#include <algorithm>

#include "base/memory.h"
#include "base/result.h"
#include "ssl/alert.h"
#include "ssl/context.h"
#include "ssl/handshake.h"
#include "ssl/record.h"
#include "ssl/session_cache.h"
#include "ssl/ssl.h"
#include "ssl/v2/v2.h"

namespace {

// With its MAC and padding this much still fits the 14-bit length of an SSL 2.0 record.
constexpr size_t kMaxDataPerRecord = 16300;

int CheckOpen(const SslContext* context) {
    if (context->state == SslState_Closed) return SslError_Closed;
    return context->state == SslState_Failed ? SslError_Failed : 0;
}

// Passes on the result of a step of Ssl_Read or Ssl_Write, any real error of which is final. A
// connection that ends so, without a close_notify, may have been cut short, and its session is
// not to be resumed (RFC 6101, 5.4.1); one that failed already has dropped it.
int MarkFailure(int result, SslContext* context) {
    const bool fails = result != 0 && result != SslError_WouldBlock && result != SslError_Closed;
    if (fails && context->state != SslState_Failed) {
        SessionCache_Remove(context);
        context->state = SslState_Failed;
    }
    return result;
}

// For a step that cannot be repeated, such as acting on a record. Were the context left open after
// its error, the next call would go on with a handshake that one side has refused.
int MarkAnyError(int result, SslContext* context) {
    if (result != 0) context->state = SslState_Failed;
    return result;
}

// Application data is refused here, in a handshake.
int ProcessRecord(const SslRecord& record, SslContext* context) {
    switch (record.contentType) {
        case ContentType_Ssl2: return SslV2_ProcessMessage(record, context);
        case ContentType_ChangeCipherSpec: return Ssl_ProcessChangeCipherSpec(record, context);
        case ContentType_Alert: return Ssl_ProcessAlert(record, context);
        case ContentType_Handshake: return Ssl_ProcessHandshakeRecord(record, context);
        default: return Ssl_Reject(AlertDescription_UnexpectedMessage, context);
    }
}

// Whether data may come now, in the first handshake or a later one. A server takes none from the
// client's hello to its Finished: a man in the middle could send data of his own and then let a
// client's handshake through, which would seem to vouch for it. A client takes none between the
// server's ChangeCipherSpec and its Finished, under keys that nothing has confirmed yet; before
// that a server may go on under the keys of the last handshake, as peers do after a HelloRequest.
bool TakesData(const SslContext* context) {
    if (!SslContext_TestFlag(context, SslFlag_HandshakeDone)) return false;
    if (SslContext_IsServer(context)) return context->state == SslState_ServerReady;
    return context->state != SslState_AwaitFinished;
}

int EnsureHandshake(SslContext* context) {
    RETURN_IF_ERROR(CheckOpen(context));
    while (!SslContext_TestFlag(context, SslFlag_HandshakeDone)) {
        RETURN_IF_ERROR(Ssl_HandshakeStep(context));
    }
    return 0;
}

int QueueData(ByteView data, SslContext* context) {
    if (data.empty()) return 0;
    return Ssl_WriteRecords(ContentType_ApplicationData, context->version, data, kMaxDataPerRecord,
                            context);
}

// Moves what fits of `pendingData` behind the `delivered` bytes of `buffer`.
void DeliverPendingData(ByteSpan buffer, uint32_t& delivered, SslContext* context) {
    const ByteView waiting = context->pendingData.Bytes().subspan(context->pendingPosition);
    const uint32_t count = std::min(waiting.size(), buffer.size() - delivered);
    Mem_Copy(buffer.data() + delivered, waiting.data(), count);
    delivered += count;
    context->pendingPosition += count;

    if (count == waiting.size()) {
        SslBuffer_Free(&context->pendingData);
        context->pendingPosition = 0;
    }
}

int ReadData(ByteSpan buffer, uint32_t& delivered, SslContext* context) {
    RETURN_IF_ERROR(EnsureHandshake(context));
    // A peer that does not take our bytes now may be waiting for us to take its own.
    const int flushed = Ssl_FlushWriteQueue(context);
    if (flushed != SslError_WouldBlock) RETURN_IF_ERROR(flushed);

    DeliverPendingData(buffer, delivered, context);
    while (delivered < buffer.size()) {
        SslRecord record;
        RETURN_IF_ERROR(Ssl_ReadRecord(&record, context));

        const bool data = record.contentType == ContentType_ApplicationData ||
                          record.contentType == ContentType_Ssl2;
        if (data && TakesData(context)) {
            // A handshake after data could carry another's handshake, as any client-started one.
            SslContext_SetFlag(context, SslFlag_StepUpPending, false);
            record.body.MoveTo(&context->pendingData);
            DeliverPendingData(buffer, delivered, context);
            if (SslContext_TestFlag(context, SslFlag_ReadOneRecord)) break;
        } else {
            RETURN_IF_ERROR(Ssl_DispatchRecord(record, context));
            // A peer that has said goodbye need not stay for the answer.
            if (context->state == SslState_Closed) break;
            RETURN_IF_ERROR(Ssl_FlushWriteQueue(context));
        }
    }
    return 0;
}

}  // namespace

int Ssl_Handshake(SslContext* context) {
    RETURN_IF_ERROR(EnsureHandshake(context));
    return Ssl_FlushWriteQueue(context);
}

int Ssl_HandshakeStep(SslContext* context) {
    RETURN_IF_ERROR(CheckOpen(context));
    if (context->state == SslState_Idle) {
        RETURN_IF_ERROR(MarkAnyError(Ssl_StartHandshake(context), context));
    }
    RETURN_IF_ERROR(Ssl_FlushWriteQueue(context));

    SslRecord record;
    const int result = Ssl_ReadRecord(&record, context);
    // A refused record may have been decrypted in place, so it cannot be read again.
    if (result == SslError_Protocol) context->state = SslState_Failed;
    RETURN_IF_ERROR(result);
    return Ssl_DispatchRecord(record, context);
}

int Ssl_DispatchRecord(const SslRecord& record, SslContext* context) {
    return MarkAnyError(ProcessRecord(record, context), context);
}

int Ssl_Write(const uint8_t* data, uint32_t* count, SslContext* context) {
    const ByteView bytes(data, std::exchange(*count, 0));
    RETURN_IF_ERROR(MarkFailure(EnsureHandshake(context), context));
    RETURN_IF_ERROR(Ssl_FlushWriteQueue(context));

    RETURN_IF_ERROR(MarkFailure(QueueData(bytes, context), context));
    *count = bytes.size();
    return MarkFailure(Ssl_FlushWriteQueue(context), context);
}

int Ssl_Read(uint8_t* buffer, uint32_t* count, SslContext* context) {
    const ByteSpan room(buffer, std::exchange(*count, 0));
    return MarkFailure(ReadData(room, *count, context), context);
}

int Ssl_Close(SslContext* context) {
    // After a failure a close_notify would vouch for data that may have been cut, and after the
    // peer's close_notify ours has gone out already.
    const bool open = context->state != SslState_Failed && context->state != SslState_Closed;
    int result = 0;
    if (open && context->version == SslVersion_Ssl3) {
        result = Ssl_SendAlert(AlertLevel_Warning, AlertDescription_CloseNotify, context);
    }
    if (result == 0) result = Ssl_FlushWriteQueue(context);

    context->state = SslState_Closed;
    return result == SslError_Io ? 0 : result;
}
