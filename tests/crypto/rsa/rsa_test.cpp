/*
 * Raw RSA is checked from three sides: against an independent peer implementation, through its
 * internal blinding step, and through the key objects that feed it. The block tests make an
 * algorithm object with MakeRaw, pass data through the Update helper, and close with Final, which
 * accepts the data only when it ended on a block boundary. Other tests hand over altered key parts
 * or moduli and look at which call refuses them. The RsaKey tests cover the way from a private key
 * to its public form and the working out of absent exponents.
 */
#include "crypto/rsa/rsa.h"

#include "crypto/object/algorithm_object.h"
#include "crypto/rsa/rsa_key.h"
#include "tests/crypto/peer_md5.h"
#include "tests/crypto/rsa/peer_key.h"
#include "tests/support/allocation_sweep.h"

namespace {

// Both directions are started through Encrypt_Init, and only the algorithm and the method list
// tell them apart. The same Update and Final helpers can therefore drive either one.
OwnedAlgorithm MakeRaw(bool isPrivate, KeyObject* key) {
    OwnedAlgorithm rsa = MakeAlgorithm(isPrivate ? AlgInfo_RsaRawPrivate : AlgInfo_RsaRawPublic);
    const MethodList methods = isPrivate ? RsaPrivateEncryptMethodList : RsaPublicEncryptMethodList;
    EXPECT_EQ(Encrypt_Init(rsa, key, methods, nullptr), 0);
    return rsa;
}

// Appends to `out` what one Update writes into so much room, and gives in `reported` the length
// that it reported, which is the room that it needs when it answers that it has too little.
int Update(AlgorithmObject* rsa, ByteView in, uint32_t room, ByteVector& out,
           const CancelContext* cancel = nullptr, uint32_t* reported = nullptr) {
    ByteVector bytes(room);
    // Starting from zero means that a call which fails without setting the length appends nothing
    // to `out`.
    uint32_t length = 0;
    const int result =
        Encrypt_Update(rsa, bytes.data(), &length, room, in.data(), in.size(), nullptr, cancel);
    if (reported) *reported = length;
    // After OutputTooSmall the length is the room needed, which may be larger than `bytes`, so
    // copying that many would read past its end. After any other answer it counts the bytes
    // written.
    if (result != ToolkitError_OutputTooSmall)
        out.insert(out.end(), bytes.begin(), bytes.begin() + length);
    return result;
}

// Raw blocks come out of Update, so Final is given no buffer and no room. What the tests want from
// it is whether a partial block was left over.
int Final(AlgorithmObject* rsa) {
    uint32_t length = 0;
    return Encrypt_Final(rsa, nullptr, &length, 0, nullptr, nullptr);
}

TEST(RawRsa, AgreesWithThePeerOnBlocksCutAnywhere) {
    SeededInputs inputs;
    // 129 and 521 bits are not whole bytes: 129 bits take 17 bytes with one bit used in the first.
    // That reaches block lengths which the round sizes do not.
    for (const unsigned bits : {129, 521, 1024, 2048}) {
        PeerKey key(bits);
        const Integer& n = key.peer.GetModulus();
        ByteVector plain, encrypted;
        // The list covers the ends of the valid range, 0 and n - 1, and the first prime, which is
        // zero modulo itself and so has no inverse modulo n. The random values start from 2400
        // bits, more than the largest modulus has, and are then reduced below n.
        for (const Integer& x :
             {Integer::Zero(), Integer::One(), n - 1, key.peer.GetPrime1(),
              ToInteger(inputs.Bytes(300)) % n, ToInteger(inputs.Bytes(300)) % n}) {
            // Small values such as 0 and 1 still have to fill a whole block, so they are written
            // at the full key length.
            const ByteVector block = ToBytes(x, key.Length());
            std::ranges::copy(block, std::back_inserter(plain));
            std::ranges::copy(key.ApplyPublic(block), std::back_inserter(encrypted));
        }
        // A private key object is used for both directions, so the public operation also has to
        // find its parts in a private key.
        for (const bool isPrivate : {false, true}) {
            const OwnedAlgorithm rsa = MakeRaw(isPrivate, key.Private());
            ByteVector out;
            // With k bytes to a block, at most k - 1 bytes wait from before. A piece of up to 3k
            // bytes added to them stays below 4k, so it completes at most three blocks and room
            // for three is enough.
            for (ByteView piece : inputs.Pieces(isPrivate ? encrypted : plain, 3 * key.Length())) {
                ASSERT_EQ(Update(rsa, piece, 3 * key.Length(), out), 0);
            }
            EXPECT_EQ(Final(rsa), 0);
            EXPECT_EQ(out, isPrivate ? plain : encrypted) << bits << " bits";
        }
    }
}

TEST(RawRsa, RefusesBadBlocksAndShortRoom) {
    const PeerKey key(512);
    for (const bool isPrivate : {false, true}) {
        const OwnedAlgorithm rsa = MakeRaw(isPrivate, key.Private());
        ByteVector out;
        // A block has to be a number below the modulus, and the modulus itself is the smallest
        // value that is refused.
        EXPECT_EQ(Update(rsa, ToBytes(key.peer.GetModulus()), 64, out), ToolkitError_BadData);
        CancelAfter cancel(3);
        // Bytes of 01 make a number below a modulus of 512 bits, so the cancellation is the one
        // reason for this block to fail.
        EXPECT_EQ(Update(rsa, ByteVector(64, 1), 64, out, &cancel), ToolkitError_Cancelled);
        EXPECT_EQ(Update(rsa, ByteVector(128, 1), 127, out), ToolkitError_OutputTooSmall);
        // The helper appends whatever length the first two calls reported, so an empty vector
        // shows that they reported none.
        EXPECT_EQ(out, ByteVector());
        // 63 bytes complete no block, and so need no room. Had a refused call above left even one
        // byte behind, a block would be complete here and the answer would be OutputTooSmall.
        EXPECT_EQ(Update(rsa, ByteVector(63, 1), 0, out), 0);
        EXPECT_EQ(Final(rsa), ToolkitError_BadInputLength);
    }
}

// An Update without room for its blocks has consumed nothing, also of a block begun in an earlier
// call: the same Update with room gives every block.
TEST(RawRsa, AnUpdateWithoutRoomConsumesNothing) {
    PeerKey key(512);
    const uint32_t k = key.Length();
    // The leading zero byte keeps both values below the modulus. The blocks differ, so results
    // given twice or in the wrong order would show.
    const ByteVector blocks[] = {key.Block("00", 0x11, "5a"), key.Block("00", 0x22, "a5")};
    // `held` bytes go in first, then the rest of `count` blocks, with `room` one byte short. For k
    // = 64 the last case holds 10 bytes, brings 118 more and offers 127 where 128 are needed.
    const struct {
        uint32_t held, count, room;
    } kCases[] = {{10, 1, k - 1}, {0, 2, 2 * k - 1}, {10, 2, 2 * k - 1}};
    for (const bool isPrivate : {false, true}) {
        // One object serves all the cases, so each Final must also leave it ready for new data.
        const OwnedAlgorithm rsa = MakeRaw(isPrivate, key.Private());
        for (const auto& test : kCases) {
            SCOPED_TRACE(testing::Message() << isPrivate << " " << test.held << " " << test.count);
            ByteVector input, expected, out;
            for (const ByteVector& block : std::span(blocks).first(test.count)) {
                std::ranges::copy(block, std::back_inserter(input));
                std::ranges::copy(isPrivate ? key.ApplyPrivate(block) : key.ApplyPublic(block),
                                  std::back_inserter(expected));
            }
            const ByteView rest = ByteView(input).subspan(test.held);
            ASSERT_EQ(Update(rsa, ByteView(input).first(test.held), 0, out), 0);
            uint32_t reported = 0;
            EXPECT_EQ(Update(rsa, rest, test.room, out, nullptr, &reported),
                      ToolkitError_OutputTooSmall);
            // The length reported covers the blocks of the whole call, including the one begun by
            // the held bytes, and not just the missing part.
            EXPECT_EQ(reported, test.count * k);
            EXPECT_EQ(out, ByteVector());
            // One byte more is exactly the room needed. Input taken by the refused call would be
            // missing here or be worked twice.
            EXPECT_EQ(Update(rsa, rest, test.room + 1, out), 0);
            EXPECT_EQ(Final(rsa), 0);
            EXPECT_EQ(out, expected);
        }
    }
}

TEST(RawRsa, TellsHowMuchRoomAnInputNeeds) {
    const OwnedAlgorithm rsa = MakeRaw(false, PeerKey(512).Public());
    const AlgorithmHandler* handler = static_cast<AlgorithmObject*>(rsa)->handler;
    const auto& method = AlgorithmHandler_Methods<CipherMethodTable>(handler);
    // The result is widened to 64 bits so that -1 can stand for an error without clashing with any
    // 32-bit length.
    const auto roomFor = [&](uint32_t inLength) {
        uint32_t room = 0;
        return method.outputLength(handler->context.data, &room, inLength) == 0 ? int64_t{room}
                                                                                : -1;
    };
    EXPECT_EQ(roomFor(64), 64);
    // Up to 63 bytes may be waiting from before, and 63 + 65 = 128 completes two blocks. With 64
    // new bytes the sum is 127, which is still one.
    EXPECT_EQ(roomFor(65), 128);
    // Rounded up to whole blocks this would be 2^32, which does not fit the 32-bit result, so it
    // must be an error and not wrap to 0.
    EXPECT_EQ(roomFor(UINT32_MAX), -1);
}

TEST(RawRsa, RefusesUnusableModuli) {
    // The size limit of 2048 bits is applied at Init, after which Update finds the object not
    // initialised. An even or zero modulus passes Init and is refused by the first Update.
    const struct {
        Integer modulus;
        int atInit, atUpdate;
    } kCases[] = {
        {Integer::Power2(2048) - 1, 0, 0},
        {Integer::Power2(2048) + 1, ToolkitError_BadModulus, ToolkitError_NotInitialised},
        {Integer::Power2(512), 0, ToolkitError_BadModulus},
        {Integer::Zero(), 0, ToolkitError_BadModulus},
    };
    const ByteVector exponent = {3};
    for (const auto& test : kCases) {
        // Written into 300 bytes, each modulus has leading zeros. The limit must count significant
        // bits, since 300 bytes taken as they stand would be 2400 bits and even the first case
        // would fail.
        const ByteVector modulus = ToBytes(test.modulus, 300);
        const RsaPublicKeyInfo info = {ByteItem_Of(modulus), ByteItem_Of(exponent)};
        const OwnedAlgorithm rsa = MakeAlgorithm(AlgInfo_RsaRawPublic);
        ByteVector out;
        EXPECT_EQ(Encrypt_Init(rsa, MakeKey(KeyInfo_RsaPublic, &info), RsaPublicEncryptMethodList,
                               nullptr),
                  test.atInit);
        EXPECT_EQ(Update(rsa, ByteVector(256, 1), 256, out), test.atUpdate);
    }
}

// The CRT on such parts is right modulo p or q alone, and its result would give that prime away.
TEST(RawRsa, LetsOutNoResultThatFailsItsCheck) {
    const PeerKey key(2048);
    const auto& peer = key.peer;
    // Each case spoils one part by adding 1 and leaves the others right, so that just one half of
    // the computation goes wrong.
    const struct {
        const char* name;
        ByteItem RsaPrivateKeyInfo::*part;
        Integer value;
    } kCases[] = {
        {"coefficient + 1", &RsaPrivateKeyInfo::coefficient,
         peer.GetMultiplicativeInverseOfPrime2ModPrime1() + 1},
        {"exponent1 + 1", &RsaPrivateKeyInfo::exponent1, peer.GetModPrime1PrivateExponent() + 1},
        {"exponent2 + 1", &RsaPrivateKeyInfo::exponent2, peer.GetModPrime2PrivateExponent() + 1},
    };
    const ByteVector block = key.Block("00", 0x5A, "");
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.name);
        RsaPrivateKeyInfo info = key.info;
        const ByteVector part = ToBytes(test.value);
        info.*test.part = ByteItem_Of(part);
        const OwnedAlgorithm rsa = MakeRaw(true, MakeKey(KeyInfo_RsaPrivateCrt, &info));
        ByteVector out(key.Length());
        uint32_t length = 0;
        // The call is made directly because the Update helper would hide its buffer. Here the
        // buffer itself must still be all zeros, since a wrong result left in it would be a leak
        // even with a length of 0.
        EXPECT_EQ(Encrypt_Update(rsa, out.data(), &length, out.size(), block.data(), block.size(),
                                 nullptr, nullptr),
                  ToolkitError_Failed);
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(out, ByteVector(key.Length()));
    }
}

// For a key whose primes fit one block of MD5.
Integer BlindingValue(const PeerKey& key, const Integer& x) {
    ByteVector p = ToBytes(key.peer.GetPrime1()), q = ToBytes(key.peer.GetPrime2());
    // Resizing appends zero bytes, so each prime fills one 64-byte MD5 block.
    p.resize(CryptoPP::Weak::MD5::BLOCKSIZE);
    q.resize(CryptoPP::Weak::MD5::BLOCKSIZE);
    const OwnedAlgorithm random = MakeGenerator(PeerMd5({p, PeerMd5({q, ToBytes(x)})}));

    ByteVector r(key.Length());
    EXPECT_EQ(Random_Generate(random, r.data(), r.size(), nullptr), 0);
    // Dropping the first byte leaves 63 of 64 bytes for a 512-bit key, which keeps r below the
    // modulus.
    return ToInteger(ByteView(r).subspan(1));
}

TEST(RawRsa, BlindingHidesTheInputAndKeepsTheResult) {
    PeerKey key(512);
    const ByteVector block = key.Block("00", 0x5A, "");
    const ByteVector expected = key.ApplyPrivate(block);
    RsaPrivateContext context;
    ASSERT_EQ(RsaPrivate_Init(&context, &key.info, true), 0);

    BigNum blinded, expectedBlinded, rInverse;
    const Integer x = ToInteger(block);
    // This is r^e mod n. The private operation turns x * r^e into x^d * r, and multiplying by the
    // inverse of r leaves x^d, the plain result.
    const Integer factor = key.peer.ApplyFunction(BlindingValue(key, x));
    ASSERT_EQ(BigNum_FromBytes(ToBytes(x * factor % key.peer.GetModulus()), expectedBlinded), 0);
    ASSERT_EQ(BigNum_FromBytes(block, blinded), 0);
    // Works in place: `blinded` holds x before the call and x * r^e mod n after it.
    ASSERT_EQ(RsaPrivate_Blind(&context, rInverse, blinded, nullptr), 0);
    EXPECT_EQ(BigNum_Compare(blinded, expectedBlinded), 0);

    // The context was set up before the loop and is used by every run, so a run that fails must
    // leave it fit for the next. The output is compared only after success.
    FailEachAllocationInTurn([&](const HeapProbe& heap) {
        ByteVector out(64);
        uint32_t length = 0;
        const int result =
            RsaPrivate_Block(&context, out.data(), &length, 64, block.data(), nullptr);
        EXPECT_EQ(result, heap.HasFailed() ? MethodError_NoMemory : 0);
        EXPECT_TRUE(result != 0 || out == expected);
    });
}

TEST(RsaKey, GivesThePublicFormOfAPrivateKeyButNotTheReverse) {
    const PeerKey key(512);
    const OwnedKey privateKey = key.Private();
    const RsaPublicKeyInfo* publicInfo = nullptr;
    ASSERT_EQ(KeyObject_GetInfo(&publicInfo, privateKey, KeyInfo_RsaPublic), 0);
    EXPECT_EQ(ToVector(publicInfo->modulus.View()), ToBytes(key.peer.GetModulus()));
    EXPECT_EQ(ToHex(publicInfo->publicExponent.View()), "010001");

    const RsaPrivateKeyInfo* privateInfo = nullptr;
    // A public key lacks the private parts, so both ways of asking for them are refused with the
    // same error: reading the information here, and starting a decryption below.
    EXPECT_EQ(KeyObject_GetInfo(&privateInfo, key.Public(), KeyInfo_RsaPrivateCrt),
              ToolkitError_WrongKeyInfo);
    EXPECT_EQ(Decrypt_Init(MakeAlgorithm(AlgInfo_RsaRawPrivate), key.Public(),
                           RsaPrivateDecryptMethodList, nullptr),
              ToolkitError_WrongKeyInfo);
}

// Builds a key from its primes and their exponents alone, and gives the other two.
int DeriveExponents(const Integer& p, const Integer& q, const Integer& dP, const Integer& dQ,
                    Integer& e, Integer& d) {
    const ByteVector parts[] = {ToBytes(p), ToBytes(q), ToBytes(dP), ToBytes(dQ)};
    // Primes and exponents are matched by position: dP belongs to p and dQ to q.
    const ByteItem primes[] = {ByteItem_Of(parts[0]), ByteItem_Of(parts[1])};
    const ByteItem exponents[] = {ByteItem_Of(parts[2]), ByteItem_Of(parts[3])};
    OwnedKey key;
    RETURN_IF_ERROR(KeyObject_Create(key.Address()));
    RETURN_IF_ERROR(
        RsaKey_BuildPrivateRecord(key, nullptr, nullptr, nullptr, primes, exponents, nullptr));

    const void* record = nullptr;
    // Without a public exponent the key cannot give its public form. The request for the full
    // record below is what yields both missing exponents.
    EXPECT_EQ(KeyObject_GetInfo(&record, key, KeyInfo_RsaPublic), ToolkitError_WrongKeyInfo);
    RETURN_IF_ERROR(KeyObject_GetInfoInternal(&record, key, &RsaPrivateFullKeyInfoType));
    e = ToInteger(static_cast<const RsaPrivateKeyInfo*>(record)->publicExponent.View());
    d = ToInteger(static_cast<const RsaPrivateKeyInfo*>(record)->privateExponent.View());
    return 0;
}

TEST(RsaKey, DerivesMissingExponents) {
    const PeerKey key(512);
    const Integer& p = key.peer.GetPrime1();
    const Integer& q = key.peer.GetPrime2();
    Integer e, d;
    ASSERT_EQ(DeriveExponents(p, q, key.peer.GetModPrime1PrivateExponent(),
                              key.peer.GetModPrime2PrivateExponent(), e, d),
              0);
    EXPECT_EQ(e, 65537);
    EXPECT_EQ(d, e.InverseMod((p - 1) * (q - 1)));

    // An exponent above both primes has to be put together from its two residues.
    ASSERT_EQ(DeriveExponents(47, 23, 41, 17, e, d), 0);
    EXPECT_EQ(e, 101);
    EXPECT_EQ(d, 501);
    // 2 shares a factor with q - 1 = 22 and has no inverse there, so no public exponent fits.
    EXPECT_EQ(DeriveExponents(47, 23, 41, 2, e, d), MethodError_BadData);
}

}  // namespace
