// The ciphers themselves, against published vectors and the peer.
#include <cryptopp/arc4.h>
#include <cryptopp/des.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>
#include <cryptopp/rc2.h>

#include "crypto/cipher/cbc_algorithms.h"
#include "tests/crypto/cipher/cipher_runner.h"

namespace {

using CryptoPP::StreamTransformationFilter;

struct Cipher {
    AlgInfoAccessor algorithm;
    // What this points to depends on the algorithm: the IV itself for DES and triple DES, an
    // `Rc2CbcParams` for RC2, and null for RC4. The struct does not own it, so it has to outlive
    // the call.
    const void* parameters;
    MethodList methods;
};

// Expects each of the two texts to turn into the other, cut into pieces at random.
void ExpectPair(SeededInputs& inputs, const Cipher& cipher, ByteView key, ByteView plaintext,
                ByteView ciphertext) {
    // Each direction gets an object and a random cutting of its own, so a fault at a piece
    // boundary cannot cancel out between the two. The key is printed on a mismatch because most
    // callers draw it at random.
    const auto convert = [&](const CipherSide& side, ByteView text) {
        CipherRunner runner(side, cipher.algorithm, cipher.parameters);
        EXPECT_EQ(runner.Init(MakeKeyOfBytes(key), cipher.methods), 0);
        return runner.Message(inputs.Pieces(text, 40));
    };
    EXPECT_EQ(convert(kEncrypting, plaintext), ToHex(ciphertext)) << "key " << ToHex(key);
    EXPECT_EQ(convert(kDecrypting, ciphertext), ToHex(plaintext)) << "key " << ToHex(key);
}

// The cipher is taken as an rvalue so that callers can pass a temporary. The mode object merely
// refers to it, which is enough because the temporary lives until the call is over. Without
// `padded`, the plaintext must be a whole number of blocks.
ByteVector PeerCbc(CryptoPP::BlockCipher&& cipher, ByteView iv, ByteView plaintext,
                   bool padded = false) {
    CryptoPP::CBC_Mode_ExternalCipher::Encryption cbc(cipher, iv.data());
    ByteVector ciphertext;
    // The filter takes ownership of the sink and deletes it. The sink appends to `ciphertext`,
    // which is complete once `PutMessageEnd` has flushed the filter.
    StreamTransformationFilter filter(
        cbc, new CryptoPP::VectorSink(ciphertext),
        padded ? StreamTransformationFilter::PKCS_PADDING : StreamTransformationFilter::NO_PADDING);
    filter.PutMessageEnd(plaintext.data(), plaintext.size());
    return ciphertext;
}

TEST(Ciphers, GiveThePublishedVectors) {
    SeededInputs inputs;
    // An IV of zeros leaves the first block unchanged by the chaining, so a vector given for a
    // single block without a mode holds for CBC as well.
    const ByteVector zeros(kCbcBlockLength);

    // FIPS 81, table C1.
    const ByteVector iv = FromHex("1234567890abcdef");
    ExpectPair(inputs, {AlgInfo_DesCbc, iv.data(), DesCbcMethodList}, FromHex("0123456789abcdef"),
               Bytes_OfText("Now is the time for all "),
               FromHex("e5c7cdde872bf27c 43e934008c389c0f 683788499a7c05f6"));

    // The first block of the example in NIST SP 800-67.
    ExpectPair(inputs, {AlgInfo_Des3EdeCbc, zeros.data(), Des3EdeCbcMethodList},
               FromHex("0123456789abcdef 23456789abcdef01 456789abcdef0123"),
               Bytes_OfText("The qufc"), FromHex("a826fd8ce53b855f"));

    // RFC 2268, section 5.
    const Rc2CbcParams rc2 = {63, zeros.data()};
    ExpectPair(inputs, {AlgInfo_Rc2Cbc, &rc2, Rc2CbcMethodList}, zeros, zeros,
               FromHex("ebb773f993278eff"));

    // RFC 6229, section 2.
    ExpectPair(inputs, {AlgInfo_Rc4, nullptr, Rc4MethodList}, FromHex("0102030405"), zeros,
               FromHex("b2396305f03dc027"));
}

TEST(Ciphers, CbcAgreesWithThePeer) {
    SeededInputs inputs;
    // The counter is also the length of the RC2 key, so each length from 1 to 128 bytes is tried
    // once. The loop stops at the first round with a failure, which keeps one fault from being
    // reported over and over.
    for (uint32_t rc2KeyLength = 1; rc2KeyLength <= 128 && !HasFailure(); ++rc2KeyLength) {
        const ByteVector iv = inputs.Bytes(kCbcBlockLength);
        const ByteVector text = inputs.Bytes(kCbcBlockLength * inputs.Between(0, 12));

        ByteVector key = inputs.Bytes(kDesKeyLength);
        ExpectPair(inputs, {AlgInfo_DesCbc, iv.data(), DesCbcMethodList}, key, text,
                   PeerCbc(CryptoPP::DES::Encryption(key.data()), iv, text));

        // The lengths run through 0 to 24, so all remainders occur. Whole blocks matter too: 8
        // bytes of text become 16, because the padding then fills a block of its own.
        const ByteVector ragged = inputs.Bytes(rc2KeyLength % 25);
        ExpectPair(inputs, {AccessorOf<&DesCbcPadAlgInfo>, iv.data(), DesCbcMethodList}, key,
                   ragged, PeerCbc(CryptoPP::DES::Encryption(key.data()), iv, ragged, true));

        key = inputs.Bytes(kDes3KeyLength);
        ExpectPair(inputs, {AlgInfo_Des3EdeCbc, iv.data(), Des3EdeCbcMethodList}, key, text,
                   PeerCbc(CryptoPP::DES_EDE3::Encryption(key.data()), iv, text));

        key = inputs.Bytes(rc2KeyLength);
        // Both ends of the range of effective bits are tried with each key length, and one value
        // drawn from between them.
        for (const uint32_t bits : {1u, inputs.Between(2, 1023), 1024u}) {
            const Rc2CbcParams rc2 = {bits, iv.data()};
            ExpectPair(inputs, {AlgInfo_Rc2Cbc, &rc2, Rc2CbcMethodList}, key, text,
                       PeerCbc(CryptoPP::RC2::Encryption(key.data(), key.size(), bits), iv, text));
        }
    }
}

TEST(Ciphers, Rc4AgreesWithThePeerAlsoInPlace) {
    SeededInputs inputs;
    // The shortest and the longest key accepted are among these; the lengths 0 and 257 are refused
    // in the test of the ranges. The text is longer than the 256 entries of the RC4 state, so the
    // index into it wraps around.
    for (const uint32_t keyLength : {1, 5, 16, 255, 256}) {
        const ByteVector key = inputs.Bytes(keyLength);
        ByteVector text = inputs.Bytes(1001);
        ByteVector expected(text.size());
        CryptoPP::Weak::ARC4(key.data(), key.size())
            .ProcessData(expected.data(), text.data(), text.size());
        ExpectPair(inputs, {AlgInfo_Rc4, nullptr, Rc4MethodList}, key, text, expected);

        const OwnedAlgorithm rc4 = MakeAlgorithm(AlgInfo_Rc4);
        ASSERT_EQ(Encrypt_Init(rc4, MakeKeyOfBytes(key), Rc4MethodList, nullptr), 0);
        uint32_t length = text.size();
        // Input and output are the same buffer. This overwrites `text`, so it has to come after
        // `ExpectPair`, which still reads it.
        EXPECT_EQ(Encrypt_Update(rc4, text.data(), &length, length, text.data(), length, nullptr,
                                 nullptr),
                  0);
        EXPECT_EQ(text, expected);
    }
}

TEST(Ciphers, Rc4NeedsRoomAndEndsAtFinal) {
    CipherRunner rc4(kEncrypting, AlgInfo_Rc4, nullptr);
    ASSERT_EQ(rc4.Init(MakeKeyOfBytes(FromHex("0102030405")), Rc4MethodList), 0);
    const ByteVector zeros(2);
    // The refused call must not advance the key stream. If it did, the message below would start
    // with the third byte of the stream and give 6305 instead of b239.
    EXPECT_EQ(rc4.Update(zeros, 1), ToolkitError_OutputTooSmall);
    EXPECT_EQ(rc4.Reported(), 2U);
    EXPECT_EQ(rc4.Message({zeros}), "b239");
    // The Final inside `Message` has ended the stream. Empty input is still accepted, but data or
    // another Final needs a new Init.
    EXPECT_EQ(rc4.Update({}), 0);
    EXPECT_EQ(rc4.Update(zeros), ToolkitError_ContextNotReady);
    EXPECT_EQ(rc4.Final(), ToolkitError_ContextNotReady);
}

TEST(Ciphers, TellHowMuchRoomAnInputNeeds) {
    // The function is called from the method table with a null first argument, as the answer rests
    // on the input length alone. The wider return type keeps -1 apart from all 32-bit lengths.
    const auto roomFor = [](MethodList methods, uint32_t inLength) {
        const auto* table = static_cast<const CipherMethodTable*>(methods[0]->table);
        uint32_t room = 0;
        return table->outputLength(nullptr, &room, inLength) == 0 ? int64_t{room} : -1;
    };
    EXPECT_EQ(roomFor(Rc4MethodList, 9), 9);
    EXPECT_EQ(roomFor(DesCbcMethodList, 8), 8);
    EXPECT_EQ(roomFor(DesCbcMethodList, 9), 16);
    // UINT32_MAX - 7 is a multiple of 8, so this is the smallest length that fails: rounding it up
    // gives 2 to the power of 32, which no longer fits.
    EXPECT_EQ(roomFor(DesCbcMethodList, UINT32_MAX - 6), -1);
}

TEST(Ciphers, RefuseKeysAndParametersOutOfRange) {
    const ByteVector iv(kCbcBlockLength);
    const Rc2CbcParams noBits = {0, iv.data()};
    const Rc2CbcParams fortyBits = {40, iv.data()};
    const struct {
        Cipher cipher;
        size_t keyLength;
        int result;
    } cases[] = {
        {{AlgInfo_Rc4, nullptr, Rc4MethodList}, 0, ToolkitError_BadKeyLength},
        {{AlgInfo_Rc4, nullptr, Rc4MethodList}, 257, ToolkitError_BadKeyLength},
        {{AlgInfo_Rc2Cbc, &noBits, Rc2CbcMethodList}, 16, ToolkitError_NotSupported},
        {{AlgInfo_Rc2Cbc, &fortyBits, Rc2CbcMethodList}, 0, ToolkitError_NotSupported},
        {{AlgInfo_Rc2Cbc, &fortyBits, Rc2CbcMethodList}, 129, ToolkitError_NotSupported},
        {{AlgInfo_DesCbc, iv.data(), DesCbcMethodList}, 7, ToolkitError_WrongKeyInfo},
        {{AlgInfo_Des3EdeCbc, iv.data(), Des3EdeCbcMethodList}, 16, ToolkitError_WrongKeyInfo},
    };
    for (const auto& [cipher, keyLength, result] : cases) {
        CipherRunner runner(kDecrypting, cipher.algorithm, cipher.parameters);
        EXPECT_EQ(runner.Init(MakeKeyOfBytes(ByteVector(keyLength)), cipher.methods), result)
            << "key of " << keyLength;
    }
}

}  // namespace
