#include "ssl/key_derivation.h"

#include <algorithm>
#include <array>

#include "base/byte_reader.h"
#include "base/memory.h"
#include "base/result.h"
#include "ssl/context.h"

namespace {

// Each round of the expansion is labelled by a letter of its own.
constexpr size_t kMaxRounds = 'Z' - 'A' + 1;

using Md5Digest = Wiped<std::array<uint8_t, kMd5DigestLength>>;

// Round i gives MD5(secret, SHA-1(i + 1 copies of letter i, secret, first, second)).
int Expand(ByteView secret, ByteView firstRandom, ByteView secondRandom, ByteSpan out) {
    if (out.size() > kMaxRounds * kMd5DigestLength) return SslError_BadArgument;

    std::array<uint8_t, kMaxRounds> letters;
    Wiped<std::array<uint8_t, kSha1DigestLength>> inner;
    Md5Digest block;
    for (size_t round = 0; !out.empty(); ++round) {
        letters.fill('A' + round);
        const ByteView label(letters.data(), round + 1);
        RETURN_IF_ERROR(
            MacSpec_Hash(&kSha1MacSpec, {label, secret, firstRandom, secondRandom}, inner));
        RETURN_IF_ERROR(MacSpec_Hash(&kMd5MacSpec, {secret, inner}, block));

        const size_t count = std::min(out.size(), block.size());
        Mem_Copy(out.data(), block.data(), count);
        out = out.subspan(count);
    }
    return 0;
}

// What protects the records that one side writes.
struct WriterKeys {
    ByteView ownRandom;
    ByteView otherRandom;
    ByteView macSecret;
    ByteView key;
    ByteView iv;
};

int StartState(CipherState* state, CipherDirection direction, const WriterKeys& keys,
               SslContext* context) {
    if (!context->suite->exportable) {
        return CipherState_Start(state, direction, keys.macSecret, keys.key, keys.iv, context);
    }
    // An export suite stretches its short secret, and takes its IV from the randoms alone.
    Md5Digest key;
    Md5Digest iv;
    RETURN_IF_ERROR(MacSpec_Hash(&kMd5MacSpec, {keys.key, keys.ownRandom, keys.otherRandom}, key));
    RETURN_IF_ERROR(MacSpec_Hash(&kMd5MacSpec, {keys.ownRandom, keys.otherRandom}, iv));
    return CipherState_Start(state, direction, keys.macSecret, key, iv, context);
}

}  // namespace

int Ssl_ComputeMasterSecret(SslContext* context) {
    return Expand(context->preMasterSecret.Bytes(), context->clientRandom, context->serverRandom,
                  context->masterSecret);
}

int Ssl_ExpandKeyBlock(uint32_t length, uint8_t* out, SslContext* context) {
    return Expand(context->masterSecret, context->serverRandom, context->clientRandom,
                  {out, length});
}

int Ssl_ComputeKeyBlock(SslContext* context) {
    const CipherSuiteEntry& suite = *context->suite;
    const uint32_t macSize = suite.mac->digestSize;
    const uint32_t keySize = suite.cipher->secretLength;
    const uint32_t ivSize = suite.exportable ? 0 : suite.cipher->ivLength;

    ScopedBuffer keyBlock;
    RETURN_IF_ERROR(SslBuffer_Alloc(&keyBlock, 2 * (macSize + keySize + ivSize)));
    RETURN_IF_ERROR(Ssl_ExpandKeyBlock(keyBlock.length, keyBlock.data, context));

    WriterKeys client = {context->clientRandom, context->serverRandom};
    WriterKeys server = {context->serverRandom, context->clientRandom};
    ByteReader block(keyBlock.Bytes());
    client.macSecret = block.Bytes(macSize);
    server.macSecret = block.Bytes(macSize);
    client.key = block.Bytes(keySize);
    server.key = block.Bytes(keySize);
    client.iv = block.Bytes(ivSize);
    server.iv = block.Bytes(ivSize);

    const bool isServer = SslContext_IsServer(context);
    RETURN_IF_ERROR(StartState(&context->pendingWriteState, CipherDirection_Encrypt,
                               isServer ? server : client, context));
    RETURN_IF_ERROR(StartState(&context->pendingReadState, CipherDirection_Decrypt,
                               isServer ? client : server, context));
    context->pendingWriteState.ready = true;
    context->pendingReadState.ready = true;
    return 0;
}
