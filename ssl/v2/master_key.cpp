/*
 * Carries the master key from client to server and turns it into the keys of both directions. The
 * client draws the key and sends its first part in the clear and its last part, the secret, in a
 * PKCS #1 block; the server joins the two again in masterSecret. SslV2_DeriveKeys hashes the key
 * with both nonces, so it must run after the hellos and once the key is in place, and it switches
 * both cipher states.
 */
#include <algorithm>

#include "base/byte_reader.h"
#include "ssl/key_exchange.h"
#include "ssl/messages.h"
#include "ssl/toolkit.h"
#include "ssl/v2/cipher_kind.h"
#include "ssl/v2/messages.h"
#include "ssl/v2/v2.h"

namespace {

// The PKCS #1 block around the secret: this start, nonzero padding, and a zero byte. The rollback
// marker takes the end of the padding and is as long as the shortest one.
constexpr std::array<uint8_t, 2> kBlockStart{0x00, 0x02};
constexpr std::array<uint8_t, 8> kRollbackMarker{3, 3, 3, 3, 3, 3, 3, 3};
constexpr size_t kBlockOverhead = kBlockStart.size() + 1;

// Zeros are skipped because the first one would end the padding for the reader. With a 128-byte
// modulus and a 16-byte secret, 109 bytes are needed and 256 drawn. Too few nonzero ones give
// SslError_Toolkit, not another draw.
int FillNonzero(ByteSpan padding, uint32_t drawCount, SslContext* context) {
    ScopedBuffer drawn;
    RETURN_IF_ERROR(SslBuffer_Alloc(&drawn, drawCount));
    RETURN_IF_ERROR(SslContext_FillRandom(context, drawn.Bytes()));

    size_t filled = 0;
    for (const uint8_t value : drawn.Bytes()) {
        if (value != 0 && filled < padding.size()) padding[filled++] = value;
    }
    return filled == padding.size() ? 0 : SslError_Toolkit;
}

// In SSL 2.0 a direction's key is its MAC secret too, and records are counted from the first.
int PrepareDirection(CipherState* pending, const CipherState& current, CipherDirection direction,
                     ByteView key, SslContext* context) {
    RETURN_IF_ERROR(
        CipherState_Start(pending, direction, key, key, SslV2_KeyArgument(context), context));
    // The count goes into each record's MAC, so a state that lost it would no longer agree with
    // the peer.
    pending->sequence = current.sequence;
    return 0;
}

}  // namespace

int SslV2_EncodeClientMasterKey(SslBuffer* body, SslContext* context) {
    KeyObject* serverKey = nullptr;
    RETURN_IF_ERROR(Ssl_GetServerKey(context, &serverKey));

    // The key argument lies directly behind the master key.
    const ByteSpan key = SslV2_MasterKey(context);
    const ByteView argument = SslV2_KeyArgument(context);
    // One draw fills both, for example 24 + 8 bytes for triple DES.
    RETURN_IF_ERROR(SslContext_FillRandom(context, {key.data(), key.size() + argument.size()}));

    // The secret is the end of the key. With a 16-byte key of which 5 bytes are secret, the first
    // 11 go in the clear; a key that is all secret has an empty clear part.
    const ByteView secret = key.last(context->suite->cipher->secretLength);
    const ByteView clear = key.first(key.size() - secret.size());
    ScopedBuffer encrypted;
    RETURN_IF_ERROR(SslV2_EncryptMasterKey(serverKey, secret, &encrypted, context));

    return SslV2_BuildMessage(body, SslV2Message_ClientMasterKey, [&](auto& message) {
        message.U24(SslV2_CipherKindOf(context->suiteId));
        message.U16(clear.size());
        message.U16(encrypted.length);
        message.U16(argument.size());
        message.Bytes(clear);
        message.Bytes(encrypted.Bytes());
        message.Bytes(argument);
    });
}

int SslV2_ProcessClientMasterKey(uint32_t length, const uint8_t* body, SslContext* context) {
    ByteReader message(body, length);
    message.Bytes(kCipherKindSize);  // our hello named only one
    const auto clearLength = message.U16();
    const auto encryptedLength = message.U16();
    const auto argumentLength = message.U16();
    const auto clear = message.Bytes(clearLength);
    const auto encrypted = message.Bytes(encryptedLength);
    const auto argument = message.Bytes(argumentLength);

    // Only an export cipher's key has a clear part, and it is all but the secret. Taking more in
    // the clear would let a client weaken a strong cipher (CVE-2016-0703).
    const ByteSpan key = SslV2_MasterKey(context);
    const size_t clearSize = key.size() - context->suite->cipher->secretLength;
    if (!message.Finished() || clear.size() != clearSize ||
        argument.size() != SslV2_KeyArgument(context).size()) {
        return SslError_Protocol;
    }
    RETURN_IF_ERROR(Ssl_CheckRsaBlockSize(encrypted, context->privateKey));
    std::ranges::copy(clear, key.begin());
    std::ranges::copy(argument, SslV2_KeyArgument(context).begin());

    // A failure leaves the buffer empty, and must not show yet.
    ScopedBuffer secret;
    // The result is not looked at: a refused block arrives below as an empty secret, and returning
    // the error would tell the client that its padding was bad.
    SslV2_DecryptMasterKey(context->privateKey, encrypted, &secret, context);
    return Ssl_TakeSecretOrRandom(key.subspan(clear.size()), secret.Bytes(), context);
}

int SslV2_EncryptMasterKey(KeyObject* serverKey, ByteView secret, SslBuffer* encrypted,
                           SslContext* context) {
    uint32_t blockSize = 0;
    RETURN_IF_ERROR(Ssl_CheckToolkit(Rsa_ModulusLength(serverKey, &blockSize)));
    // The padding must have room for the whole marker, so a 16-byte secret needs a block of at
    // least 3 + 8 + 16 = 27 bytes.
    if (kBlockOverhead + kRollbackMarker.size() + secret.size() > blockSize) {
        return SslError_Protocol;
    }

    ScopedBuffer block;
    RETURN_IF_ERROR(SslBuffer_Alloc(&block, blockSize));
    ByteWriter writer(block.Bytes());
    writer.Bytes(kBlockStart);
    const ByteSpan padding = writer.Reserve(blockSize - kBlockOverhead - secret.size());
    writer.U8(0);
    writer.Bytes(secret);

    // The random bytes go in before the marker, which overwrites the last eight of them.
    RETURN_IF_ERROR(FillNonzero(padding, 2 * blockSize, context));
    if (SslContext_TestFlag(context, SslFlag_Ssl3Capable)) {
        std::ranges::copy_backward(kRollbackMarker, padding.end());
    }
    RETURN_IF_ERROR(
        Ssl_RunRsa(RsaOperation_RawEncrypt, serverKey, block.Bytes(), encrypted, context));
    return encrypted->length == blockSize ? 0 : SslError_Toolkit;
}

int SslV2_DecryptMasterKey(KeyObject* ownKey, ByteView encrypted, SslBuffer* secret,
                           SslContext* context) {
    ScopedBuffer block;
    RETURN_IF_ERROR(Ssl_RunRsa(RsaOperation_RawDecrypt, ownKey, encrypted, &block, context));

    ByteReader reader(block.Bytes());
    const auto start = reader.Bytes(kBlockStart.size());
    const ByteView rest = reader.Peek();
    // Without a zero byte the padding takes all the rest, and the read after it runs past the end,
    // which the Ok() check catches.
    const auto padding = reader.Bytes(std::ranges::find(rest, 0) - rest.begin());
    reader.U8();
    if (!reader.Ok() || !Bytes_Equal(start, kBlockStart) ||
        padding.size() < kRollbackMarker.size()) {
        return SslError_Protocol;
    }

    // The length check above keeps this cut in range.
    const bool marked = Bytes_Equal(padding.last(kRollbackMarker.size()), kRollbackMarker);
    if (marked && SslContext_TestFlag(context, SslFlag_Ssl3Capable)) return SslError_Protocol;
    return SslBuffer_Assign(secret, reader.Rest());
}

int SslV2_DeriveKeys(SslContext* context) {
    const ByteView masterKey = SslV2_MasterKey(context);
    // The extra digest is room for the last round, which may run past the bytes that are needed.
    Wiped<std::array<uint8_t, 2 * kMaxDigestLength + kMd5DigestLength>> material;
    uint8_t digit = '0';
    // Each round hashes the same input with the next digit. A 24-byte key needs 48 bytes and takes
    // three rounds, with '0', '1' and '2'; an 8-byte key needs one.
    for (size_t made = 0; made < 2 * masterKey.size(); made += kMd5DigestLength, ++digit) {
        RETURN_IF_ERROR(MacSpec_Hash(
            &kMd5MacSpec,
            {masterKey, {&digit, 1}, SslV2_Challenge(context), SslV2_ConnectionId(context)},
            ByteSpan(material).subspan(made)));
    }

    ByteReader keys(material);
    // Both sides cut in this order: the first part is what the server writes and the client reads
    // with. Swapping them on one side would break every record that follows.
    const auto serverKey = keys.Bytes(masterKey.size());
    const auto clientKey = keys.Bytes(masterKey.size());
    const bool isServer = SslContext_IsServer(context);
    RETURN_IF_ERROR(PrepareDirection(&context->pendingReadState, context->readState,
                                     CipherDirection_Decrypt, isServer ? clientKey : serverKey,
                                     context));
    RETURN_IF_ERROR(PrepareDirection(&context->pendingWriteState, context->writeState,
                                     CipherDirection_Encrypt, isServer ? serverKey : clientKey,
                                     context));

    // Neither state changes until both pending ones are prepared, so a failure there leaves the
    // old keys in use.
    RETURN_IF_ERROR(CipherState_Activate(&context->readState, &context->pendingReadState));
    return CipherState_Activate(&context->writeState, &context->pendingWriteState);
}
