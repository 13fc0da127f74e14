// The RSA ClientKeyExchange that a client sends.
#include "base/byte_writer.h"
#include "base/result.h"
#include "ssl/handshake.h"
#include "ssl/messages.h"
#include "ssl/toolkit.h"

// A temporary key takes precedence over the certified one. Without it, the key comes from the last
// node of the chain, which is the server's own certificate. The context keeps ownership, so the
// caller must not destroy the key.
int Ssl_GetServerKey(SslContext* context, KeyObject** key) {
    if (context->peerTempKey) {
        *key = context->peerTempKey;
        return 0;
    }
    if (!context->peerChain) return SslError_BadChain;
    *key = CertificateList_Last(context->peerChain)->record.publicKey;
    return 0;
}

int Ssl_MakePreMasterSecret(SslContext* context) {
    SslBuffer_Free(&context->preMasterSecret);
    RETURN_IF_ERROR(SslBuffer_Alloc(&context->preMasterSecret, kRsaPreMasterSecretSize));

    ByteWriter secret(context->preMasterSecret.Bytes());
    // The first two bytes carry the version and the rest is random. The server can compare them to
    // detect a rollback to an older protocol.
    secret.U16(SslVersion_Ssl3);
    return SslContext_FillRandom(context,
                                 secret.Reserve(kRsaPreMasterSecretSize - sizeof(uint16_t)));
}

int Ssl_EncodeRsaClientKeyExchange(SslRecord* out, SslContext* context) {
    RETURN_IF_ERROR(Ssl_MakePreMasterSecret(context));
    KeyObject* serverKey = nullptr;
    RETURN_IF_ERROR(Ssl_GetServerKey(context, &serverKey));

    // In SSL 3.0 the encrypted secret has no length field of its own.
    ScopedBuffer encrypted;
    // The plain secret stays in the context for deriving keys.
    RETURN_IF_ERROR(Ssl_RunRsa(RsaOperation_Encrypt, serverKey, context->preMasterSecret.Bytes(),
                               &encrypted, context));
    return Ssl_WrapMessage(out, HandshakeType_ClientKeyExchange, encrypted.Bytes());
}
