// The Montgomery product with AVX2, whose multiplier forms four products of 32-bit words at once.
//
// It works as the SSE2 form does, on groups of four lanes instead of pairs: row i adds a[i]*b and
// u*m into columns that keep the sum of their products modulo 2^64 and the sum of their high
// halves, and the carries run once at the end. A row starts in the group of columns that holds
// column i, so b and m come in four copies, shifted by none to three lanes.
//
// For the short operands of RSA's halves, what lies around the rows costs as much as the rows: so
// the value of a row's lowest column, and with it u, is found in vector registers from what the
// columns held a row earlier, and the columns' carries run along the words in one chain.
#include <cpuid.h>
#include <immintrin.h>

#include <algorithm>
#include <utility>

#include "crypto/bignum/montgomery_form.h"

namespace {

constexpr uint32_t kMaxWords = 64;  // a modulus of 2048 bits
constexpr uint32_t kGroupLanes = 4;
constexpr uintptr_t kGroupAlignment = 32;
constexpr uint32_t kGroupWords = sizeof(__m256i) / sizeof(BigWord);

// A group of b's words and the same group of m's, side by side, so that a row walks one array.
struct OperandGroup {
    __m256i b, m;
};

constexpr uint32_t kOperandGroupWords = sizeof(OperandGroup) / sizeof(BigWord);

// Groups enough for n words shifted by up to three lanes.
uint32_t OperandGroups(uint32_t n) {
    return (n + 2 * kGroupLanes - 2) / kGroupLanes;
}

// The columns of the product, and room for the rows' last groups to run past them.
uint32_t ColumnGroups(uint32_t n) {
    return (2 * n + 2 * kGroupLanes - 1) / kGroupLanes;
}

// The copies of b and m, by shift; the columns, as the sums of their products modulo 2^64 and the
// sums of the products' high halves, which a group of zeros precedes; the columns' values at the
// end; and the words of m that the copies of m were made from, so that a run of products with one
// modulus lays it out once.
struct Workspace {
    OperandGroup* copies[kGroupLanes];
    __m256i* sums;
    __m256i* highs;
    uint64_t* values;
    BigWord* modulus;  // its first word counts the words that follow, 0 before the first product
};

uint32_t WorkWords(uint32_t n) {
    const uint32_t columnGroups = 3 * ColumnGroups(n) + 1;
    return kGroupLanes * OperandGroups(n) * kOperandGroupWords + columnGroups * kGroupWords +
           (n + 1) + static_cast<uint32_t>(kGroupAlignment / sizeof(BigWord));
}

Workspace Lay(BigWord* words, uint32_t n) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(words);
    auto* operands =
        reinterpret_cast<OperandGroup*>((start + kGroupAlignment - 1) & ~(kGroupAlignment - 1));
    Workspace work;
    for (OperandGroup*& copy : work.copies) {
        copy = std::exchange(operands, operands + OperandGroups(n));
    }
    auto* columns = reinterpret_cast<__m256i*>(operands);
    work.sums = std::exchange(columns, columns + ColumnGroups(n));
    work.highs = std::exchange(columns, columns + ColumnGroups(n) + 1) + 1;
    work.values = reinterpret_cast<uint64_t*>(std::exchange(columns, columns + ColumnGroups(n)));
    work.modulus = reinterpret_cast<BigWord*>(columns);
    return work;
}

[[gnu::always_inline]] inline BigWord WordOf(const BigNum& x, uint32_t index) {
    return index < x.used ? x.words[index] : 0;
}

// A zero that the compiler does not see as one, so that it keeps the few stores of it here rather
// than calling the C library's memset for them.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i OpaqueZero() {
    __m256i zero = _mm256_setzero_si256();
    asm("" : "+x"(zero));
    return zero;
}

// Selects those of the four words from `first` on that lie below `count`.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i WordsBelow(uint32_t first,
                                                                      uint32_t count) {
    return _mm_cmpgt_epi32(_mm_set1_epi32(static_cast<int>(count - first)),
                           _mm_set_epi32(3, 2, 1, 0));
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m128i LoadWords(const BigWord* words,
                                                                     __m128i selected) {
    return _mm_maskload_epi32(reinterpret_cast<const int*>(words), selected);
}

// Stores the four words from `first` on that lie below `count`. A masked store takes many steps on
// some processors, so a whole group of words is stored as it is.
[[gnu::target("avx2"), gnu::always_inline]] inline void StoreWords(__m128i words, uint32_t first,
                                                                   uint32_t count, BigWord* to) {
    if (first + kGroupLanes <= count) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), words);
    } else {
        _mm_maskstore_epi32(reinterpret_cast<int*>(to), WordsBelow(first, count), words);
    }
}

// Words `first` to `first` + 3 of x, zero from its `count`th on.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i LoadWords(const BigNum& x,
                                                                     uint32_t first,
                                                                     uint32_t count) {
    if (first >= count) return _mm_setzero_si128();
    return LoadWords(x.words + first, WordsBelow(first, count));
}

// Lays out the words of x in the lanes of the four copies, as their b or their m. A copy shifted
// by s lanes takes the top s words of the group below and the low words of its own.
[[gnu::target("avx2")]] void Spread(const BigNum& x, __m256i OperandGroup::*half, uint32_t n,
                                    const Workspace& work) {
    const uint32_t count = std::min(x.used, n);
    __m128i below = _mm_setzero_si128();
    for (uint32_t g = 0; g < OperandGroups(n); ++g) {
        const __m128i words = LoadWords(x, g * kGroupLanes, count);
        work.copies[0][g].*half = _mm256_cvtepu32_epi64(words);
        work.copies[1][g].*half = _mm256_cvtepu32_epi64(_mm_alignr_epi8(words, below, 12));
        work.copies[2][g].*half = _mm256_cvtepu32_epi64(_mm_alignr_epi8(words, below, 8));
        work.copies[3][g].*half = _mm256_cvtepu32_epi64(_mm_alignr_epi8(words, below, 4));
        below = words;
    }
}

// Whether m is the modulus whose copies the work area holds.
[[gnu::target("avx2")]] bool HoldsModulus(const Workspace& work, const BigNum& m) {
    if (work.modulus[0] != m.used) return false;
    __m128i differs = _mm_setzero_si128();
    for (uint32_t k = 0; k < m.used; k += kGroupLanes) {
        const __m128i selected = WordsBelow(k, m.used);
        differs = _mm_or_si128(differs, _mm_xor_si128(LoadWords(m.words + k, selected),
                                                      LoadWords(work.modulus + 1 + k, selected)));
    }
    return _mm_testz_si128(differs, differs) != 0;
}

// Adds a*b and u*m, both broadcast, into `count` groups of columns.
[[gnu::target("avx2"), gnu::always_inline]] inline void AddRow(__m256i a, __m256i u,
                                                               const OperandGroup* operands,
                                                               uint32_t count, __m256i* sums,
                                                               __m256i* highs) {
    for (uint32_t g = 0; g < count; ++g) {
        const __m256i ab = _mm256_mul_epu32(operands[g].b, a);
        const __m256i um = _mm256_mul_epu32(operands[g].m, u);
        const __m256i high = _mm256_add_epi64(_mm256_srli_epi64(ab, kBigWordBits),
                                              _mm256_srli_epi64(um, kBigWordBits));
        sums[g] = _mm256_add_epi64(sums[g], _mm256_add_epi64(ab, um));
        highs[g] = _mm256_add_epi64(highs[g], high);
    }
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m128i LoadLane(const __m256i* groups,
                                                                    int32_t index) {
    return _mm_loadl_epi64(
        reinterpret_cast<const __m128i*>(reinterpret_cast<const uint64_t*>(groups) + index));
}

// A column's exact value without what the column below carries into it, in the low lane. The sum
// of the low halves is far below 2^64, so it is what the sum of the products leaves when the high
// halves are taken off; the high halves of the column below count here as they are.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i ColumnValue(const Workspace& work,
                                                                       uint32_t column) {
    const __m128i lows = _mm_sub_epi64(LoadLane(work.sums, column),
                                       _mm_slli_epi64(LoadLane(work.highs, column), kBigWordBits));
    return _mm_add_epi64(lows, LoadLane(work.highs, static_cast<int32_t>(column) - 1));
}

// Two words, each in the low half of a 64-bit lane.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i Pair(BigWord first, BigWord second) {
    return _mm_set_epi32(0, static_cast<int>(second), 0, static_cast<int>(first));
}

// The two carry chains of the end run in one instruction a word each: LEA and DEC move the
// pointers and the count without touching the carry flag.

// out[k] = pairs[2k] + pairs[2k + 1] + the carry, for `count` k; gives the carry out.
inline BigWord AddHalves(const BigWord* pairs, uint32_t count, BigWord* out) {
    if (count == 0) return 0;
    BigWord word = 0;
    unsigned char carry = 0;
    asm("clc\n"
        "1:\n\t"
        "mov (%[pairs]), %[word]\n\t"
        "adc 4(%[pairs]), %[word]\n\t"
        "mov %[word], (%[out])\n\t"
        "lea 8(%[pairs]), %[pairs]\n\t"
        "lea 4(%[out]), %[out]\n\t"
        "dec %[count]\n\t"
        "jnz 1b\n\t"
        "setc %[carry]"
        : [pairs] "+r"(pairs), [out] "+r"(out), [count] "+r"(count), [word] "=&r"(word),
          [carry] "=q"(carry)
        :
        : "cc", "memory");
    return carry;
}

// r = x - y over `count` words, 1 or more; gives the borrow, 0 or 1.
inline BigWord SubtractWords(const BigWord* x, const BigWord* y, uint32_t count, BigWord* r) {
    BigWord word = 0;
    unsigned char borrow = 0;
    asm("clc\n"
        "1:\n\t"
        "mov (%[x]), %[word]\n\t"
        "sbb (%[y]), %[word]\n\t"
        "mov %[word], (%[r])\n\t"
        "lea 4(%[x]), %[x]\n\t"
        "lea 4(%[y]), %[y]\n\t"
        "lea 4(%[r]), %[r]\n\t"
        "dec %[count]\n\t"
        "jnz 1b\n\t"
        "setc %[borrow]"
        : [x] "+r"(x), [y] "+r"(y), [r] "+r"(r), [count] "+r"(count), [word] "=&r"(word),
          [borrow] "=q"(borrow)
        :
        : "cc", "memory");
    return borrow;
}

// Puts columns n to 2n - 1, with the carry into column n, into the high n words of r, and takes m
// off when the result is not below it. Whether m has to be taken off tells of the key, so both
// values are computed and a mask, not a branch, picks one.
[[gnu::target("avx2")]] void Finish(const Workspace& work, uint64_t carry, const BigNum& m,
                                    BigNum& r) {
    const uint32_t n = m.used;
    for (uint32_t g = n / kGroupLanes; g <= (2 * n - 1) / kGroupLanes; ++g) {
        const __m256i* below =
            reinterpret_cast<const __m256i*>(reinterpret_cast<const uint64_t*>(work.highs + g) - 1);
        const __m256i lows =
            _mm256_sub_epi64(work.sums[g], _mm256_slli_epi64(work.highs[g], kBigWordBits));
        _mm256_store_si256(reinterpret_cast<__m256i*>(work.values) + g,
                           _mm256_add_epi64(lows, _mm256_loadu_si256(below)));
    }

    // Each column's value is a word and a high part that belongs a word up.
    const BigWord* halves = reinterpret_cast<const BigWord*>(work.values);
    BigWord* high = r.words + n;
    work.values[n] += carry;
    high[0] = halves[2 * n];
    const BigWord overflow = halves[4 * n - 1] + AddHalves(halves + 2 * n + 1, n - 1, high + 1);
    const __m128i keepHigh =
        _mm_set1_epi32(static_cast<int>(overflow - SubtractWords(high, m.words, n, r.words)));
    for (uint32_t k = 0; k < n; k += kGroupLanes) {
        const __m128i selected = WordsBelow(k, n);
        const __m128i difference = LoadWords(r.words + k, selected);
        const __m128i kept = _mm_blendv_epi8(difference, LoadWords(high + k, selected), keepHigh);
        StoreWords(kept, k, n, r.words + k);
    }
}

// Row i needs u, which clears column i, and so that column's value. The rows before have added to
// it in the columns, but the one just before is still at work there: waiting for it would chain
// every row to the last. So the value is read before that row starts, and what the row adds to
// the column is added here, from the two lowest words of b and of m.
[[gnu::target("avx2")]] void Avx2Product(const BigNum& a, const BigNum& b, const BigNum& m,
                                         BigWord constant, BigWord* words, BigNum& r) {
    const uint32_t n = m.used;
    const Workspace work = Lay(words, n);
    Spread(b, &OperandGroup::b, n, work);
    if (!HoldsModulus(work, m)) {
        Spread(m, &OperandGroup::m, n, work);
        work.modulus[0] = n;
        std::copy_n(m.words, n, work.modulus + 1);
    }
    const __m256i zero = OpaqueZero();
    for (uint32_t g = 0; g < ColumnGroups(n); ++g) work.sums[g] = work.highs[g] = zero;
    work.highs[-1] = zero;

    const __m128i lowHalves = Pair(~BigWord{0}, ~BigWord{0});
    const __m128i modulusEdge = Pair(m.words[0], WordOf(m, 1));
    const __m128i productEdge = Pair(WordOf(b, 0), WordOf(b, 1));
    const __m128i factor = _mm_cvtsi32_si128(static_cast<int>(constant));
    __m128i carry = _mm_setzero_si128();  // into column i from below
    __m128i ahead = carry;                // column i from the rows before the last
    __m128i fromLast = carry;             // what the last row adds to column i
    for (uint32_t i = 0; i < n; ++i) {
        const __m128i ai = _mm_set1_epi32(static_cast<int>(WordOf(a, i)));
        const __m128i products = _mm_mul_epu32(ai, productEdge);  // the row's at columns i, i + 1
        const __m128i before =
            _mm_add_epi64(_mm_add_epi64(ahead, fromLast),
                          _mm_add_epi64(carry, _mm_and_si128(products, lowHalves)));
        const __m128i u = _mm_shuffle_epi32(_mm_mullo_epi32(before, factor), 0);
        const __m128i clearing = _mm_mul_epu32(u, modulusEdge);
        // The row adds the low words of its own product and of u*m to column i, which clears it.
        carry =
            _mm_srli_epi64(_mm_add_epi64(before, _mm_and_si128(clearing, lowHalves)), kBigWordBits);
        const __m128i highs = _mm_add_epi64(_mm_srli_epi64(products, kBigWordBits),
                                            _mm_srli_epi64(clearing, kBigWordBits));
        const __m128i lows =
            _mm_add_epi64(_mm_and_si128(products, lowHalves), _mm_and_si128(clearing, lowHalves));
        fromLast = _mm_add_epi64(highs, _mm_unpackhi_epi64(lows, lows));
        ahead = ColumnValue(work, i + 1);

        const uint32_t shift = i % kGroupLanes;
        const uint32_t start = i / kGroupLanes;
        AddRow(_mm256_broadcastd_epi32(ai), _mm256_broadcastd_epi32(u), work.copies[shift],
               (n + shift + kGroupLanes - 1) / kGroupLanes, work.sums + start, work.highs + start);
    }

    // The result, below 2m, goes above the n words where the form leaves its product.
    uint64_t carryOut = 0;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&carryOut), carry);
    Finish(work, carryOut, m, r);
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
