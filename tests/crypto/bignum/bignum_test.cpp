/*
 * Checks the big-number code against Crypto++, the peer, which works out the same results
 * independently. Integers cross between the two as bytes, through Number on the way in and ValueOf
 * on the way out, and ValueOf also insists on normal form. The arithmetic tests draw pairs of
 * integers built to provoke carries. The Montgomery tests take the forms that the processor
 * supports, directly or through the public functions, and the last tests cover refused operands,
 * cancellation and failed allocations.
 */
#include "crypto/bignum/bignum.h"

#include <cryptopp/nbtheory.h>

#include "crypto/bignum/montgomery_form.h"
#include "crypto/object/method.h"
#include "tests/crypto/helpers.h"
#include "tests/crypto/peer_numbers.h"
#include "tests/support/allocation_sweep.h"

namespace {

struct Number : BigNum {
    explicit Number(const Integer& value) { EXPECT_EQ(BigNum_FromBytes(ToBytes(value), *this), 0); }
};

// Fails on a number that is not in normal form.
Integer ValueOf(const BigNum& number) {
    ByteVector bytes(sizeof(BigWord) * number.used);
    uint32_t length = 0;
    // Zero in normal form has one word, so a result without words is wrong even where its value
    // would be zero.
    EXPECT_NE(number.used, 0u);
    EXPECT_EQ(BigNum_ToBytes(number, bytes.size(), &length, bytes.data()), 0);
    return {bytes.data(), length};
}

// Most words are ones at which carries run on and quotient estimates go wrong.
Integer AwkwardInteger(SeededInputs& inputs, uint32_t maxWords) {
    constexpr uint32_t kWords[] = {0,          1,          0x7FFFFFFF, 0x80000000,
                                   0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFF};
    ByteVector bytes = inputs.Bytes(4 * inputs.Between(1, maxWords));
    for (size_t i = 0; i < bytes.size(); i += 4) {
        // A choice past the end of the table leaves the random bytes in place. Since top words may
        // come out zero, the integer can be shorter than drawn, or zero.
        const uint32_t choice = inputs.Between(0, std::size(kWords) + 1);
        if (choice < std::size(kWords)) Bytes_PutBigEndian(&bytes[i], kWords[choice], 4);
    }
    return ToInteger(bytes);
}

// Runs `check` on pairs of awkward integers, mostly short ones, until it fails.
template <typename Check>
void ForAwkwardPairs(int rounds, Check check) {
    SeededInputs inputs;
    // A failed EXPECT does not leave the loop, so the condition ends it after the first failing
    // pair, which the trace names.
    for (int round = 0; round < rounds && !testing::Test::HasFailure(); ++round) {
        const uint32_t maxWords = round % 16 == 0 ? 64 : 6;
        const Integer a = AwkwardInteger(inputs, maxWords);
        const Integer b = AwkwardInteger(inputs, maxWords);
        SCOPED_TRACE(ToHex(ToBytes(a)) + ", " + ToHex(ToBytes(b)));
        check(a, b, inputs);
    }
}

// The results are written to numbers that earlier rounds have used.
class BigNumTest : public testing::Test {
protected:
    BigNum q, r;
};

// If the call fails, the ASSERT returns from the enclosing function or lambda before `number` is
// read, so the macro fits only where that returns void.
#define EXPECT_VALUE(call, number, expected)  \
    do {                                      \
        ASSERT_EQ(call, 0);                   \
        EXPECT_EQ(ValueOf(number), expected); \
    } while (false)

TEST_F(BigNumTest, ConvertsToAndFromBytes) {
    // A fresh number has no words, whereas one made from no bytes is a zero of one word, which
    // counts as one bit and is written as one byte.
    EXPECT_EQ(BigNum_BitLength(r), 0u);
    const struct {
        const char* in;
        uint32_t words, bits;
        const char* out;
    } kCases[] = {{"", 1, 1, "00"},
                  {"0000000000 0001", 1, 1, "01"},
                  {"ffffffff", 1, 32, "ffffffff"},
                  {"0100000000", 2, 33, "0100000000"}};
    uint8_t out[8];
    uint32_t length = 0;
    for (const auto& test : kCases) {
        ASSERT_EQ(BigNum_FromBytes(FromHex(test.in), r), 0);
        EXPECT_EQ(r.used, test.words);
        EXPECT_EQ(BigNum_BitLength(r), test.bits);
        ASSERT_EQ(BigNum_ToBytes(r, sizeof out, &length, out), 0);
        EXPECT_EQ(ToHex({out, length}), test.out);
    }
    // `r` still holds the last case, which is five bytes long. Clearing its top word without
    // lowering `used` then breaks normal form.
    EXPECT_EQ(BigNum_ToBytes(r, 4, &length, out), BigNumError_NoRoom);
    r.words[1] = 0;
    EXPECT_EQ(BigNum_ToBytes(r, sizeof out, &length, out), BigNumError_NotNormal);

    const Number twoBytes(0x0102);
    ASSERT_EQ(BigNum_ToBytesFixed(twoBytes, 7, sizeof out, &length, out), 0);
    EXPECT_EQ(ToHex({out, length}), "00000000000102");
    // The number needs two bytes, so one is too few. The next call asks for four bytes with room
    // for three and gets the same error.
    EXPECT_EQ(BigNum_ToBytesFixed(twoBytes, 1, 8, &length, out), BigNumError_DoesNotFit);
    EXPECT_EQ(BigNum_ToBytesFixed(twoBytes, 4, 3, &length, out), BigNumError_DoesNotFit);
}

TEST_F(BigNumTest, ArithmeticAgreesWithThePeer) {
    ForAwkwardPairs(10000, [&](const Integer& a, const Integer& b, SeededInputs&) {
        const Number x(a), y(b);
        EXPECT_EQ(BigNum_Compare(x, y), a.Compare(b));
        EXPECT_VALUE(BigNum_Add(x, y, r), r, a + b);
        EXPECT_VALUE(BigNum_SubInPlace(x, r), r, b);
        EXPECT_EQ(BigNum_Sub(x, y, r), a < b ? BigNumError_Negative : 0);
        EXPECT_VALUE(BigNum_Mul(x, y, r), r, a * b);
        if (b.IsZero()) return;

        EXPECT_VALUE(BigNum_DivMod(x, y, q, r), q, a / b);
        EXPECT_EQ(ValueOf(r), a % b);

        // The largest remainder makes the top words of the two sides alike.
        EXPECT_VALUE(BigNum_DivMod(Number(a * b + b - 1), y, q, r), q, a);
        // For a = 5 and b = 3 the dividend is 17, which gives 5 and the remainder 2.
        EXPECT_EQ(ValueOf(r), b - 1);
    });
}

TEST_F(BigNumTest, WorkInPlaceAgreesWithThePeer) {
    ForAwkwardPairs(3000, [&](const Integer& a, const Integer& b, SeededInputs& inputs) {
        // Only the lowest word of b takes part, hence b modulo 2^32 below. In normal form even a
        // zero has this word.
        const BigWord word = Number(b).words[0];
        const uint32_t bits = inputs.Between(0, 200);
        Number x(a);
        // The steps build on each other in x. For a = 11 and bits = 2 the word is added and taken
        // off again, 11 << 2 is 44, and 44 >> 4 is 2, the same as 11 >> 2.
        EXPECT_VALUE(BigNum_AddWord(word, x), x, a + b % Integer::Power2(32));
        EXPECT_VALUE(BigNum_SubWord(word, x), x, a);
        EXPECT_VALUE(BigNum_ShiftLeftBits(bits, x), x, a << bits);
        BigNum_ShiftRightBits(2 * bits, x);
        EXPECT_EQ(ValueOf(x), a >> bits);

        Number y(b);
        BigNum_ClearBit(bits, y);
        // The bit may lie above the top of y, and then y has to stay as it is.
        EXPECT_EQ(ValueOf(y), b.GetBit(bits) ? b - Integer::Power2(bits) : b);
    });
}

TEST_F(BigNumTest, ModularArithmeticAgreesWithThePeer) {
    ForAwkwardPairs(1500, [&](const Integer& a, const Integer& b, SeededInputs& inputs) {
        if (a.IsZero() || b.IsZero()) return;
        const Integer c = AwkwardInteger(inputs, 8);
        const Number x(a), y(b), z(c);
        // When c is above a the difference is negative. The peer's remainder still lies between 0
        // and b - 1, so the same is asked here.
        EXPECT_VALUE(BigNum_ModSub(x, z, y, r), r, (a - c) % b);
        EXPECT_VALUE(BigNum_ModMul(x, z, y, r), r, a * c % b);

        const Integer gcd = Integer::Gcd(a, b);
        BigNum found;
        EXPECT_VALUE(BigNum_Gcd(x, y, found), found, gcd);
        EXPECT_VALUE(BigNum_ExtGcd(x, y, q, r, found), found, gcd);
        // Both coefficients come reduced and not negative, so each solves its own congruence, and
        // a*q + b*r need not equal the gcd. For 3 and 5 they are 2 and 2: 3 * 2 = 6 is 1 modulo 5,
        // and 5 * 2 = 10 is 1 modulo 3.
        EXPECT_TRUE(ValueOf(q) < b && (a * ValueOf(q) - gcd) % b == 0);
        EXPECT_TRUE(ValueOf(r) < a && (b * ValueOf(r) - gcd) % a == 0);
        // ModInverse takes only an operand below the modulus, and an inverse exists only if the
        // two share no factor.
        if (a >= b || gcd != 1) return;

        EXPECT_VALUE(BigNum_ModInverse(x, y, r), r, a.InverseMod(b));
    });
}

// Moduli of odd and of even length take different inner loops on a 64-bit processor.
TEST_F(BigNumTest, ExponentiationAgreesWithThePeer) {
    ForAwkwardPairs(1500, [&](const Integer& a, const Integer& b, SeededInputs& inputs) {
        // Montgomery reduction needs an odd modulus, and max turns 1 into 3. The exponent is 96
        // random bits shifted down by a random count, so its length varies.
        const Integer modulus = std::max(b | 1, Integer(3));
        const Integer exponent = ToInteger(inputs.Bytes(12)) >> inputs.Between(0, 96);
        EXPECT_VALUE(
            BigNum_ModExp(Number(a % modulus), Number(exponent), Number(modulus), r, nullptr), r,
            a_exp_b_mod_c(a % modulus, exponent, modulus));
    });
}

TEST_F(BigNumTest, MontgomeryProductEqualToTheModulusIsZero) {
    const Number modulus(15);
    BigWord constant = 0;
    ASSERT_EQ(BigNum_MontgomeryConstant(modulus, &constant), 0);
    // The constant is -1/m modulo 2^32, here 0x11111111. To reduce 3 * 5 = 15, 0xFFFFFFFF * 15 is
    // added, and the sum divided by 2^32 is 15 again. That is the modulus itself, so only a last
    // subtraction makes it zero.
    EXPECT_EQ(constant * 15, 0xFFFFFFFF);
    EXPECT_VALUE(BigNum_MontMul(Number(3), Number(5), modulus, constant, r), r, Integer::Zero());
}

// a*b/R mod m by one form, called directly.
Integer ProductByForm(const MontgomeryForm& form, const BigNum& a, const BigNum& b,
                      const BigNum& m) {
    BigWord constant = 0;
    BigNum r, work;
    EXPECT_EQ(BigNum_MontgomeryConstant(m, &constant), 0);
    // A form works on bare words, so its caller has to make the room, clear the work area, and
    // afterwards set the length and drop the zero words at the top.
    EXPECT_EQ(BigNum_Reserve(2 * m.used, r), 0);
    EXPECT_EQ(BigNum_Reserve(form.workWords(m.used), work), 0);
    std::fill_n(work.words, form.workWords(m.used), 0);
    form.product(a, b, m, constant, work.words, r);
    r.used = m.used;
    BigNum_Trim(r);
    return ValueOf(r);
}

// Every form that this processor runs, on moduli of every length it takes, with operands whose
// carries run across words, some shorter than the modulus, and the same number twice for a square.
TEST(MontgomeryForms, AgreeWithThePeer) {
    struct Case {
        Integer m, a, b;
    };
    std::vector<Case> cases = {{15, 3, 5}};  // a product that reduces to the modulus itself
    for (const uint32_t words : {1, 2, 3, 15, 16, 17, 31, 32, 33, 63, 64}) {
        // `ones` has every bit set, `oddTop` only the highest and the lowest. Several of the
        // lengths lie just below, at and just above a multiple of 16 words.
        const Integer ones = Integer::Power2(32 * words) - 1;
        const Integer oddTop = Integer::Power2(32 * words - 1) + 1;
        cases.push_back({ones, ones - 1, ones - 1});
        cases.push_back({ones, ones - 2, 1});
        cases.push_back({oddTop, oddTop - 1, oddTop - 1});
        cases.push_back({oddTop, oddTop - 1, Integer::Power2(32 * words - 32)});
    }
    SeededInputs inputs;
    for (int round = 0; round < 1000; ++round) {
        const Integer m = AwkwardInteger(inputs, 64) | 1;
        cases.push_back({m, AwkwardInteger(inputs, 64) % m, AwkwardInteger(inputs, 64) % m});
    }

    for (const MontgomeryForm* form : Montgomery_Forms()) {
        if (!form->isAvailable()) continue;
        SCOPED_TRACE(form->name);
        for (const auto& [m, a, b] : cases) {
            const Number x(a), y(b), modulus(m);
            if (modulus.used > form->maxWords) continue;
            SCOPED_TRACE(ToHex(ToBytes(m)) + ": " + ToHex(ToBytes(a)) + ", " + ToHex(ToBytes(b)));
            // R is 2^32 to the power of the number of words in m. A form leaves a factor 1/R in
            // its product, and the inverse exists because m is odd.
            const Integer inverseR = Integer::Power2(32 * modulus.used).InverseMod(m);
            ASSERT_EQ(ProductByForm(*form, x, y, modulus), a * b * inverseR % m);
            ASSERT_EQ(ProductByForm(*form, x, x, modulus), a * a * inverseR % m);
        }
    }

    // A modulus longer than the vector forms take goes to the portable one.
    const Integer longest = Integer::Power2(32 * 65) - 1;
    const Number x(longest - 1), modulus(longest);
    BigWord constant = 0;
    BigNum r;
    ASSERT_EQ(BigNum_MontgomeryConstant(modulus, &constant), 0);
    const Integer inverseR = Integer::Power2(32 * 65).InverseMod(longest);
    EXPECT_VALUE(BigNum_MontMul(x, x, modulus, constant, r), r,
                 (longest - 1) * (longest - 1) * inverseR % longest);
}

// An empty number is zero, and no form reads a word of it.
TEST(MontgomeryForms, TakeAnEmptyOperandAsZero) {
    const BigNum empty;
    for (const MontgomeryForm* form : Montgomery_Forms()) {
        if (!form->isAvailable()) continue;
        SCOPED_TRACE(form->name);
        for (const uint32_t words : {1, 3, 16, 32}) {
            SCOPED_TRACE(words);
            const Integer m = Integer::Power2(32 * words) - 1;
            const Number x(m - 2), modulus(m);
            EXPECT_EQ(ProductByForm(*form, x, empty, modulus), Integer::Zero());
            EXPECT_EQ(ProductByForm(*form, empty, x, modulus), Integer::Zero());
            EXPECT_EQ(ProductByForm(*form, empty, empty, modulus), Integer::Zero());
        }
    }

    const Number modulus(Integer::Power2(32 * 16) - 1);
    BigWord constant = 0;
    BigNum r;
    ASSERT_EQ(BigNum_MontgomeryConstant(modulus, &constant), 0);
    EXPECT_VALUE(BigNum_FromMontgomery(empty, modulus, constant, r), r, Integer::Zero());
    EXPECT_VALUE(BigNum_MontMul(Number(5), empty, modulus, constant, r), r, Integer::Zero());
}

// A work area that holds copies of one modulus serves another of the same length with its own:
// these differ in the lowest word, in the highest, and in one between.
TEST(MontgomeryForms, ReuseAWorkAreaForAnotherModulusOfTheSameLength) {
    const Integer first = Integer::Power2(32 * 16) - 1;
    // The differences are even, so the moduli stay odd, as the constant requires. The first one
    // comes back at the end, after the others have used the area.
    const Integer moduli[] = {first, first - 0x2468ACE0, first - Integer::Power2(32 * 15),
                              first - Integer::Power2(32 * 7), first};
    const Integer a = Integer::Power2(32 * 15) + 12345, b = Integer::Power2(32 * 9) + 3;
    for (const MontgomeryForm* form : Montgomery_Forms()) {
        if (!form->isAvailable()) continue;
        SCOPED_TRACE(form->name);
        // Shared by the moduli of one form. A form that kept its old copy after comparing only
        // some of the words would reduce by the wrong modulus.
        BigNum work, r;
        for (const Integer& m : moduli) {
            SCOPED_TRACE(ToHex(ToBytes(m)));
            const Number modulus(m);
            BigWord constant = 0;
            ASSERT_EQ(BigNum_MontgomeryConstant(modulus, &constant), 0);
            const Integer inverseR = Integer::Power2(32 * 16).InverseMod(m);
            EXPECT_VALUE(BigNum_MontMulIn(work, Number(a), Number(b), modulus, constant, r, *form),
                         r, a * b * inverseR % m);
        }
    }
}

// Exponents of 768 bits and more take windows of five bits, which only RSA-2048's halves reach
// otherwise, and then with the form that the processor picks.
TEST(MontgomeryForms, ExponentiateByFiveBitWindowsAsThePeerDoes) {
    SeededInputs inputs;
    for (const MontgomeryForm* form : Montgomery_Forms()) {
        if (!form->isAvailable()) continue;
        SCOPED_TRACE(form->name);
        for (const uint32_t bits : {768, 1024, 2048}) {
            SCOPED_TRACE(bits);
            // The top bit gives the modulus, and below the exponent, exactly this many bits. The
            // lowest bit makes the modulus odd.
            const Integer modulus =
                ToInteger(inputs.Bytes(bits / 8)) | Integer::Power2(bits - 1) | 1;
            const Integer base = ToInteger(inputs.Bytes(bits / 8)) % modulus;
            const Integer exponent = ToInteger(inputs.Bytes(bits / 8)) | Integer::Power2(bits - 1);
            BigNum r;
            EXPECT_VALUE(
                BigNum_ModExpBy(*form, Number(base), Number(exponent), Number(modulus), r, nullptr),
                r, a_exp_b_mod_c(base, exponent, modulus));
        }
    }
}

TEST_F(BigNumTest, ReportsOperandsOutOfRange) {
    const Number zero(Integer::Zero()), two(2), four(4), seven(7);
    Number five(5);
    EXPECT_EQ(BigNum_SubWord(7, five), BigNumError_Negative);
    // The size for so many words must not wrap round to a small one that could be allocated.
    EXPECT_EQ(BigNum_ShiftLeftWords(UINT32_MAX, five), BigNumError_NoMemory);
    EXPECT_EQ(BigNum_DivMod(seven, zero, q, r), BigNumError_DivisionByZero);
    EXPECT_EQ(BigNum_Mod(seven, zero, r), BigNumError_BadModulus);
    EXPECT_EQ(BigNum_Gcd(zero, zero, r), BigNumError_GcdOfZeros);
    EXPECT_EQ(BigNum_ModInverse(two, zero, r), BigNumError_BadModulus);
    EXPECT_EQ(BigNum_ModInverse(seven, seven, r), BigNumError_NotBelowModulus);
    // 2 and 4 share a factor. In the next call zero has no inverse, since its products stay zero.
    EXPECT_EQ(BigNum_ModInverse(two, four, r), BigNumError_NoInverse);
    EXPECT_EQ(BigNum_ModInverse(zero, seven, r), BigNumError_NoInverse);
    EXPECT_EQ(BigNum_ModExp(two, two, four, r, nullptr), BigNumError_BadModulus);
    EXPECT_EQ(BigNum_ModExp(seven, two, seven, r, nullptr), BigNumError_NotBelowModulus);

    BigNum gcd;
    EXPECT_EQ(BigNum_ExtGcd(zero, zero, q, r, gcd), BigNumError_GcdOfZeros);
    EXPECT_VALUE(BigNum_ExtGcd(zero, seven, q, r, gcd), gcd, 7);
    EXPECT_TRUE(BigNum_IsWord(1, q) && BigNum_IsWord(0, r));
}

// 65537 has six windows of three bits: two checks at the start, and one before each later window.
TEST_F(BigNumTest, ExponentiationCanBeCancelledAtEveryWindow) {
    // 65537 has 17 bits, hence six windows, and 2 + 5 = 7 checks. Allowing 0 to 6 of them stops at
    // each in turn, and 7 lets the result through.
    constexpr int kChecks = 7;
    for (int allowed = 0; allowed <= kChecks; ++allowed) {
        CancelAfter cancel(allowed);
        EXPECT_EQ(BigNum_ModExp(Number(2), Number(65537), Number(101), r, &cancel),
                  allowed < kChecks ? MethodError_Cancelled : 0);
    }
}

TEST_F(BigNumTest, SurvivesEveryFailedAllocation) {
    const Number a(Integer("0x123456789abcdef01")), modulus(Integer::Power2(89) - 1);
    FailEachAllocationInTurn([&](const HeapProbe& heap) {
        // New in each run, so that they start without storage and have to allocate again.
        BigNum inverse, power;
        int result = BigNum_ModInverse(a, modulus, inverse);
        // The exponent is the modulus p itself. For a prime p, x^p is x modulo p, so the power
        // must give the inverse back.
        if (result == 0) result = BigNum_ModExp(inverse, modulus, modulus, power, nullptr);
        ASSERT_EQ(result, heap.HasFailed() ? BigNumError_NoMemory : 0);
        if (result != 0) return;
        EXPECT_EQ(BigNum_Compare(power, inverse), 0);  // since the modulus is a prime
    });
}

}  // namespace
