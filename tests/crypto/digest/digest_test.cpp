/*
 * Checks the MD2, MD5 and SHA-1 digests against a peer library and the printed values for "abc".
 * The parameterized fixture creates and initializes one digest object, and its Update and Final
 * expect success, so tests call the entry points directly where a failure is wanted. The last test
 * works below that level, on bare contexts, to reach message lengths that could not be hashed in
 * reasonable time.
 */
#include <cryptopp/md2.h>
#include <cryptopp/md5.h>
#include <cryptopp/sha.h>

#include "base/memory.h"
#include "crypto/digest/digest_methods.h"
#include "crypto/digest/md5.h"
#include "crypto/digest/sha1.h"
#include "tests/crypto/helpers.h"

namespace {

template <typename Hash>
std::string PeerDigest(ByteView message) {
    ByteVector digest(Hash::DIGESTSIZE);
    Hash().CalculateDigest(digest.data(), message.data(), message.size());
    return ToHex(digest);
}

struct DigestCase {
    // This becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    AlgInfoAccessor algorithm;
    std::string (*peer)(ByteView message);
    std::string_view ofAbc;  // as its standard prints it
};

constexpr DigestCase kDigests[] = {
    {"Md2", AccessorOf<&Md2AlgInfo>, PeerDigest<CryptoPP::Weak::MD2>,
     "da853b0d3f88d99b30283a69e6ded6bb"},
    {"Md5", AlgInfo_Md5, PeerDigest<CryptoPP::Weak::MD5>, "900150983cd24fb0d6963f7d28e17f72"},
    {"Sha1", AlgInfo_Sha1, PeerDigest<CryptoPP::SHA1>, "a9993e364706816aba3e25717850c26c9cd0d89d"},
};

// The list ends with null and is the same for all three algorithms, so Init has to pick the method
// that fits the object.
constexpr const MethodRecord* kAllDigests[] = {&Md5Method, &Md2Method, &Sha1Method, nullptr};

class Digest : public testing::TestWithParam<DigestCase> {
protected:
    Digest() { EXPECT_EQ(Digest_Init(digest_, nullptr, kAllDigests, nullptr), 0); }

    void Update(ByteView data) {
        EXPECT_EQ(Digest_Update(digest_, data.data(), data.size(), nullptr), 0);
    }

    std::string Final() {
        // SHA-1 has the longest digest of the three, 20 bytes. The reported length cuts the hex
        // text down to 16 for the others.
        ByteVector out(kSha1DigestLength);
        uint32_t length = 0;
        EXPECT_EQ(Digest_Final(digest_, out.data(), &length, out.size(), nullptr), 0);
        return ToHex({out.data(), length});
    }

    // Members are initialized before the constructor's body runs, so the object exists when Init
    // is called there.
    OwnedAlgorithm digest_ = MakeAlgorithm(GetParam().algorithm);
};

INSTANTIATE_TEST_SUITE_P(, Digest, testing::ValuesIn(kDigests),
                         [](const auto& test) { return test.param.name; });

// One object serves all the messages, so each Final must also start the next.
TEST_P(Digest, AgreesWithThePeerAtEveryLengthHoweverTheInputIsCut) {
    SeededInputs inputs;
    // The range crosses several block boundaries, and also the lengths at which the padding spills
    // into one more block, such as 56 for blocks of 64 bytes.
    for (uint32_t length = 0; length <= 300; ++length) {
        const ByteVector message = inputs.Bytes(length);
        for (const uint32_t longest : {1, 20, 200}) {
            for (const ByteView piece : inputs.Pieces(message, longest)) Update(piece);
            ASSERT_EQ(Final(), GetParam().peer(message)) << length << " bytes";
        }
    }
}

TEST_P(Digest, InitDropsTheMessageButAFinalWithoutRoomKeepsIt) {
    Update(Bytes_OfText("dropped"));
    ASSERT_EQ(Digest_Init(digest_, nullptr, kAllDigests, nullptr), 0);
    Update(Bytes_OfText("abc"));

    // Two hex digits stand for one byte, so this is one byte short: 15 for MD2 and MD5, 19 for
    // SHA-1. The refused Final must report the full length, leave the buffer as it was and keep
    // "abc" for the repeated call.
    ByteVector tooSmall(GetParam().ofAbc.size() / 2 - 1);
    uint32_t length = 0;
    EXPECT_EQ(Digest_Final(digest_, tooSmall.data(), &length, tooSmall.size(), nullptr),
              ToolkitError_OutputTooSmall);
    EXPECT_EQ(length, GetParam().ofAbc.size() / 2);
    EXPECT_EQ(tooSmall, ByteVector(tooSmall.size()));
    EXPECT_EQ(Final(), GetParam().ofAbc);
}

// Hashing so much would take minutes, so the contexts are only told that they have.
TEST(LongMessage, EndsInAllSixtyFourBitsOfItsLength) {
    // The constant is the length in bits, with bytes that differ so that a wrong order or a lost
    // half shows. In bytes it is a multiple of 64, so no partial block is waiting and the last
    // block is padding alone.
    constexpr uint64_t kBytes = 0x0102030405060800 / 8;
    // The byte 80 and 55 zeros make 56 bytes, and the 8 bytes of length complete the block of 64.
    const std::string padding = "80" + std::string(2 * 55, '0');

    Md5Context md5{.count = kBytes};
    auto state = md5.state;
    // MD5 puts the low byte of the length first. The expected state comes from running this one
    // block on a copy of the initial state.
    Md5_Block(state.data(), FromHex(padding + "0008060504030201").data());
    ByteVector digest(kMd5DigestLength);
    Md5_Final(&md5, digest.data());
    EXPECT_EQ(Mem_Compare(digest.data(), state.data(), digest.size()), 0);

    // The variable is static so that the lambda can reach it without a capture.
    static std::string lastBlock;
    Sha1Context sha1{.count = kBytes};
    Sha1_Final(&sha1, ByteVector(kSha1DigestLength).data(), [](Sha1Context*, const uint8_t* block) {
        lastBlock = ToHex({block, kSha1BlockLength});
    });
    EXPECT_EQ(lastBlock, padding + "0102030405060800");
}

}  // namespace
