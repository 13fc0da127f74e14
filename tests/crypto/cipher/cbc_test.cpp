// What surrounds the block functions: partial blocks, holding back, padding and the change of IV.
#include "crypto/cipher/cbc.h"

#include "crypto/cipher/cbc_algorithms.h"
#include "crypto/object/cipher_handler.h"
#include "tests/crypto/cipher/cipher_runner.h"
#include "tests/support/allocation_sweep.h"

namespace {

constexpr AlgInfoAccessor kPaddedDes = AccessorOf<&DesCbcPadAlgInfo>;
constexpr AlgInfoAccessor kIvReset = AccessorOf<&IvResetAlgInfo>;

// FIPS 81, table C1.
const ByteVector kKey = FromHex("0123456789abcdef");
const ByteVector kIv = FromHex("1234567890abcdef");
// Twenty-four characters make exactly three DES blocks, so the unpadded cipher turns the text into
// `kCiphertext` with nothing left over. Tests that need a ragged length cut it with `first`.
const ByteView kPlaintext = Bytes_OfText("Now is the time for all ");
const ByteVector kCiphertext = FromHex("e5c7cdde872bf27c 43e934008c389c0f 683788499a7c05f6");

const ByteVector kNewIv = FromHex("fedcba9876543210");

// The key is checked with `EXPECT_EQ` because an `ASSERT` returns void from the function it stands
// in, and this one returns a runner. The runner comes back bound and ready for its first Update.
CipherRunner StartDes(const CipherSide& side, AlgInfoAccessor algorithm = AlgInfo_DesCbc,
                      const ByteVector& iv = kIv) {
    CipherRunner runner(side, algorithm, iv.data());
    EXPECT_EQ(runner.Init(MakeKey(KeyInfo_DesKey, kKey.data()), DesCbcMethodList), 0);
    return runner;
}

// One object per direction goes through all the steps with no Init between them, so whatever a
// failure left behind would spoil the next comparison.
TEST(Cbc, FailuresLeaveTheNextMessageUnharmed) {
    const struct {
        CipherSide side;
        ByteView in;
        ByteView out;
    } directions[] = {{kEncrypting, kPlaintext, kCiphertext},
                      {kDecrypting, kCiphertext, kPlaintext}};
    for (const auto& [side, in, out] : directions) {
        CipherRunner des = StartDes(side);
        // Eleven bytes are one whole block and three over. The whole block is written by Update,
        // and Final refuses the other three with an error but still ends the message, so the next
        // one starts again from the IV.
        EXPECT_EQ(des.Update(in.first(11)), 0);
        EXPECT_EQ(des.Final(), ToolkitError_BadInputLength);
        EXPECT_EQ(des.Take(), ToHex(out.first(8)));

        // Five bytes fill no block and therefore need no room. The other 19 complete three blocks,
        // so 23 bytes of room are refused and 24 accepted. Had the refused call consumed its input
        // or moved the chain on, the repeated call would not give the expected text.
        EXPECT_EQ(des.Update(in.first(5), 0), 0);
        EXPECT_EQ(des.Update(in.subspan(5), 23), ToolkitError_OutputTooSmall);
        EXPECT_EQ(des.Update(in.subspan(5), 24), 0);
        EXPECT_EQ(des.Take(), ToHex(out));
    }
}

// With 5 bytes waiting, adding UINT32_MAX in 32 bits gives 4, which would pass for less than a
// block that needs no room. The entry point is called directly because the runner takes the length
// from its view. The input is far shorter than the length claims, so the refusal has to come
// before anything is read.
TEST(Cbc, ALengthNearTheLimitDoesNotWrapAround) {
    for (const CipherSide& side : {kEncrypting, kDecrypting}) {
        CipherRunner des = StartDes(side);
        ASSERT_EQ(des.Update(kPlaintext.first(5)), 0);
        CbcBlock out{};
        uint32_t length = 0;
        EXPECT_EQ(side.update(des.object, out.data(), &length, out.size(), kPlaintext.data(),
                              UINT32_MAX, nullptr, nullptr),
                  ToolkitError_OutputTooSmall);
    }
}

// Too little room is answered with the room that would do, and the same call with that succeeds.
TEST(Cbc, ACallWithoutRoomTellsTheRoomThatItNeeds) {
    // Thirteen bytes are padded to 16. On decryption, Update gives the first 8 and leaves 5 for
    // Final, which is the room expected in the last case.
    const ByteVector padded =
        FromHex(StartDes(kEncrypting, kPaddedDes).Message({kPlaintext.first(13)}));
    const struct {
        const char* name;
        CipherSide side;
        AlgInfoAccessor algorithm;
        ByteView in;
        bool atFinal;
        // Input that is complete in whole blocks is charged to Update: 13 bytes need 8 of room,
        // and 24 need 24. In the padding case Update has already written 8 of the 11 bytes, and
        // Final turns the remaining 3 into a full block.
        uint32_t needed;
    } cases[] = {
        {"encrypting", kEncrypting, AlgInfo_DesCbc, kPlaintext.first(13), false, 8},
        {"decrypting", kDecrypting, AlgInfo_DesCbc, kCiphertext, false, 24},
        {"padding", kEncrypting, kPaddedDes, kPlaintext.first(11), true, 8},
        {"taking the padding off", kDecrypting, kPaddedDes, padded, true, 5},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CipherRunner des = StartDes(test.side, test.algorithm);
        if (test.atFinal) {
            ASSERT_EQ(des.Update(test.in), 0);
        }
        const auto call = [&](uint32_t room) {
            return test.atFinal ? des.Final(room) : des.Update(test.in, room);
        };
        // One byte less than needed must fail, and the same call with exactly that room must
        // succeed. This shows that the reported length is the smallest that will do, and that the
        // refusal used up nothing.
        EXPECT_EQ(call(test.needed - 1), ToolkitError_OutputTooSmall);
        EXPECT_EQ(des.Reported(), test.needed);
        EXPECT_EQ(call(test.needed), 0);
        EXPECT_EQ(des.Reported(), test.needed);
    }
}

CipherRunner StartDesHoldingBack(uint32_t mode) {
    CipherRunner des(kDecrypting, AlgInfo_DesCbc, kIv.data());
    // The mode is written straight into the handler before Init. The casts are unchecked and hold
    // only while the object's handler is a `CipherHandler`, as the CBC one is taken to be here.
    static_cast<CipherHandler*>(static_cast<AlgorithmObject*>(des.object)->handler)->mode = mode;
    EXPECT_EQ(des.Init(MakeKeyOfBytes(kKey), DesCbcMethodList), 0);
    return des;
}

TEST(Cbc, HoldsBackTheLastBlocksWhereverTheInputIsCut) {
    for (const uint32_t heldBlocks :
         {CbcHoldBack_Nothing, CbcHoldBack_LastBlock, CbcHoldBack_LastTwoBlocks}) {
        CipherRunner des = StartDesHoldingBack(heldBlocks);
        // This relies on the mode constants being the number of blocks held: 0, 1 or 2, which
        // makes 0, 8 or 16 bytes.
        const uint32_t held = heldBlocks * kCbcBlockLength;
        // Both ends are included, so one of the two pieces is empty at cut 0 and at cut 24. The
        // same object takes all 25 messages, and each Final has to release the held bytes and
        // start afresh.
        for (size_t cut = 0; cut <= kCiphertext.size(); ++cut) {
            EXPECT_EQ(des.Update(ByteView(kCiphertext).first(cut)), 0);
            EXPECT_EQ(des.Update(ByteView(kCiphertext).subspan(cut)), 0);
            EXPECT_EQ(des.Take(), ToHex(kPlaintext.first(kPlaintext.size() - held)));
            EXPECT_EQ(des.Final(held), 0);
            EXPECT_EQ(des.Take(), ToHex(kPlaintext.last(held)));
        }
        EXPECT_EQ(des.Update(kCiphertext), 0);
        des.Take();
        // Seven bytes are too few for a held block, so Final refuses, reports 8 or 16, and the
        // repeated call delivers them. With nothing held, this Final already ends the message, and
        // the next one closes an empty message with no output.
        EXPECT_EQ(des.Final(kCbcBlockLength - 1), held == 0 ? 0 : ToolkitError_OutputTooSmall);
        EXPECT_EQ(des.Reported(), held);
        EXPECT_EQ(des.Final(held), 0);
        EXPECT_EQ(des.Take(), ToHex(kPlaintext.last(held)));
    }
    // A mode beyond the three constants passes Init and is refused at the first Update.
    EXPECT_EQ(StartDesHoldingBack(3).Update(kCiphertext), ToolkitError_ContextNotReady);
}

TEST(PaddedDes, RefusesBadPaddingAndBadLengths) {
    const struct {
        const char* lastBlock;
        uint32_t room;
        // The rows are a full block of padding with no text, three bytes of padding after five of
        // text, a padding byte that differs from the count, a count of zero, a count above the
        // block length, and no block at all.
        int result;
    } cases[] = {
        {"0808080808080808", 0, 0},
        {"6162636465030303", 5, 0},
        {"6162636465020303", 8, ToolkitError_BadData},
        {"6162636465666700", 8, ToolkitError_BadData},
        {"0909090909090909", 8, ToolkitError_BadData},
        {"", 8, ToolkitError_BadInputLength},
    };
    CipherRunner padded = StartDes(kDecrypting, kPaddedDes);
    for (const auto& [lastBlock, room, result] : cases) {
        // The block is encrypted without padding, so the decrypting side finds exactly these bytes
        // where it expects padding. One object serves all the rows, and a refused row must not
        // disturb the next.
        EXPECT_EQ(padded.Update(FromHex(StartDes(kEncrypting).Message({FromHex(lastBlock)}))), 0);
        EXPECT_EQ(padded.Final(room), result) << lastBlock;
    }
    // One whole block and seven bytes over: the length is refused at Final, not at Update.
    EXPECT_EQ(padded.Update(ByteView(kCiphertext).first(15)), 0);
    EXPECT_EQ(padded.Final(), ToolkitError_BadInputLength);
}

// Without room for the plaintext, Final consumes nothing, and keeps an IV that it took up.
TEST(PaddedDes, AFinalWithoutRoomCanBeRepeatedWithRoom) {
    const ByteView text = kPlaintext.first(13);
    CipherRunner padded = StartDes(kDecrypting, kPaddedDes);
    const ByteVector underOldIv = FromHex(StartDes(kEncrypting, kPaddedDes).Message({text}));
    const ByteVector underNewIv =
        FromHex(StartDes(kEncrypting, kPaddedDes, kNewIv).Message({text}));
    EXPECT_EQ(padded.Update(underOldIv), 0);
    // The new IV arrives in the middle of a message and must wait for its end. The Final that
    // fails for want of one byte does not end it, so the IV stays pending. The Final with room for
    // 5 bytes does, and the next message is then read under the new IV. Were the IV lost in the
    // failed call, `underNewIv` would not decrypt to the text.
    ASSERT_EQ(AlgorithmObject_SetInfo(padded.object, kIvReset, kNewIv.data()), 0);
    EXPECT_EQ(padded.Final(4), ToolkitError_OutputTooSmall);
    EXPECT_EQ(padded.Final(5), 0);
    EXPECT_EQ(padded.Take(), ToHex(text));
    EXPECT_EQ(padded.Message({underNewIv}), ToHex(text));
}

TEST(PaddedDes, DroppedAndRefusedInputDoesNotChangeThePadding) {
    CipherRunner padded = StartDes(kEncrypting, kPaddedDes);
    // These two bytes are dropped by the Init that follows. If they still counted, the 11 bytes of
    // text would look like 13 and be padded with three bytes of 03 instead of five of 05.
    EXPECT_EQ(padded.Update(kPlaintext.first(2)), 0);
    EXPECT_EQ(padded.Init(MakeKeyOfBytes(kKey), DesCbcMethodList), 0);

    const ByteView text = kPlaintext.first(11);
    EXPECT_EQ(padded.Update(text, 7), ToolkitError_OutputTooSmall);
    EXPECT_EQ(padded.Update(text), 0);
    EXPECT_EQ(padded.Final(7), ToolkitError_OutputTooSmall);
    EXPECT_EQ(padded.Final(8), 0);

    // The expected text comes from the unpadded cipher with the padding written out by hand: 16 -
    // 11 = 5 bytes of value 5.
    const std::string expected = StartDes(kEncrypting).Message({text, FromHex("0505050505")});
    EXPECT_EQ(padded.Take(), expected);
    EXPECT_EQ(padded.Message({text}), expected);
}

TEST(IvReset, TakesEffectAtTheNextFinalOrInit) {
    // For RC2 the IV is reached through the parameters, while the DES ciphers take it directly.
    // `kIvReset` takes the bare IV for all of them.
    const Rc2CbcParams rc2 = {40, kIv.data()};
    const Rc2CbcParams newRc2 = {40, kNewIv.data()};
    const struct {
        AlgInfoAccessor algorithm;
        const void* parameters;
        const void* newParameters;
        MethodList methods;
    } ciphers[] = {
        {AlgInfo_DesCbc, kIv.data(), kNewIv.data(), DesCbcMethodList},
        {kPaddedDes, kIv.data(), kNewIv.data(), DesCbcMethodList},
        {AlgInfo_Rc2Cbc, &rc2, &newRc2, Rc2CbcMethodList},
    };
    const OwnedKey key = MakeKeyOfBytes(kKey);
    for (const auto& [algorithm, parameters, newParameters, methods] : ciphers) {
        CipherRunner fresh(kEncrypting, algorithm, newParameters);
        CipherRunner cipher(kEncrypting, algorithm, parameters);
        ASSERT_EQ(fresh.Init(key, methods), 0);
        ASSERT_EQ(cipher.Init(key, methods), 0);
        // These two references come first, while `cipher` still has the IV it was created with.
        const std::string underNewIv = fresh.Message({kPlaintext});
        const std::string underOldIv = cipher.Message({kPlaintext});

        ASSERT_EQ(AlgorithmObject_SetInfo(cipher.object, kIvReset, kNewIv.data()), 0);
        // The message that follows the reset is still under the old IV, and its Final takes up the
        // new one. The Init further down then keeps that IV and does not go back to the one the
        // object was created with.
        EXPECT_EQ(cipher.Message({kPlaintext}), underOldIv);
        EXPECT_EQ(cipher.Message({kPlaintext}), underNewIv);
        ASSERT_EQ(cipher.Init(key, methods), 0);
        EXPECT_EQ(cipher.Message({kPlaintext}), underNewIv);

        // This time Init comes before any Final, and the waiting IV already applies to the first
        // message after it.
        ASSERT_EQ(AlgorithmObject_SetInfo(cipher.object, kIvReset, kIv.data()), 0);
        ASSERT_EQ(cipher.Init(key, methods), 0);
        EXPECT_EQ(cipher.Message({kPlaintext}), underOldIv);
    }
}

TEST(IvReset, NeedsAnObjectWithAnIv) {
    OwnedAlgorithm empty;
    ASSERT_EQ(AlgorithmObject_Create(empty.Address()), 0);
    // An object without an algorithm and one whose cipher has no IV are told apart by their
    // errors.
    EXPECT_EQ(AlgorithmObject_SetInfo(empty, kIvReset, kIv.data()), ToolkitError_AlgorithmNotSet);
    EXPECT_EQ(AlgorithmObject_SetInfo(MakeAlgorithm(AlgInfo_Rc4), kIvReset, kIv.data()),
              ToolkitError_AlgorithmAlreadySet);
}

// Each step is simply tried again, which works only if its failure left the objects as they were.
TEST(Cbc, EveryStepCanBeRepeatedAfterMemoryRanOut) {
    FailEachAllocationInTurn([](const HeapProbe& heap) {
        int failures = 0;
        // A failing step must report lack of memory and then succeed unchanged at the second try.
        const auto attempt = [&](auto step) {
            const int result = step();
            if (result == 0) return;
            ++failures;
            EXPECT_EQ(result, ToolkitError_NoMemory);
            EXPECT_EQ(step(), 0);
        };
        OwnedKey key;
        OwnedAlgorithm des;
        attempt([&] { return KeyObject_Create(key.Address()); });
        attempt([&] { return KeyObject_SetInfo(key, KeyInfo_DesKey, kKey.data()); });
        attempt([&] { return AlgorithmObject_Create(des.Address()); });
        // The object starts with the wrong IV and gets the right one by the reset, so the
        // ciphertext at the end matches only if both steps took effect, tried once or twice.
        attempt([&] { return AlgorithmObject_SetInfo(des, AlgInfo_DesCbc, kNewIv.data()); });
        attempt([&] { return AlgorithmObject_SetInfo(des, kIvReset, kIv.data()); });
        attempt([&] { return Encrypt_Init(des, key, DesCbcMethodList, nullptr); });
        // A failed allocation must surface in exactly one step. A count of zero would mean that a
        // step had swallowed it and reported success.
        EXPECT_EQ(failures, heap.HasFailed() ? 1 : 0);

        ByteVector out(kPlaintext.size());
        uint32_t length = out.size();
        EXPECT_EQ(Encrypt_Update(des, out.data(), &length, length, kPlaintext.data(), length,
                                 nullptr, nullptr),
                  0);
        EXPECT_EQ(out, kCiphertext);
    });
}

}  // namespace
