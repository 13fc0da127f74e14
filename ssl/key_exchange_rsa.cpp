#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "ssl/context.h"
#include "ssl/handshake.h"
#include "ssl/key_exchange.h"
#include "ssl/messages.h"
#include "ssl/toolkit.h"

namespace {

constexpr uint16_t kSignedBlockType = 0x0001;
constexpr uint8_t kSignedBlockPad = 0xFF;
constexpr uint8_t kSignedBlockSeparator = 0x00;

// What the server signs to vouch for its temporary key in this handshake.
int HashRsaParams(FinishedHash& hash, ByteView params, const SslContext* context) {
    const std::initializer_list<ByteView> pieces{context->clientRandom, context->serverRandom,
                                                 params};
    RETURN_IF_ERROR(MacSpec_Hash(&kMd5MacSpec, pieces, hash));
    return MacSpec_Hash(&kSha1MacSpec, pieces, ByteSpan(hash).subspan(kMd5DigestLength));
}

// The block that the signer has put through its private key: PKCS #1 block type 1 around the
// hash, which leaves no byte open. A modulus too short to hold it gives SslError_Protocol.
int EncodeSignedBlock(SslBuffer* out, size_t modulusLength, const FinishedHash& hash) {
    constexpr size_t kFrameSize = 3;  // the block type with the zero before it, and the separator
    if (modulusLength < kFrameSize + hash.size()) return SslError_Protocol;
    RETURN_IF_ERROR(SslBuffer_Alloc(out, modulusLength));
    ByteWriter block(out->Bytes());
    block.U16(kSignedBlockType);
    std::ranges::fill(block.Reserve(modulusLength - kFrameSize - hash.size()), kSignedBlockPad);
    block.U8(kSignedBlockSeparator);
    block.Bytes(hash);
    return block.Finished() ? 0 : SslError_BadArgument;
}

int SetPeerTempKey(ByteView modulus, ByteView exponent, SslContext* context) {
    const RsaPublicKeyInfo info{ByteItem_Of(modulus), ByteItem_Of(exponent)};
    KeyObject_Destroy(&context->peerTempKey);
    return Ssl_NewKey(&context->peerTempKey, KeyInfo_RsaPublic, &info);
}

}  // namespace

bool Ssl_UsesTempKey(const SslContext* context) {
    if (context->suite->keyExchange != KeyExchangeKind_RsaExport) return false;
    uint32_t length = 0;
    return Rsa_ModulusLength(context->privateKey, &length) != 0 || length > kMaxExportModulusLength;
}

int Ssl_EncodeRsaParams(SslBuffer* out, KeyObject* key) {
    const RsaPublicKeyInfo* info = nullptr;
    RETURN_IF_ERROR(Ssl_CheckToolkit(KeyObject_GetInfo(&info, key, KeyInfo_RsaPublic)));
    return Layout_Encode(out, [&](auto& params) {
        params.Vector16(info->modulus.View());
        params.Vector16(info->publicExponent.View());
    });
}

int Ssl_EncodeRsaServerKeyExchange(SslRecord* out, SslContext* context) {
    ScopedBuffer params;
    RETURN_IF_ERROR(Ssl_EncodeRsaParams(&params, context->tempKey));
    FinishedHash hash;
    RETURN_IF_ERROR(HashRsaParams(hash, params.Bytes(), context));
    ScopedBuffer signature;
    RETURN_IF_ERROR(Ssl_RunRsa(RsaOperation_Sign, context->privateKey, hash, &signature, context));

    return Ssl_BuildMessage(out, HandshakeType_ServerKeyExchange, [&](auto& message) {
        message.Bytes(params.Bytes());
        message.Vector16(signature.Bytes());
    });
}

int Ssl_ProcessRsaServerKeyExchange(uint32_t length, const uint8_t* body, SslContext* context) {
    ByteReader message(body, length);
    const auto modulus = message.Vector16();
    const auto exponent = message.Vector16();
    const ByteView params(body, length - message.Remaining());
    const auto signature = message.Vector16();
    if (!message.Finished()) return SslError_Protocol;

    FinishedHash expected;
    RETURN_IF_ERROR(HashRsaParams(expected, params, context));
    RETURN_IF_ERROR(Ssl_CheckPeerSignature(signature, expected, context));
    return SetPeerTempKey(modulus, exponent, context);
}

int Ssl_ProcessRsaClientKeyExchange(uint32_t length, const uint8_t* body, SslContext* context) {
    const ByteView encrypted(body, length);
    KeyObject* key = Ssl_UsesTempKey(context) ? context->tempKey : context->privateKey;
    RETURN_IF_ERROR(Ssl_CheckRsaBlockSize(encrypted, key));

    // A failure leaves the buffer empty, and must not show yet.
    ScopedBuffer decrypted;
    Ssl_RunRsa(RsaOperation_Decrypt, key, encrypted, &decrypted, context);
    Wiped<std::array<uint8_t, kRsaPreMasterSecretSize>> secret;
    RETURN_IF_ERROR(Ssl_TakeSecretOrRandom(secret, decrypted.Bytes(), context));
    return SslBuffer_Assign(&context->preMasterSecret, secret);
}

int Ssl_CheckRsaBlockSize(ByteView block, KeyObject* key) {
    uint32_t modulusLength = 0;
    RETURN_IF_ERROR(Ssl_CheckToolkit(Rsa_ModulusLength(key, &modulusLength)));
    return block.size() == modulusLength ? 0 : SslError_Protocol;
}

int Ssl_CheckPeerSignature(ByteView signature, const FinishedHash& expected, SslContext* context) {
    KeyObject* key = nullptr;
    RETURN_IF_ERROR(Ssl_GetServerKey(context, &key));
    const RsaPublicKeyInfo* info = nullptr;
    RETURN_IF_ERROR(Ssl_CheckToolkit(KeyObject_GetInfo(&info, key, KeyInfo_RsaPublic)));

    // The public operation takes only a number below the modulus, and both are as long.
    const ByteView modulus = info->modulus.View();
    if (signature.size() != modulus.size() ||
        !std::ranges::lexicographical_compare(signature, modulus)) {
        return SslError_Protocol;
    }
    ScopedBuffer block;
    RETURN_IF_ERROR(Ssl_RunRsa(RsaOperation_RawEncrypt, key, signature, &block, context));
    ScopedBuffer signedBlock;
    RETURN_IF_ERROR(EncodeSignedBlock(&signedBlock, modulus.size(), expected));
    return Ssl_CheckProof(block.Bytes(), signedBlock.Bytes());
}

int Ssl_TakeSecretOrRandom(ByteSpan secret, ByteView decrypted, SslContext* context) {
    // The random bytes are drawn in either case, so that the time taken tells nothing.
    OwnedAlgorithm random;
    RETURN_IF_ERROR(Ssl_NewRandomObject(random.Address(), context));
    RETURN_IF_ERROR(
        Ssl_CheckToolkit(Random_Generate(random, secret.data(), secret.size(), &context->cancel)));

    if (decrypted.size() == secret.size()) Mem_Copy(secret.data(), decrypted.data(), secret.size());
    return 0;
}
