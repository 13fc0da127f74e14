// The client's side of the SSL 3.0 hellos.
#include <algorithm>

#include "base/byte_reader.h"
#include "base/result.h"
#include "ssl/handshake.h"
#include "ssl/messages.h"
#include "ssl/session_cache.h"

namespace {

// A ServerHello whose session id is empty.
constexpr uint32_t kBareServerHelloSize = 38;

bool WasOffered(uint16_t suiteId, const SslContext* context) {
    const auto offered = SuiteList_Ids(context->offeredSuites);
    return std::find(offered.begin(), offered.end(), suiteId) != offered.end();
}

}  // namespace

int Ssl_MakeRandom(std::array<uint8_t, kHelloRandomSize>& out, SslContext* context) {
    ByteWriter random(out);
    random.U32(static_cast<uint32_t>(Clock_Now()));
    return SslContext_FillRandom(context, random.Reserve(out.size() - sizeof(uint32_t)));
}

int Ssl_EncodeClientHello(SslRecord* out, SslContext* context) {
    ScopedBuffer sessionId;
    if (const SslBuffer& entry = context->cachedEntry; entry.data) {
        RETURN_IF_ERROR(SessionEntry_GetSessionId(entry.length, entry.data, &sessionId));
    }
    RETURN_IF_ERROR(Ssl_MakeRandom(context->clientRandom, context));

    const auto suites = SuiteList_Ids(context->offeredSuites);
    const uint8_t compressions[] = {kNullCompression};
    RETURN_IF_ERROR(Ssl_BuildMessage(out, HandshakeType_ClientHello, [&](auto& message) {
        message.U16(SslVersion_Ssl3);
        message.Bytes(context->clientRandom);
        message.Vector8(sessionId.Bytes());
        message.U16(suites.size_bytes());
        for (const uint16_t id : suites) message.U16(id);
        message.Vector8(compressions);
    }));

    // The hashes begin with this message, which the sender adds next.
    return HandshakeHash_Init(context);
}

int Ssl_ProcessServerHello(uint32_t length, const uint8_t* body, SslContext* context) {
    if (length < kBareServerHelloSize || length > kBareServerHelloSize + kMaxSessionIdSize) {
        return SslError_Protocol;
    }
    ByteReader message(body, length);
    if (message.U16() != SslVersion_Ssl3) return SslError_Unsupported;
    context->version = SslVersion_Ssl3;

    const ByteView random = message.Bytes(kHelloRandomSize);
    const ByteView sessionId = message.Vector8();
    const uint16_t suiteId = message.U16();
    const uint8_t compression = message.U8();
    if (!message.Finished()) return SslError_Protocol;

    std::copy(random.begin(), random.end(), context->serverRandom.begin());
    if (!sessionId.empty() && SslContext_TestFlag(context, SslFlag_Resumable)) {
        RETURN_IF_ERROR(SslBuffer_Assign(&context->sessionId, sessionId));
    }
    if (!WasOffered(suiteId, context)) return SslError_Negotiation;
    RETURN_IF_ERROR(Ssl_CheckResumedSuite(suiteId, context));
    RETURN_IF_ERROR(Ssl_SelectSuite(suiteId, context));
    return compression == kNullCompression ? 0 : SslError_Unsupported;
}

int Ssl_ProcessServerHelloDone(uint32_t length, const uint8_t*, SslContext*) {
    return length == 0 ? 0 : SslError_Protocol;
}
