/*
 * Recomputes the generator's output with the peer's MD5 and integers. The model is a 16-byte
 * state: a block is its MD5, after which the state, read as a big-endian number, advances by a
 * step. The step is 1 after at most one seeding and kLongStep after a second. A test must change
 * its model state in the same order as it calls the generator.
 */
#include "tests/crypto/helpers.h"
#include "tests/crypto/peer_md5.h"
#include "tests/crypto/peer_numbers.h"

namespace {

// The next `count` blocks from `state`, which advances by `step` after each.
std::string Blocks(ByteVector& state, const Integer& step, int count) {
    std::string blocks;
    // Encode writes just the low 16 bytes, so a carry out of the top is dropped.
    for (int i = 0; i < count; ++i) {
        blocks += ToHex(PeerMd5({state}));
        (Integer(state.data(), state.size()) + step).Encode(state.data(), state.size());
    }
    return blocks;
}

std::string Generate(AlgorithmObject* random, uint32_t length) {
    ByteVector out(length);
    EXPECT_EQ(Random_Generate(random, out.data(), length, nullptr), 0);
    return ToHex(out);
}

void Seed(AlgorithmObject* random, ByteView seed) {
    EXPECT_EQ(Random_Seed(random, seed.data(), seed.size(), nullptr), 0);
}

const Integer kLongStep("d41d8cd98f00b204e9800998ecf8427fh");
const ByteView kFirstSeed = Bytes_OfText("first");
const ByteView kSecondSeed = Bytes_OfText("second");

// More than 256 blocks, so that the count carries out of its last byte.
TEST(Md5Random, CountsAfterOneSeedingHoweverTheOutputIsCut) {
    const OwnedAlgorithm random = MakeGenerator(kFirstSeed);
    SeededInputs inputs;
    const ByteVector room(300 * kMd5DigestLength);
    std::string output;
    // `room` matters for its size alone: 4800 bytes, asked for in lengths of 0 to 40, so that most
    // calls stop inside a block.
    for (const ByteView piece : inputs.Pieces(room, 40)) output += Generate(random, piece.size());

    ByteVector state = PeerMd5({kFirstSeed});
    EXPECT_EQ(output, Blocks(state, 1, 300));
}

TEST(Md5Random, TakesTheLongStepAfterTwoSeedings) {
    const OwnedAlgorithm random = MakeGenerator(kFirstSeed);
    Seed(random, kSecondSeed);
    ByteVector state = PeerMd5({kFirstSeed, kSecondSeed});
    EXPECT_EQ(Generate(random, 20 * kMd5DigestLength), Blocks(state, kLongStep, 20));
}

TEST(Md5Random, ASeedAfterOutputJoinsTheStateAndDropsTheRestOfTheBlock) {
    const OwnedAlgorithm random = MakeGenerator(kFirstSeed);
    ByteVector state = PeerMd5({kFirstSeed});
    EXPECT_TRUE(Blocks(state, 1, 1).starts_with(Generate(random, 5)));

    Seed(random, kSecondSeed);
    // The state has already advanced by 1 when it is hashed with the new seed. The 11 bytes left
    // of the first block never appear.
    state = PeerMd5({state, kSecondSeed});
    EXPECT_EQ(Generate(random, 2 * kMd5DigestLength), Blocks(state, kLongStep, 2));
}

TEST(Md5Random, InitForgetsTheSeedsAndStartsFromZero) {
    const OwnedAlgorithm random = MakeGenerator(kFirstSeed);
    ASSERT_EQ(Random_Init(random, RandomMethodList, nullptr), 0);
    ByteVector state(kMd5DigestLength);
    EXPECT_EQ(Generate(random, 2 * kMd5DigestLength), Blocks(state, 1, 2));
}

}  // namespace
