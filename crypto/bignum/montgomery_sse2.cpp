// The Montgomery product with SSE2, whose multiplier forms two products of 32-bit words at once.
//
// Row i adds a[i]*b and u*m, where u clears the row's lowest column, as the portable form's
// reduction does. The products are not carried: each column keeps two 64-bit sums, that of its
// products modulo 2^64 and that of their high halves, and from the two its exact value follows.
// Only the lowest column of a row needs that value, to find u; the other carries run once at the
// end.
#include <cpuid.h>
#include <emmintrin.h>

#include <algorithm>
#include <utility>

#include "crypto/bignum/limbs.h"
#include "crypto/bignum/montgomery_form.h"

namespace {

constexpr uint32_t kMaxWords = 64;  // a modulus of 2048 bits
constexpr uintptr_t kPairAlignment = 16;

// One word in the low half of each 64-bit lane, where the multiplier takes it from. A row that
// starts at an odd column works on the aligned pairs of columns from the one below it, with the
// shifted copies of b and m, whose first lane is zero. All start on a pair's alignment.
struct Workspace {
    uint64_t *b, *bShifted, *m, *mShifted;  // each OperandLanes(n)
    uint64_t *sums, *highs;                 // each 2n lanes, one per column
};

constexpr uint32_t kOperandLanes = 4;
constexpr uint32_t kColumnLanes = 2;
constexpr uint32_t kLaneWords = sizeof(uint64_t) / sizeof(BigWord);

// Enough for the shifted copy, and a whole number of pairs.
uint32_t OperandLanes(uint32_t n) {
    return 2 * (n / 2 + 1);
}

uint32_t WorkWords(uint32_t n) {
    const uint32_t lanes = kOperandLanes * OperandLanes(n) + kColumnLanes * 2 * n;
    return kLaneWords * lanes + static_cast<uint32_t>(kPairAlignment / sizeof(BigWord));
}

Workspace Lay(BigWord* words, uint32_t n) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(words);
    auto* lanes = reinterpret_cast<uint64_t*>((start + kPairAlignment - 1) & ~(kPairAlignment - 1));
    const auto take = [&](uint32_t count) { return std::exchange(lanes, lanes + count); };
    return {.b = take(OperandLanes(n)),
            .bShifted = take(OperandLanes(n)),
            .m = take(OperandLanes(n)),
            .mShifted = take(OperandLanes(n)),
            .sums = take(2 * n),
            .highs = take(2 * n)};
}

// The words of x, after `shift` zero lanes and before zero lanes up to `count`.
void Spread(const BigNum& x, uint32_t shift, uint32_t count, uint64_t* lanes) {
    std::fill_n(lanes, count, 0);
    std::copy_n(x.words, std::min(x.used, count - shift), lanes + shift);
}

// Adds a*b and u*m into the columns, two at a time.
[[gnu::target("sse2")]] void AddRow(BigWord a, const uint64_t* b, BigWord u, const uint64_t* m,
                                    uint32_t pairs, uint64_t* sums, uint64_t* highs) {
    const __m128i aa = _mm_set1_epi32(static_cast<int>(a));
    const __m128i uu = _mm_set1_epi32(static_cast<int>(u));
    const auto* bPairs = reinterpret_cast<const __m128i*>(b);
    const auto* mPairs = reinterpret_cast<const __m128i*>(m);
    auto* sumPairs = reinterpret_cast<__m128i*>(sums);
    auto* highPairs = reinterpret_cast<__m128i*>(highs);
#pragma GCC unroll 2
    for (uint32_t p = 0; p < pairs; ++p) {
        const __m128i ab = _mm_mul_epu32(bPairs[p], aa);
        const __m128i um = _mm_mul_epu32(mPairs[p], uu);
        const __m128i high = _mm_add_epi64(_mm_srli_epi64(ab, 32), _mm_srli_epi64(um, 32));
        sumPairs[p] = _mm_add_epi64(sumPairs[p], _mm_add_epi64(ab, um));
        highPairs[p] = _mm_add_epi64(highPairs[p], high);
    }
}

// A column's exact value without what the column below carries into it. The sum of the low halves
// is far below 2^64, so it is what the sum of the products leaves when the high halves are taken
// off; the high halves of the column below count here as they are.
uint64_t ColumnValue(const Workspace& work, uint32_t column) {
    const uint64_t lows = work.sums[column] - (work.highs[column] << kBigWordBits);
    return lows + (column > 0 ? work.highs[column - 1] : 0);
}

void Sse2Product(const BigNum& a, const BigNum& b, const BigNum& m, BigWord constant,
                 BigWord* words, BigNum& r) {
    const uint32_t n = m.used;
    const uint32_t evenPairs = (n + 1) / 2;  // rows from an even column cover n columns
    const uint32_t oddPairs =
        OperandLanes(n) / 2;  // rows from an odd column also cover the one below
    const Workspace work = Lay(words, n);
    Spread(b, 0, 2 * evenPairs, work.b);
    Spread(b, 1, 2 * oddPairs, work.bShifted);
    Spread(m, 0, 2 * evenPairs, work.m);
    Spread(m, 1, 2 * oddPairs, work.mShifted);
    std::fill_n(work.sums, 2 * n, 0);
    std::fill_n(work.highs, 2 * n, 0);

    uint64_t carry = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const BigWord ai = i < a.used ? a.words[i] : 0;
        const auto column = static_cast<BigWord>(ColumnValue(work, i) + carry) + ai * b.words[0];
        const uint32_t start = i & ~1u;
        if (start == i) {
            AddRow(ai, work.b, column * constant, work.m, evenPairs, work.sums + start,
                   work.highs + start);
        } else {
            AddRow(ai, work.bShifted, column * constant, work.mShifted, oddPairs, work.sums + start,
                   work.highs + start);
        }
        carry = (ColumnValue(work, i) + carry) >> kBigWordBits;  // the low word is now zero
    }

    // The result, below 2m, goes above the n words where the form leaves its product.
    for (uint32_t k = n; k < 2 * n; ++k) {
        const uint64_t value = ColumnValue(work, k) + carry;
        r.words[k] = static_cast<BigWord>(value);
        carry = value >> kBigWordBits;
    }
    Limbs_TakeOffModulus(Words(m), n, static_cast<BigWord>(carry), Words(r));
}

bool HasSse2() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (edx & bit_SSE2) != 0;
}

}  // namespace

const MontgomeryForm kSse2Montgomery = {
    .name = "SSE2",
    .isAvailable = HasSse2,
    .maxWords = kMaxWords,
    .workWords = WorkWords,
    .product = Sse2Product,
};
