#include "ssl/key_exchange.h"

#include "ssl/context.h"
#include "ssl/messages.h"

namespace {

template <typename Step, typename... Arguments>
int RunByKeyExchange(Step rsa, Step dh, SslContext* context, Arguments... arguments) {
    switch (context->suite->keyExchange) {
        case KeyExchangeKind_Rsa:
        case KeyExchangeKind_RsaExport: return rsa(arguments..., context);
        case KeyExchangeKind_DhAnon: return dh(arguments..., context);
        default: return SslError_Unsupported;
    }
}

}  // namespace

int Ssl_EncodeServerKeyExchange(SslRecord* out, SslContext* context) {
    return RunByKeyExchange(Ssl_EncodeRsaServerKeyExchange, Ssl_EncodeDhServerKeyExchange, context,
                            out);
}

int Ssl_ProcessServerKeyExchange(uint32_t length, const uint8_t* body, SslContext* context) {
    return RunByKeyExchange(Ssl_ProcessRsaServerKeyExchange, Ssl_ProcessDhServerKeyExchange,
                            context, length, body);
}

int Ssl_EncodeClientKeyExchange(SslRecord* out, SslContext* context) {
    return RunByKeyExchange(Ssl_EncodeRsaClientKeyExchange, Ssl_EncodeDhClientKeyExchange, context,
                            out);
}

int Ssl_ProcessClientKeyExchange(uint32_t length, const uint8_t* body, SslContext* context) {
    return RunByKeyExchange(Ssl_ProcessRsaClientKeyExchange, Ssl_ProcessDhClientKeyExchange,
                            context, length, body);
}
