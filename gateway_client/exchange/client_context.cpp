#include "gateway_client/exchange/client_context.h"

#include "base/memory.h"
#include "base/result.h"
#include "gateway_client/exchange/system_random.h"
#include "gateway_client/exchange/transport.h"

int Ssl_CreateClientContext(SslContext** out, int side) {
    if (!out) return SslError_BadArgument;
    *out = nullptr;

    SslContextPtr context(static_cast<SslContext*>(Mem_Alloc(SslContext_Size())));
    if (!context) return SslError_NoMemory;
    RETURN_IF_ERROR(SslContext_Init(context.get()));
    RETURN_IF_ERROR(SslContext_SetReadCallback(context.get(), Socket_ReadCallback));
    RETURN_IF_ERROR(SslContext_SetWriteCallback(context.get(), Socket_WriteCallback));
    RETURN_IF_ERROR(SslContext_SetRandomCallback(context.get(), Random_FillCallback));
    RETURN_IF_ERROR(SslContext_SetChainVerdictHook(context.get(), Gateway_ChainVerdict));
    RETURN_IF_ERROR(SslContext_SetSide(context.get(), side));
    RETURN_IF_ERROR(SslContext_SetVersion(context.get(), SslVersion_Ssl3WithSsl2Hello));
    RETURN_IF_ERROR(Ssl_SetGatewayCipherSuite(context.get()));
    *out = context.release();
    return 0;
}

int Ssl_DestroyContext(SslContext* context) {
    if (!context) return SslError_BadArgument;
    SslContext_Dispose(context);
    Mem_Free(context);
    return 0;
}

int Ssl_SetGatewayCipherSuite(SslContext* context) {
    uint16_t suite = SslSuite_RsaRc4Sha;
    const SslBuffer list = {.length = sizeof suite, .data = reinterpret_cast<uint8_t*>(&suite)};
    return SslContext_SetCipherSuites(context, &list);
}

int Random_FillCallback(uint32_t count, uint8_t* buffer, void*) {
    return SystemRandom_Fill({buffer, count}) ? 0 : SslError_Io;
}

int Gateway_ChainVerdict(PeerCertificateInfo*, uint32_t lastTrustedIndex, int chainResult, void*) {
    RETURN_IF_ERROR(chainResult);
    return lastTrustedIndex == 0 ? SslError_NoRoot : 0;
}
