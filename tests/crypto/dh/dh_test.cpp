/*
 * Checks Diffie-Hellman key agreement against plain big-number arithmetic. A `Party` holds one
 * agreement object and goes through Start, which also binds it, then Phase1 for its public value
 * and Phase2 for the shared secret. The fixture's generator has a fixed seed, so a second one with
 * the same seed foretells the private value. The other tests cover the ranges of the parameters,
 * the rule that a failed phase needs a new Init, and failing allocations.
 */
#include <cryptopp/nbtheory.h>

#include "base/result.h"
#include "tests/crypto/helpers.h"
#include "tests/crypto/peer_numbers.h"
#include "tests/support/allocation_sweep.h"

namespace {

const ByteView kSeed = Bytes_OfText("seed");

// One side of an agreement; each phase leaves its output in `out`.
struct Party {
    int Start(const Integer& prime, const Integer& base, uint32_t bits) {
        // The prime is widened to 300 bytes with leading zeros, which the object has to strip.
        // Both buffers end with this function, though the stored prime is read later, so the
        // object needs a copy of its own.
        const ByteVector p = ToBytes(prime, 300);
        const ByteVector g = ToBytes(base);
        const DhParams params = {ByteItem_Of(p), ByteItem_Of(g), bits};
        RETURN_IF_ERROR(AlgorithmObject_Create(dh.Address()));
        RETURN_IF_ERROR(AlgorithmObject_SetInfo(dh, AlgInfo_DhParams, &params));
        return Bind();
    }
    int Bind() { return KeyAgreement_Init(dh, nullptr, DhMethodList, nullptr); }

    int Phase1(AlgorithmObject* random, uint32_t room = 256,
               const CancelContext* cancel = nullptr) {
        out = ByteVector(room);
        // `room` is passed twice, by value as the limit and by address for the length, so the
        // resize below cuts `out` to what was reported.
        const int result = KeyAgreement_Phase1(dh, out.data(), &room, room, random, cancel);
        out.resize(room);
        return result;
    }

    int Phase2(const Integer& peerValue, uint32_t room = 256) {
        const ByteVector in = ToBytes(peerValue);
        out = ByteVector(room);
        const int result =
            KeyAgreement_Phase2(dh, out.data(), &room, room, in.data(), in.size(), nullptr);
        out.resize(room);
        return result;
    }

    OwnedAlgorithm dh;
    ByteVector out;
};

class DhTest : public testing::Test {
protected:
    // Its top byte is 1, so half of all values need a leading zero.
    const Integer prime = Integer::Power2(521) - 1;
    // 521 bits are 65 bytes and one bit, hence 66 bytes. Outputs always have this length, whatever
    // the size of the value.
    static constexpr uint32_t kPrimeLength = 66;
    OwnedAlgorithm random = MakeGenerator(kSeed);
    Party party;
};

TEST_F(DhTest, AgreesWithThePeerRoundAfterRound) {
    constexpr uint32_t kBits = 163;
    const OwnedAlgorithm twin = MakeGenerator(kSeed);
    ASSERT_EQ(party.Start(prime, 3, kBits), 0);
    for (int round = 0; round < 8; ++round) {
        // 163 bits need 21 bytes, which hold 168. The reduction below clears the five bits too
        // many at the top. The twin stays in step only if Phase1 draws exactly these 21 bytes in
        // each round.
        ByteVector drawn((kBits + 7) / 8);
        ASSERT_EQ(Random_Generate(twin, drawn.data(), drawn.size(), nullptr), 0);
        const Integer x = ToInteger(drawn) % Integer::Power2(kBits);

        ASSERT_EQ(party.Phase1(random), 0);
        EXPECT_EQ(party.out, ToBytes(a_exp_b_mod_c(3, x, prime), kPrimeLength));
        // One private value serves several calls of Phase2. The values 2 and prime - 2 are the
        // smallest and the largest accepted from a peer.
        for (const Integer& peerValue : {Integer(2), prime - 2, prime / 7}) {
            ASSERT_EQ(party.Phase2(peerValue), 0);
            EXPECT_EQ(party.out, ToBytes(a_exp_b_mod_c(peerValue, x, prime), kPrimeLength));
        }
    }

    const DhParams* stored = nullptr;
    ASSERT_EQ(AlgorithmObject_GetInfo(&stored, party.dh, AlgInfo_DhParams), 0);
    EXPECT_EQ(ToVector(stored->prime.View()), ToBytes(prime));
    EXPECT_EQ(stored->privateValueBits, kBits);
}

TEST_F(DhTest, RefusesBadParameters) {
    // The private value must be shorter than the prime: 520 bits pass for a prime of 521, and 521
    // do not. Zero gets a different error from too many.
    EXPECT_EQ(Party().Start(prime, 3, 520), 0);
    EXPECT_EQ(Party().Start(prime, 3, 521), ToolkitError_BadData);
    EXPECT_EQ(Party().Start(prime, 3, UINT32_MAX), ToolkitError_BadData);
    EXPECT_EQ(Party().Start(prime, 3, 0), ToolkitError_BadParameters);
    EXPECT_EQ(Party().Start(prime, 2, 1), 0);
    EXPECT_EQ(Party().Start(prime, prime - 2, 160), 0);
    // The values 0, 1 and prime - 1 have only trivial powers. The last two are not reduced first:
    // prime + 2 is refused although 2 itself is a good base.
    for (const Integer& weak : {Integer::Zero(), Integer::One(), prime - 1, prime, prime + 2}) {
        EXPECT_EQ(Party().Start(prime, weak, 160), ToolkitError_BadParameters);
    }
    EXPECT_EQ(Party().Start(Integer::Power2(2048) - 1, 3, 160), 0);
    EXPECT_EQ(Party().Start(Integer::Power2(2048) + 1, 3, 160), ToolkitError_BadModulus);
    // This modulus is even. Start accepts it, and the error appears when Phase1 comes to use it.
    ASSERT_EQ(party.Start(prime + 1, 3, 160), 0);
    EXPECT_EQ(party.Phase1(random), ToolkitError_BadModulus);
}

TEST_F(DhTest, AFailedPhaseNeedsANewInit) {
    ASSERT_EQ(party.Start(prime, 3, 160), 0);
    // A missing generator is the exception: it leaves the object usable, since the next Phase1
    // gets as far as being cancelled without a new Bind.
    EXPECT_EQ(party.Phase1(nullptr), ToolkitError_BadRandomObject);
    // The failed call has already run when this is entered. Both phases must then refuse to work
    // until Bind, which also readies the object for the next case.
    const auto expectFailure = [&](int result, int expected) {
        EXPECT_EQ(result, expected);
        EXPECT_EQ(party.Phase1(random), ToolkitError_ContextNotReady);
        EXPECT_EQ(party.Phase2(2), ToolkitError_ContextNotReady);
        EXPECT_EQ(party.Bind(), 0);
    };
    CancelAfter cancel(5);
    expectFailure(party.Phase1(random, kPrimeLength, &cancel), ToolkitError_Cancelled);
    expectFailure(party.Phase1(random, kPrimeLength - 1), ToolkitError_OutputTooSmall);
    // The phases have an order: Phase2 fails without a Phase1 since the last Init, and a second
    // Phase1 fails before any Phase2.
    expectFailure(party.Phase2(2), ToolkitError_Failed);
    ASSERT_EQ(party.Phase1(random), 0);
    expectFailure(party.Phase1(random), ToolkitError_Failed);
    ASSERT_EQ(party.Phase1(random), 0);
    expectFailure(party.Phase2(2, kPrimeLength - 1), ToolkitError_OutputTooSmall);
    for (const Integer& weak : {Integer::Zero(), Integer::One(), prime - 1, prime, prime * prime}) {
        ASSERT_EQ(party.Phase1(random), 0);
        expectFailure(party.Phase2(weak), ToolkitError_BadData);
    }
}

TEST_F(DhTest, SurvivesEveryFailedAllocation) {
    FailEachAllocationInTurn([&](const HeapProbe& heap) {
        Party side;
        // The chain stops at the first error, so a failure in any of the steps reaches the
        // comparison. The party is new in each run, while the generator is shared and simply moves
        // on.
        int result = side.Start(prime, 3, 40);
        if (result == 0) result = side.Phase1(random);
        if (result == 0) result = side.Phase2(5);
        EXPECT_EQ(result, heap.HasFailed() ? ToolkitError_NoMemory : 0);
    });
}

}  // namespace
