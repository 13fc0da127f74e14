/*
 * Compares the toolkit's four PKCS #1 operations with a peer that holds the same key. A Use
 * selects the algorithm, the methods and the direction; Pkcs1 runs it on one algorithm object and
 * keeps the last output. Init comes first, then Run for each message. Bind changes the key on the
 * same object, and Final alone retries the last step on input already taken. Malformed blocks are
 * built by hand and passed through the peer's raw operations.
 */
#include "base/result.h"
#include "tests/crypto/rsa/peer_key.h"
#include "tests/support/allocation_sweep.h"

namespace {

// One of the four uses of the block formats.
struct Use {
    AlgInfoAccessor algorithm;
    MethodList methods;
    // Selects the Encrypt or the Decrypt entry points. Signing counts as encrypting with the
    // private key, and recovering as decrypting with the public one.
    bool encrypts;
};

constexpr Use kSign = {AlgInfo_RsaPkcs1Private, RsaPrivateEncryptMethodList, true};
constexpr Use kRecover = {AlgInfo_RsaPkcs1Public, RsaPublicDecryptMethodList, false};
constexpr Use kEncrypt = {AlgInfo_RsaPkcs1Public, RsaPublicEncryptMethodList, true};
constexpr Use kDecrypt = {AlgInfo_RsaPkcs1Private, RsaPrivateDecryptMethodList, false};

// Returns the toolkit's codes instead of asserting, so that tests can expect failures from it.
class Pkcs1 {
public:
    // For one call per object, since an algorithm object takes its algorithm once; later changes
    // go through Bind.
    int Init(const Use& use, KeyObject* key) {
        RETURN_IF_ERROR(AlgorithmObject_Create(rsa_.Address()));
        RETURN_IF_ERROR(AlgorithmObject_SetInfo(rsa_, use.algorithm, nullptr));
        return Bind(use, key);
    }

    // Does not look at `use.algorithm`, so the use must have the algorithm that Init was given.
    int Bind(const Use& use, KeyObject* key) {
        encrypts_ = use.encrypts;
        return (encrypts_ ? Encrypt_Init : Decrypt_Init)(rsa_, key, use.methods, nullptr);
    }

    // Update, then Final into `out`.
    int Run(ByteView in, AlgorithmObject* random = nullptr, uint32_t room = 256) {
        uint32_t length = 0;
        // Update gets no output room because the input is held until Final. If it fails, `out` and
        // `reported` keep their earlier values.
        RETURN_IF_ERROR((encrypts_ ? Encrypt_Update : Decrypt_Update)(
            rsa_, nullptr, &length, 0, in.data(), in.size(), nullptr, nullptr));
        return Final(random, room);
    }

    int Final(AlgorithmObject* random = nullptr, uint32_t room = 256) {
        // Cleared first, so that a length seen after a failure comes from this Final and not from
        // an earlier one.
        reported = 0;
        out = ByteVector(room);
        RETURN_IF_ERROR((encrypts_ ? Encrypt_Final : Decrypt_Final)(rsa_, out.data(), &reported,
                                                                    room, random, nullptr));
        out.resize(reported);
        return 0;
    }

    // Cut to the real length on success. After a failed Final it still has all `room` bytes and is
    // no message.
    ByteVector out;
    uint32_t reported = 0;  // the output length of the last Final, whatever its result

private:
    OwnedAlgorithm rsa_;
    bool encrypts_ = false;
};

class Pkcs1Test : public testing::Test {
protected:
    // Uses the private key even for kRecover and kEncrypt, so the public operations must accept
    // that form too.
    Pkcs1 Start(const Use& use) {
        Pkcs1 operation;
        EXPECT_EQ(operation.Init(use, key.Private()), 0);
        return operation;
    }

    // The message is shorter than its block, so a buffer of the block's size is enough.
    ByteVector PeerDecrypt(ByteView block) {
        ByteVector message(block.size());
        const CryptoPP::DecodingResult result =
            CryptoPP::RSAES_PKCS1v15_Decryptor(key.peer).Decrypt(key.random, block.data(),
                                                                 block.size(), message.data());
        EXPECT_TRUE(result.isValidCoding);
        message.resize(result.messageLength);
        return message;
    }

    // The 64 bytes of a 512-bit modulus, less 00, the type, at least eight pad bytes and the
    // closing 00.
    static constexpr uint32_t kLongestMessage = 64 - 11;
    PeerKey key{512};
    OwnedAlgorithm random = MakeGenerator(FromHex("5eed"));
};

// Among so many pad bytes the generator draws several zeros, which would cut a message short.
TEST_F(Pkcs1Test, AgreesWithThePeerAtEveryLengthOnOneBinding) {
    // These four bindings serve all lengths from 0 to 53, so a successful Final must leave its
    // object ready for the next message.
    Pkcs1 sign = Start(kSign), recover = Start(kRecover);
    Pkcs1 encrypt = Start(kEncrypt), decrypt = Start(kDecrypt);
    SeededInputs inputs;
    for (uint32_t length = 0; length <= kLongestMessage; ++length) {
        const ByteVector message = inputs.Bytes(length);
        // Signature padding is fixed, so whole signatures can be compared: a 3-byte message has 58
        // bytes of FF. Encryption pads at random, so its output is judged by decrypting it.
        const ByteVector signature =
            key.ApplyPrivate(key.Block("0001", 0xFF, "00" + ToHex(message)));
        ASSERT_EQ(sign.Run(message), 0);
        EXPECT_EQ(sign.out, signature);
        ASSERT_EQ(recover.Run(signature), 0);
        EXPECT_EQ(recover.out, message);

        ASSERT_EQ(encrypt.Run(message, random), 0);
        EXPECT_EQ(PeerDecrypt(encrypt.out), message);
        ASSERT_EQ(decrypt.Run(encrypt.out), 0);
        EXPECT_EQ(decrypt.out, message);
    }
    // 54 bytes would leave room for seven pad bytes, one too few.
    EXPECT_EQ(sign.Run(ByteVector(kLongestMessage + 1)), ToolkitError_BadInputLength);
    EXPECT_EQ(decrypt.Run(ByteVector(65)), ToolkitError_BadInputLength);
}

TEST_F(Pkcs1Test, RefusesMalformedBlocks) {
    Pkcs1 recover = Start(kRecover), decrypt = Start(kDecrypt);
    for (const std::string type : {"01", "02"}) {
        const bool isSigned = type == "01";
        // In order: a first byte that is not zero, the type of the other use, no zero to end the
        // padding, and a zero after just seven pad bytes.
        std::vector<ByteVector> blocks = {
            key.Block("01" + type, 0xFF, "00 aa"),
            key.Block(isSigned ? "0002" : "0001", 0xFF, "00 aa"),
            key.Block("00" + type, 0xFF, ""),
            key.Block("00" + type + "ffffffffffffff 00", 0xAA, ""),
        };
        // Signature padding must be FF throughout, so fe spoils it. In an encrypted block fe would
        // be valid padding, hence the condition.
        if (isSigned) blocks.push_back(key.Block("0001", 0xFF, "fe 00 aa"));
        for (const ByteVector& block : blocks) {
            // The peer applies the opposite key operation, so the toolkit gets back exactly this
            // block and has to judge its format.
            EXPECT_EQ(isSigned ? recover.Run(key.ApplyPrivate(block))
                               : decrypt.Run(key.ApplyPublic(block)),
                      ToolkitError_BadData)
                << ToHex(block);
        }
    }
}

// A Final without room for its output has consumed nothing: the same Final with room gives it all.
TEST_F(Pkcs1Test, AFailedFinalDoesNotSpoilTheNext) {
    const ByteVector message = FromHex("c0ffee");
    Pkcs1 encrypt = Start(kEncrypt), decrypt = Start(kDecrypt);
    EXPECT_EQ(encrypt.Run(message, nullptr), ToolkitError_BadRandomObject);
    // The failed Run before this kept the message, so the empty input adds nothing to it. 63 is
    // one byte less than the output needs.
    EXPECT_EQ(encrypt.Run({}, random, 63), ToolkitError_OutputTooSmall);
    EXPECT_EQ(encrypt.reported, 64U);
    ASSERT_EQ(encrypt.Final(random), 0);
    EXPECT_EQ(PeerDecrypt(encrypt.out), message);

    // Each refused input must be dropped: kept together, 0, 1 and 63 bytes would make a full block
    // and the third Run would not fail on its length.
    for (const size_t shortLength : {0, 1, 63}) {
        EXPECT_EQ(decrypt.Run(ByteVector(shortLength)), ToolkitError_BadInputLength);
    }
    // One byte short of the three in the message. The Final below gets no new input and must still
    // deliver all of it.
    EXPECT_EQ(decrypt.Run(encrypt.out, nullptr, 2), ToolkitError_OutputTooSmall);
    EXPECT_EQ(decrypt.reported, message.size());
    ASSERT_EQ(decrypt.Final(), 0);
    EXPECT_EQ(decrypt.out, message);
    ASSERT_EQ(decrypt.Run(encrypt.out), 0);
    EXPECT_EQ(decrypt.out, message);
}

// The dropped input is longer than the whole block of the second key.
TEST_F(Pkcs1Test, ANewInitDropsTheInputAndTheOldBlock) {
    const ByteVector message = FromHex("c0ffee");
    // The longer peer key is gone after this statement, so the key object has to hold its own copy
    // of the numbers.
    const OwnedKey longKey = PeerKey(1024).Public(), shortKey = key.Public();
    // Made after the message and the keys, which outlive the check, so that the count is about the
    // scope below.
    HeapProbe heap;
    {
        Pkcs1 encrypt;
        ASSERT_EQ(encrypt.Init(kEncrypt, longKey), 0);
        // 100 bytes fit a 128-byte modulus, which takes up to 117, so the missing random object is
        // what fails. The input stays behind for Bind to drop.
        EXPECT_EQ(encrypt.Run(ByteVector(100)), ToolkitError_BadRandomObject);
        ASSERT_EQ(encrypt.Bind(kEncrypt, shortKey), 0);
        ASSERT_EQ(encrypt.Run(message, random), 0);
        EXPECT_EQ(PeerDecrypt(encrypt.out), message);
    }
    EXPECT_EQ(heap.liveBlocks, 0);
}

TEST_F(Pkcs1Test, NeedsAModulusOfTwelveBytes) {
    // 88 bits are 11 bytes, all taken by the format. 89 bits need a twelfth byte, which leaves
    // room for one byte of message.
    EXPECT_EQ(Pkcs1().Init(kEncrypt, PeerKey(88).Public()), ToolkitError_NotSupported);
    EXPECT_EQ(Pkcs1().Init(kEncrypt, PeerKey(89).Public()), 0);
}

TEST_F(Pkcs1Test, SurvivesEveryFailedAllocation) {
    const ByteVector message = FromHex("c0ffee");
    // Stops at the first error and returns it; its objects are local, so they are released on that
    // path too.
    const auto roundTrip = [&] {
        OwnedKey privateKey;
        Pkcs1 encrypt, decrypt;
        // Made by hand because MakeKey expects success and would fail the test when memory runs
        // out.
        RETURN_IF_ERROR(KeyObject_Create(privateKey.Address()));
        RETURN_IF_ERROR(KeyObject_SetInfo(privateKey, KeyInfo_RsaPrivateCrt, &key.info));
        RETURN_IF_ERROR(encrypt.Init(kEncrypt, privateKey));
        RETURN_IF_ERROR(encrypt.Run(message, random));
        RETURN_IF_ERROR(decrypt.Init(kDecrypt, privateKey));
        RETURN_IF_ERROR(decrypt.Run(encrypt.out));
        EXPECT_EQ(decrypt.out, message);
        return 0;
    };
    FailEachAllocationInTurn([&](const HeapProbe& heap) {
        const int result = roundTrip();
        // An allocation that failed must surface as NoMemory, whichever step it hit, and not as
        // some other code or as success.
        EXPECT_EQ(result, heap.HasFailed() ? ToolkitError_NoMemory : 0);
    });
}

}  // namespace
