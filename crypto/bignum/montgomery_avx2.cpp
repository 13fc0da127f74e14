// The Montgomery product with AVX2, whose multiplier forms four products of 32-bit words at once.
//
// It works as the SSE2 form does, on groups of four lanes instead of pairs: row i adds a[i]*b and
// u*m into columns that keep the sum of their products modulo 2^64 and the sum of their high
// halves, and the carries run once at the end. A row starts in the group of columns that holds
// column i, so b and m come in four copies, shifted by none to three lanes.
#include <cpuid.h>
#include <immintrin.h>

#include <algorithm>
#include <utility>

#include "crypto/bignum/limbs.h"
#include "crypto/bignum/montgomery_form.h"

namespace {

constexpr uint32_t kMaxWords = 64;  // a modulus of 2048 bits
constexpr uint32_t kGroupLanes = 4;
constexpr uintptr_t kGroupAlignment = 32;
constexpr uint32_t kLaneWords = sizeof(uint64_t) / sizeof(BigWord);
constexpr uint32_t kGroupWords = kGroupLanes * kLaneWords;

// Groups enough for n words shifted by up to three lanes.
uint32_t OperandGroups(uint32_t n) {
    return (n + 2 * kGroupLanes - 2) / kGroupLanes;
}

// The columns of the product, and room for the rows' last groups to run past them.
uint32_t ColumnGroups(uint32_t n) {
    return (2 * n + 2 * kGroupLanes - 1) / kGroupLanes;
}

// The copies of b and of m, by shift; the columns; the words of m that the copies of m were made
// from, so that a run of products with one modulus lays it out once; and a zero-padded copy of the
// words being laid out.
struct Workspace {
    __m256i* b[kGroupLanes];
    __m256i* m[kGroupLanes];
    __m256i* sums;
    __m256i* highs;
    BigWord* modulus;  // its first word counts the words that follow, 0 before the first product
    BigWord* padded;   // kGroupLanes zero words, the words, and zero words after them
};

uint32_t PaddedWords(uint32_t n) {
    return kGroupLanes + kGroupLanes * OperandGroups(n);
}

uint32_t WorkWords(uint32_t n) {
    const uint32_t groups = 2 * kGroupLanes * OperandGroups(n) + 2 * ColumnGroups(n);
    return kGroupWords * groups + (n + 1) + PaddedWords(n) +
           static_cast<uint32_t>(kGroupAlignment / sizeof(BigWord));
}

Workspace Lay(BigWord* words, uint32_t n) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(words);
    auto* groups =
        reinterpret_cast<__m256i*>((start + kGroupAlignment - 1) & ~(kGroupAlignment - 1));
    const auto take = [&](uint32_t count) { return std::exchange(groups, groups + count); };
    Workspace work;
    for (__m256i*& copy : work.b) copy = take(OperandGroups(n));
    for (__m256i*& copy : work.m) copy = take(OperandGroups(n));
    work.sums = take(ColumnGroups(n));
    work.highs = take(ColumnGroups(n));
    work.modulus = reinterpret_cast<BigWord*>(groups);
    work.padded = work.modulus + n + 1;
    return work;
}

BigWord WordOf(const BigNum& x, uint32_t index) {
    return index < x.used ? x.words[index] : 0;
}

// Lays out the words of x in the lanes of the four copies.
[[gnu::target("avx2")]] void Spread(const BigNum& x, uint32_t n, BigWord* padded,
                                    __m256i* const (&copies)[kGroupLanes]) {
    std::fill_n(padded, PaddedWords(n), 0);
    std::copy_n(x.words, std::min(x.used, n), padded + kGroupLanes);
    for (uint32_t shift = 0; shift < kGroupLanes; ++shift) {
        const BigWord* from = padded + kGroupLanes - shift;
        for (uint32_t g = 0; g < OperandGroups(n); ++g) {
            const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            copies[shift][g] = _mm256_cvtepu32_epi64(words);
            from += kGroupLanes;
        }
    }
}

// Adds a*b and u*m into `count` groups of columns.
[[gnu::target("avx2"), gnu::always_inline]] inline void AddRow(BigWord a, const __m256i* b,
                                                               BigWord u, const __m256i* m,
                                                               uint32_t count, __m256i* sums,
                                                               __m256i* highs) {
    const __m256i aa = _mm256_set1_epi32(static_cast<int>(a));
    const __m256i uu = _mm256_set1_epi32(static_cast<int>(u));
    for (uint32_t g = 0; g < count; ++g) {
        const __m256i ab = _mm256_mul_epu32(b[g], aa);
        const __m256i um = _mm256_mul_epu32(m[g], uu);
        const __m256i high = _mm256_add_epi64(_mm256_srli_epi64(ab, kBigWordBits),
                                              _mm256_srli_epi64(um, kBigWordBits));
        sums[g] = _mm256_add_epi64(sums[g], _mm256_add_epi64(ab, um));
        highs[g] = _mm256_add_epi64(highs[g], high);
    }
}

uint64_t& Lane(__m256i* groups, uint32_t index) {
    return reinterpret_cast<uint64_t*>(groups)[index];
}

// A column's exact value without what the column below carries into it, as in the SSE2 form.
uint64_t ColumnValue(const Workspace& work, uint32_t column) {
    const uint64_t lows = Lane(work.sums, column) - (Lane(work.highs, column) << kBigWordBits);
    return lows + (column > 0 ? Lane(work.highs, column - 1) : 0);
}

[[gnu::target("avx2")]] void Avx2Product(const BigNum& a, const BigNum& b, const BigNum& m,
                                         BigWord constant, BigWord* words, BigNum& r) {
    const uint32_t n = m.used;
    const Workspace work = Lay(words, n);
    Spread(b, n, work.padded, work.b);
    if (work.modulus[0] != n || !std::equal(m.words, m.words + n, work.modulus + 1)) {
        Spread(m, n, work.padded, work.m);
        work.modulus[0] = n;
        std::copy_n(m.words, n, work.modulus + 1);
    }
    std::fill_n(work.sums, ColumnGroups(n), _mm256_setzero_si256());
    std::fill_n(work.highs, ColumnGroups(n), _mm256_setzero_si256());

    uint64_t carry = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const BigWord ai = WordOf(a, i);
        const uint64_t before = ColumnValue(work, i) + carry;
        const BigWord own = ai * b.words[0];  // the low word of the row's product at column i
        const auto column = static_cast<BigWord>(before) + own;
        const uint32_t shift = i % kGroupLanes;
        const uint32_t start = i / kGroupLanes;
        AddRow(ai, work.b[shift], column * constant, work.m[shift],
               (n + shift + kGroupLanes - 1) / kGroupLanes, work.sums + start, work.highs + start);
        // The row adds the low words of its own product and of u*m to column i, which clears it.
        carry = (before + own + BigWord{column * constant * m.words[0]}) >> kBigWordBits;
    }

    // The result, below 2m, goes above the n words where the form leaves its product.
    Limbs_FinishColumns([&](uint32_t k) { return ColumnValue(work, k); }, carry, m, r);
}

// The processor has AVX2, and the system saves the vector registers' upper halves.
bool HasAvx2() {
    constexpr unsigned kOsSavesYmm = 6;  // the SSE and AVX states in XCR0
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || (ecx & bit_OSXSAVE) == 0) return false;
    unsigned low = 0, high = 0;
    asm("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & kOsSavesYmm) != kOsSavesYmm) return false;
    return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_AVX2) != 0;
}

}  // namespace

const MontgomeryForm kAvx2Montgomery = {
    .name = "AVX2",
    .isAvailable = HasAvx2,
    .maxWords = kMaxWords,
    .workWords = WorkWords,
    .product = Avx2Product,
};
