/*
 * Runs handshake messages through three pairs of MD5 and SHA-1 hashes and turns one pair at a time
 * into the keyed double hash of a Finished or a CertificateVerify. HandshakeHash_Init has to come
 * before the first message. Ssl_ComputeFinishedHash then frees the pair it is given, so its result
 * covers just the messages added before that call, while the other pairs go on.
 */
#include "ssl/handshake_hash.h"

#include "base/result.h"
#include "base/scope_guard.h"
#include "ssl/context.h"

namespace {

std::array<HandshakeHashPair*, 3> PairsOf(SslContext* context) {
    return {&context->verifyHash, &context->ownFinishedHash, &context->peerFinishedHash};
}

void FreePair(HandshakeHashPair* pair) {
    MacSpec_FreeContext(&kSha1MacSpec, &pair->sha);
    MacSpec_FreeContext(&kMd5MacSpec, &pair->md5);
}

int FinishHash(const MacSpec* spec, SslBuffer* hash, ByteView sender, ByteView masterSecret,
               ByteSpan out) {
    RETURN_IF_ERROR(MacSpec_Update(spec, hash, {sender, masterSecret, MacSpec_InnerPad(spec)}));
    RETURN_IF_ERROR(spec->final(hash->length, hash->data, out.size(), out.data()));
    // `out` holds the inner digest and is input here, before the last call overwrites it with the
    // outer one. The same hash context serves both rounds.
    RETURN_IF_ERROR(MacSpec_Update(spec, hash, {masterSecret, MacSpec_OuterPad(spec), out}));
    return spec->final(hash->length, hash->data, out.size(), out.data());
}

}  // namespace

int HandshakeHash_Init(SslContext* context) {
    for (HandshakeHashPair* pair : PairsOf(context)) RETURN_IF_ERROR(HandshakeHash_InitPair(pair));
    return 0;
}

int HandshakeHash_InitPair(HandshakeHashPair* pair) {
    FreePair(pair);
    RETURN_IF_ERROR(MacSpec_NewContext(&kSha1MacSpec, &pair->sha));
    return MacSpec_NewContext(&kMd5MacSpec, &pair->md5);
}

int HandshakeHash_Update(uint32_t length, const uint8_t* bytes, SslContext* context) {
    const ByteView message(bytes, length);
    for (HandshakeHashPair* pair : PairsOf(context)) {
        // The SHA-1 context stands for both, since FreePair releases the two together.
        if (!pair->sha.data) continue;
        RETURN_IF_ERROR(MacSpec_Update(&kSha1MacSpec, &pair->sha, {message}));
        RETURN_IF_ERROR(MacSpec_Update(&kMd5MacSpec, &pair->md5, {message}));
    }
    return 0;
}

void HandshakeHash_Free(SslContext* context) {
    for (HandshakeHashPair* pair : PairsOf(context)) FreePair(pair);
}

int Ssl_ComputeFinishedHash(FinishedHash& out, HandshakeHashPair* pair, FinishedSender sender,
                            SslContext* context) {
    // The guard also runs when a step fails, so the pair is used up either way.
    const ScopeGuard release([&] { FreePair(pair); });

    uint8_t letters[sizeof sender];
    // Big-endian order gives the same letters on any host: 0x434C4E54 becomes 43 4C 4E 54, "CLNT".
    Bytes_PutBigEndian(letters, sender, sizeof letters);
    const ByteView label = sender == FinishedSender_None ? ByteView() : letters;

    // MD5 fills bytes 0 to 15 of the 36 and SHA-1 bytes 16 to 35.
    RETURN_IF_ERROR(FinishHash(&kMd5MacSpec, &pair->md5, label, context->masterSecret,
                               ByteSpan(out).first(kMd5DigestLength)));
    return FinishHash(&kSha1MacSpec, &pair->sha, label, context->masterSecret,
                      ByteSpan(out).last(kSha1DigestLength));
}
