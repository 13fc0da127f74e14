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
    uint64_t *sums, *highs;                 // each ColumnLanes(n), one lane per column
};

constexpr uint32_t kOperandCopies = 4;
constexpr uint32_t kColumnSums = 2;
constexpr uint32_t kLaneWords = sizeof(uint64_t) / sizeof(BigWord);

// Enough for a shifted copy of 2a, which has a word more than a, in a whole number of pairs.
uint32_t OperandLanes(uint32_t n) {
    return (n + 3) & ~1u;
}

// The columns of the product, and room for the rows' last pairs to run past them.
uint32_t ColumnLanes(uint32_t n) {
    return 2 * n + 4;
}

uint32_t WorkWords(uint32_t n) {
    const uint32_t lanes = kOperandCopies * OperandLanes(n) + kColumnSums * ColumnLanes(n);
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
            .sums = take(ColumnLanes(n)),
            .highs = take(ColumnLanes(n))};
}

BigWord WordOf(const BigNum& x, uint32_t index) {
    return index < x.used ? x.words[index] : 0;
}

// Lays out the words of x, or those of 2x, which may have one word more, in the lanes of an
// operand and of its shifted copy.
void Spread(const BigNum& x, bool isDoubled, uint32_t n, uint64_t* lanes, uint64_t* shifted) {
    const uint32_t count = OperandLanes(n);
    const uint32_t used = std::min(x.used, n);
    BigWord below = 0;
    for (uint32_t k = 0; k < used; ++k) {
        const BigWord word = x.words[k];
        lanes[k] = isDoubled ? BigWord{word << 1 | below >> (kBigWordBits - 1)} : word;
        below = word;
    }
    lanes[used] = isDoubled ? below >> (kBigWordBits - 1) : 0;
    std::fill(lanes + used + 1, lanes + count, 0);
    shifted[0] = 0;
    std::copy_n(lanes, count - 1, shifted + 1);
}

// Adds a pair of products of b and one of m to a pair of columns: both to the columns' sums modulo
// 2^64, and their high halves to the columns' sums of high halves.
[[gnu::target("sse2"), gnu::always_inline]] inline void Accumulate(__m128i ab, __m128i um,
                                                                   __m128i& sums, __m128i& highs) {
    const __m128i high =
        _mm_add_epi64(_mm_srli_epi64(ab, kBigWordBits), _mm_srli_epi64(um, kBigWordBits));
    sums = _mm_add_epi64(sums, _mm_add_epi64(ab, um));
    highs = _mm_add_epi64(highs, high);
}

// Adds a*b and u*m into `pairs` pairs of columns.
[[gnu::target("sse2"), gnu::always_inline]] inline void AddRow(BigWord a, const uint64_t* b,
                                                               BigWord u, const uint64_t* m,
                                                               uint32_t pairs, uint64_t* sums,
                                                               uint64_t* highs) {
    const __m128i aa = _mm_set1_epi32(static_cast<int>(a));
    const __m128i uu = _mm_set1_epi32(static_cast<int>(u));
    const auto* bPairs = reinterpret_cast<const __m128i*>(b);
    const auto* mPairs = reinterpret_cast<const __m128i*>(m);
    auto* sumPairs = reinterpret_cast<__m128i*>(sums);
    auto* highPairs = reinterpret_cast<__m128i*>(highs);
#pragma GCC unroll 2
    for (uint32_t p = 0; p < pairs; ++p) {
        Accumulate(_mm_mul_epu32(bPairs[p], aa), _mm_mul_epu32(mPairs[p], uu), sumPairs[p],
                   highPairs[p]);
    }
}

// Adds a*(first, second) and u*m into one pair of columns.
[[gnu::target("sse2"), gnu::always_inline]] inline void AddPair(BigWord a, BigWord first,
                                                                BigWord second, BigWord u,
                                                                const uint64_t* m, uint64_t* sums,
                                                                uint64_t* highs) {
    const __m128i b = _mm_set_epi32(0, static_cast<int>(second), 0, static_cast<int>(first));
    const __m128i ab = _mm_mul_epu32(b, _mm_set1_epi32(static_cast<int>(a)));
    const __m128i um =
        _mm_mul_epu32(*reinterpret_cast<const __m128i*>(m), _mm_set1_epi32(static_cast<int>(u)));
    Accumulate(ab, um, *reinterpret_cast<__m128i*>(sums), *reinterpret_cast<__m128i*>(highs));
}

// Adds u*m alone.
[[gnu::target("sse2"), gnu::always_inline]] inline void AddMultiple(BigWord u, const uint64_t* m,
                                                                    uint32_t pairs, uint64_t* sums,
                                                                    uint64_t* highs) {
    const __m128i uu = _mm_set1_epi32(static_cast<int>(u));
    const auto* mPairs = reinterpret_cast<const __m128i*>(m);
    auto* sumPairs = reinterpret_cast<__m128i*>(sums);
    auto* highPairs = reinterpret_cast<__m128i*>(highs);
#pragma GCC unroll 2
    for (uint32_t p = 0; p < pairs; ++p) {
        const __m128i um = _mm_mul_epu32(mPairs[p], uu);
        sumPairs[p] = _mm_add_epi64(sumPairs[p], um);
        highPairs[p] = _mm_add_epi64(highPairs[p], _mm_srli_epi64(um, kBigWordBits));
    }
}

// A column's exact value without what the column below carries into it. The sum of the low halves
// is far below 2^64, so it is what the sum of the products leaves when the high halves are taken
// off; the high halves of the column below count here as they are.
uint64_t ColumnValue(const Workspace& work, uint32_t column) {
    const uint64_t lows = work.sums[column] - (work.highs[column] << kBigWordBits);
    return lows + (column > 0 ? work.highs[column - 1] : 0);
}

// The row of a square adds each product of two different words once, as a word times the words of
// 2a above it: a[i] times itself at column 2i, times the next word doubled without the bit that
// a[i] carries into it at column 2i + 1, and times the words of 2a from i + 2 on above that. So
// below column 2i it adds u*m alone.
[[gnu::target("sse2"), gnu::always_inline]] inline void AddSquareRow(const Workspace& work,
                                                                     const BigNum& a, uint32_t i,
                                                                     BigWord u, uint32_t pairs) {
    const uint32_t start = i & ~1u;           // the column where the row's pairs start
    const uint32_t diagonal = i - start / 2;  // the pair, counted from there, that holds column 2i
    const bool isShifted = start != i;
    const uint64_t* twice = isShifted ? work.bShifted : work.b;
    const uint64_t* m = isShifted ? work.mShifted : work.m;
    uint64_t* sums = work.sums + start;
    uint64_t* highs = work.highs + start;
    const BigWord ai = WordOf(a, i);
    const uint32_t at = 2 * diagonal;  // the first lane of that pair
    AddMultiple(u, m, diagonal, sums, highs);
    AddPair(ai, ai, BigWord{WordOf(a, i + 1) << 1}, u, m + at, sums + at, highs + at);
    AddRow(ai, twice + at + 2, u, m + at + 2, pairs - diagonal - 1, sums + at + 2, highs + at + 2);
}

[[gnu::target("sse2")]] void Sse2Product(const BigNum& a, const BigNum& b, const BigNum& m,
                                         BigWord constant, BigWord* words, BigNum& r) {
    const uint32_t n = m.used;
    const bool isSquare = &a == &b;
    const Workspace work = Lay(words, n);
    Spread(b, isSquare, n, work.b, work.bShifted);
    Spread(m, false, n, work.m, work.mShifted);
    std::fill_n(work.sums, ColumnLanes(n), 0);
    std::fill_n(work.highs, ColumnLanes(n), 0);

    // A row of a product from an even column covers n columns; one from an odd column starts a
    // column lower. A row of a square also covers column i + n.
    const uint32_t evenPairs = (n + 1) / 2;
    const uint32_t oddPairs = n / 2 + 1;
    const uint32_t squarePairs = OperandLanes(n) / 2;
    uint64_t carry = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const BigWord ai = WordOf(a, i);
        const BigWord own = isSquare ? (i == 0 ? ai * ai : 0) : ai * WordOf(b, 0);  // at column i
        const uint64_t before = ColumnValue(work, i) + carry;
        const BigWord u = (static_cast<BigWord>(before) + own) * constant;
        const uint32_t start = i & ~1u;
        if (isSquare) {
            AddSquareRow(work, a, i, u, squarePairs);
        } else if (start == i) {
            AddRow(ai, work.b, u, work.m, evenPairs, work.sums + start, work.highs + start);
        } else {
            AddRow(ai, work.bShifted, u, work.mShifted, oddPairs, work.sums + start,
                   work.highs + start);
        }
        // The row adds the low words of its own product and of u*m to column i, which clears it.
        carry = (before + own + BigWord{u * m.words[0]}) >> kBigWordBits;
    }

    // The result, below 2m, goes above the n words where the form leaves its product.
    Limbs_FinishColumns([&](uint32_t k) { return ColumnValue(work, k); }, carry, m, r);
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
