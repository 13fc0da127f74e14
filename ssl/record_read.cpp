#include <algorithm>

#include "base/byte_reader.h"
#include "base/result.h"
#include "ssl/alert.h"
#include "ssl/context.h"
#include "ssl/record.h"
#include "ssl/session_cache.h"
#include "ssl/v2/v2.h"

namespace {

constexpr uint32_t kFirstRecordBufferSize = 4096;

// More than SSL 3.0 allows, for peers that overshoot.
constexpr uint32_t kMaxReceivedBodySize = 24000;

// The byte at the end of a block cipher's body that counts the pad bytes before it.
constexpr size_t kPadLengthSize = 1;

bool IsSsl3ContentType(uint8_t type) {
    return type >= ContentType_ChangeCipherSpec && type <= ContentType_ApplicationData;
}

// Inside an SSL 3.0 record only a would-block leaves the connection usable.
int FailUnlessBlocked(int result, SslContext* context) {
    return result == SslError_WouldBlock ? result : Ssl_FailOnError(result, context);
}

// Until the protocol is settled the first byte tells the two forms apart.
int DetectSsl2Form(bool& ssl2, SslContext* context) {
    ssl2 = context->version == SslVersion_Ssl2;
    if (context->version == SslVersion_Undetermined ||
        context->version == SslVersion_Ssl3WithSsl2Hello) {
        RETURN_IF_ERROR(FailUnlessBlocked(Ssl_ReceiveRecordBytes(1, context), context));
        ssl2 = !IsSsl3ContentType(context->recordBuffer.data[0]);
    }
    return 0;
}

// An end without a close_notify may have cut the data short (RFC 6101, 5.4.1), so its session is
// not to be resumed; a cut record fails the context, which drops the session too.
int ReceiveHeader(SslContext* context) {
    const int result = Ssl_ReceiveRecordBytes(kRecordHeaderSize, context);
    if (result == SslError_PeerClosed && context->recordReceived == 0) {
        SessionCache_Remove(context);
        Ssl_Close(context);
        return SslError_Closed;
    }
    return FailUnlessBlocked(result, context);
}

}  // namespace

int Ssl_ReserveRecordBuffer(uint32_t size, SslContext* context) {
    if (context->recordBuffer.Bytes().size() >= size) return 0;
    return Ssl_FailOnError(
        SslBuffer_Resize(&context->recordBuffer, std::max(size, kFirstRecordBufferSize)), context);
}

int Ssl_ReceiveRecordBytes(uint32_t size, SslContext* context) {
    if (!context->readCallback) return SslError_BadArgument;

    while (context->recordReceived < size) {
        const uint32_t missing = size - context->recordReceived;
        uint32_t done = 0;
        const int result =
            context->readCallback(missing, context->recordBuffer.data + context->recordReceived,
                                  &done, context->ioHandle);
        context->recordReceived += std::min(done, missing);
        RETURN_IF_ERROR(result);
        // Asking again after a success that brought nothing might never end.
        if (done == 0) return SslError_Io;
    }
    return 0;
}

int Ssl_DeliverRecord(ByteView content, SslRecord* out, SslContext* context) {
    SequenceNumber_Increment(&context->readState.sequence);
    RETURN_IF_ERROR(Ssl_FailOnError(SslBuffer_Assign(&out->body, content), context));
    context->recordReceived = 0;
    return 0;
}

int Ssl_ReadRecord(SslRecord* out, SslContext* context) {
    RETURN_IF_ERROR(Ssl_ReserveRecordBuffer(kRecordHeaderSize, context));
    bool ssl2 = false;
    RETURN_IF_ERROR(DetectSsl2Form(ssl2, context));
    if (ssl2) return SslV2_ReadRecord(out, context);

    RETURN_IF_ERROR(ReceiveHeader(context));
    ByteReader header(context->recordBuffer.data, kRecordHeaderSize);
    out->contentType = header.U8();
    out->version = header.U16();
    const uint32_t length = header.U16();
    if (!IsSsl3ContentType(out->contentType)) return SslError_Protocol;
    if (length > kMaxReceivedBodySize) {
        return Ssl_Reject(AlertDescription_UnexpectedMessage, context);
    }

    const uint32_t size = kRecordHeaderSize + length;
    RETURN_IF_ERROR(Ssl_ReserveRecordBuffer(size, context));
    RETURN_IF_ERROR(FailUnlessBlocked(Ssl_ReceiveRecordBytes(size, context), context));

    ByteSpan body = context->recordBuffer.Bytes().subspan(kRecordHeaderSize, length);
    RETURN_IF_ERROR(Ssl_DecryptRecord(out->contentType, &body, context));
    return Ssl_DeliverRecord(body, out, context);
}

int Ssl_DecryptRecord(uint8_t contentType, ByteSpan* body, SslContext* context) {
    CipherState& state = context->readState;
    const size_t macSize = state.mac->digestSize;
    const size_t blockLength = state.cipher->blockLength;
    // What the length alone rules out: a block cipher's body holds whole blocks, the MAC and at
    // least the byte that counts the pad bytes.
    const size_t leastSize = blockLength > 0 ? macSize + kPadLengthSize : macSize;
    if (body->size() < leastSize || (blockLength > 0 && body->size() % blockLength != 0)) {
        return Ssl_Reject(AlertDescription_UnexpectedMessage, context);
    }
    RETURN_IF_ERROR(Ssl_FailOnError(CipherState_Decrypt(&state, *body, context), context));

    // The last byte counts the pad bytes before it, whose values SSL 3.0 leaves open. A count that
    // cannot be right is answered as a wrong MAC, and only after the MAC has been computed as if
    // the count were 0, so that the answer does not tell the two apart.
    size_t padding = blockLength > 0 ? body->back() + kPadLengthSize : 0;
    const bool padFits = padding <= blockLength && body->size() >= macSize + padding;
    if (!padFits) padding = kPadLengthSize;

    const ByteSpan content = body->first(body->size() - macSize - padding);
    const ByteView mac = body->subspan(content.size(), macSize);
    const int macResult = macSize > 0 ? Ssl_CheckRecordMac(contentType, content, mac, context) : 0;
    if (macResult != 0 || !padFits) {
        Ssl_Fail(AlertDescription_BadRecordMac, context);
        return macResult != 0 ? macResult : SslError_Protocol;
    }
    *body = content;
    return 0;
}
