// The Montgomery product on 64-bit limbs with MULX, for 64-bit x86 processors.
//
// The halves of RSA-1024 and RSA-2048 go by columns: each column of the product and of its
// reduction is summed in three registers, and the loops unroll whole for these two lengths, so
// that no limb of the product goes to memory and back. Other lengths keep the portable form's
// schedule by rows, with ADCX and ADOX. A row adds factor*a into r with two carry chains that run
// side by side: ADCX adds the high half of the product before into the low half of this one, on
// the carry flag, and ADOX adds the word of r, on the overflow flag. MULX sets no flags, so
// neither chain waits for a multiplication's carry, as one ADC chain would.
#include <cpuid.h>
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "crypto/bignum/montgomery_form.h"
#include "crypto/bignum/montgomery_schoolbook.h"

namespace {

#if defined(__x86_64__)

// Limbs_MulAdd for 64-bit limbs. Four limbs a turn, then one a turn; only LEA and JRCXZ move and
// test the counters, since they leave both flags as they are. It is inline, so that a row costs no
// call.
[[gnu::always_inline]] inline uint64_t MulxMulAdd(uint64_t factor, const Limbs<uint64_t> a,
                                                  size_t count, Limbs<uint64_t> r) {
    const BigWord* from = a.Words();
    BigWord* to = r.Words();
    const size_t quads = count / 4;
    const size_t singles = count % 4;
    uint64_t carry = 0, low = 0, high = 0;
    asm("xor %k[carry], %k[carry]\n\t"  // carry = 0, and both flags clear
        "mov %[quads], %%rcx\n"
        "1:\n\t"
        "jrcxz 2f\n\t"
        "mulx (%[from]), %[low], %[high]\n\t"
        "adcx %[carry], %[low]\n\t"
        "adox (%[to]), %[low]\n\t"
        "mov %[low], (%[to])\n\t"
        "mulx 8(%[from]), %[low], %[carry]\n\t"
        "adcx %[high], %[low]\n\t"
        "adox 8(%[to]), %[low]\n\t"
        "mov %[low], 8(%[to])\n\t"
        "mulx 16(%[from]), %[low], %[high]\n\t"
        "adcx %[carry], %[low]\n\t"
        "adox 16(%[to]), %[low]\n\t"
        "mov %[low], 16(%[to])\n\t"
        "mulx 24(%[from]), %[low], %[carry]\n\t"
        "adcx %[high], %[low]\n\t"
        "adox 24(%[to]), %[low]\n\t"
        "mov %[low], 24(%[to])\n\t"
        "lea 32(%[from]), %[from]\n\t"
        "lea 32(%[to]), %[to]\n\t"
        "lea -1(%%rcx), %%rcx\n\t"
        "jmp 1b\n"
        "2:\n\t"
        "mov %[singles], %%rcx\n"
        "3:\n\t"
        "jrcxz 4f\n\t"
        "mulx (%[from]), %[low], %[high]\n\t"
        "adcx %[carry], %[low]\n\t"
        "adox (%[to]), %[low]\n\t"
        "mov %[low], (%[to])\n\t"
        "mov %[high], %[carry]\n\t"
        "lea 8(%[from]), %[from]\n\t"
        "lea 8(%[to]), %[to]\n\t"
        "lea -1(%%rcx), %%rcx\n\t"
        "jmp 3b\n"
        "4:\n\t"
        "mov $0, %k[low]\n\t"  // the row's value fits in count + 1 limbs, so these carry no further
        "adcx %[low], %[carry]\n\t"
        "adox %[low], %[carry]\n\t"
        : [carry] "=&r"(carry), [low] "=&r"(low), [high] "=&r"(high), [from] "+&r"(from),
          [to] "+&r"(to)
        : [quads] "r"(quads), [singles] "r"(singles), "d"(factor)
        : "rcx", "cc", "memory");
    return carry;
}

// Three limbs that hold the sum of one column's products.
struct Column {
    uint64_t low = 0, middle = 0, high = 0;
};

// column += x*y. The flags go no further than this, so each product's additions start their own
// chain, and only the limbs of the column tie one product to the next.
[[gnu::always_inline]] inline void MulAddToColumn(uint64_t x, uint64_t y, Column& column) {
    uint64_t low = 0, high = 0;
    asm("mulx %[y], %[low], %[high]\n\t"
        "add %[low], %[c0]\n\t"
        "adc %[high], %[c1]\n\t"
        "adc $0, %[c2]"
        : [c0] "+r"(column.low), [c1] "+r"(column.middle), [c2] "+r"(column.high), [low] "=&r"(low),
          [high] "=&r"(high)
        : "d"(x), [y] "rm"(y)
        : "cc");
}

// column += other, or column *= 2 where they are one.
[[gnu::always_inline]] inline void AddColumn(const Column& other, Column& column) {
    asm("add %[o0], %[c0]\n\t"
        "adc %[o1], %[c1]\n\t"
        "adc %[o2], %[c2]"
        : [c0] "+r"(column.low), [c1] "+r"(column.middle), [c2] "+r"(column.high)
        : [o0] "r"(other.low), [o1] "r"(other.middle), [o2] "r"(other.high)
        : "cc");
}

// Limb i of a number's words.
[[gnu::always_inline]] inline uint64_t LimbAt(const BigWord* words, size_t i) {
    uint64_t limb = 0;
    std::memcpy(&limb, words + i * kWordsPerLimb<uint64_t>, sizeof limb);
    return limb;
}

// Adds column k of a*b, or of a*a where b is a: a square takes each product of two different limbs
// once and doubles their sum.
template <size_t N, bool kIsSquare>
[[gnu::always_inline]] inline void AddProducts(const BigWord* a, const BigWord* b, size_t k,
                                               size_t first, Column& column) {
    if constexpr (kIsSquare) {
        Column cross;
#pragma GCC unroll 32
        for (size_t i = first; i < k - i; ++i) {
            MulAddToColumn(LimbAt(a, i), LimbAt(a, k - i), cross);
        }
        AddColumn(cross, cross);
        if (k % 2 == 0) MulAddToColumn(LimbAt(a, k / 2), LimbAt(a, k / 2), cross);
        AddColumn(cross, column);
    } else {
        const size_t end = k < N ? k + 1 : N;
#pragma GCC unroll 32
        for (size_t i = first; i < end; ++i) MulAddToColumn(LimbAt(a, i), LimbAt(b, k - i), column);
    }
}

// The product and its reduction in one pass over the columns, for a modulus of N limbs. Column k
// sums the a[i]*b[k - i] and the u[j]*m[k - j]; below column N, u[k] is then chosen to clear it.
// The columns from N on are the result, below 2m: the limbs of `out` and the one it gives back.
// The sums stay in registers, and no limb of the product is stored and read again as the rows of
// the schoolbook form do; the loops unroll whole for the lengths of RSA's halves.
template <size_t N, bool kIsSquare>
uint64_t ColumnProduct(const BigWord* a, const BigWord* b, const BigWord* m, uint64_t constant,
                       uint64_t (&out)[N]) {
    uint64_t u[N];
    Column column;
#pragma GCC unroll 64
    for (size_t k = 0; k < 2 * N - 1; ++k) {
        const size_t first = k < N ? 0 : k - N + 1;  // the lowest index whose partner is below N
        AddProducts<N, kIsSquare>(a, b, k, first, column);
        const size_t end = k < N ? k : N;
#pragma GCC unroll 32
        for (size_t j = first; j < end; ++j) MulAddToColumn(u[j], LimbAt(m, k - j), column);
        if (k < N) {
            u[k] = column.low * constant;
            MulAddToColumn(u[k], LimbAt(m, 0), column);
        } else {
            out[k - N] = column.low;
        }
        column = {column.middle, column.high, 0};
    }
    out[N - 1] = column.low;
    return column.middle;
}

// The words of x, or a copy of them that zeros fill up to the modulus's length.
template <size_t N>
const BigWord* FullLength(const BigNum& x, BigWord (&padded)[2 * N]) {
    if (x.used == 2 * N) return x.words;
    std::fill_n(padded, 2 * N, 0);
    std::copy_n(x.words, x.used, padded);
    return padded;
}

// Stores the result, `high` with `overflow` above it, less m where it is not below m. Whether m is
// taken off tells of the key, so a mask, not a branch, picks the value. Each limb is loaded and
// stored on its own, as the products load them: a load that spans two stores waits for both.
template <size_t N>
void StoreReduced(const uint64_t (&high)[N], uint64_t overflow, const BigWord* m, BigWord* r) {
    uint64_t difference[N];
    unsigned char borrow = 0;
#pragma GCC unroll 32
    for (size_t i = 0; i < N; ++i) {
        unsigned long long limb = 0;
        borrow = _subborrow_u64(borrow, high[i], LimbAt(m, i), &limb);
        difference[i] = limb;
    }
    uint64_t keepHigh = overflow - borrow;
    asm("" : "+r"(keepHigh));
#pragma GCC unroll 32
    for (size_t i = 0; i < N; ++i) {
        uint64_t limb = (high[i] & keepHigh) | (difference[i] & ~keepHigh);
        asm("" : "+r"(limb));  // one limb at a time, not in vector registers
        std::memcpy(r + i * kWordsPerLimb<uint64_t>, &limb, sizeof limb);
    }
}

template <size_t N>
void ProductByColumns(const BigNum& a, const BigNum& b, const BigNum& m, BigWord constant,
                      BigNum& r) {
    BigWord aPadded[2 * N], bPadded[2 * N];
    const BigWord* x = FullLength<N>(a, aPadded);
    const uint64_t limbConstant = RefineConstant<uint64_t>(constant, LimbAt(m.words, 0));
    uint64_t high[N];
    const uint64_t overflow = &a == &b ? ColumnProduct<N, true>(x, x, m.words, limbConstant, high)
                                       : ColumnProduct<N, false>(x, FullLength<N>(b, bPadded),
                                                                 m.words, limbConstant, high);
    StoreReduced(high, overflow, m.words, r.words);
}

void MulxProduct(const BigNum& a, const BigNum& b, const BigNum& m, BigWord constant, BigWord* work,
                 BigNum& r) {
    constexpr uint32_t kWords = kWordsPerLimb<uint64_t>;
    switch (m.used) {
        case 8 * kWords: return ProductByColumns<8>(a, b, m, constant, r);
        case 16 * kWords: return ProductByColumns<16>(a, b, m, constant, r);
    }
    if (!FillsWideLimbs(a) || !FillsWideLimbs(b) || !FillsWideLimbs(m)) {
        kPortableMontgomery.product(a, b, m, constant, work, r);
        return;
    }
    std::fill_n(r.words, 2 * m.used, 0);
    Schoolbook_MontgomeryProduct<uint64_t, MulxMulAdd>(a, b, m, constant, r);
}

bool HasMulx() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    constexpr unsigned kNeeded = bit_BMI2 | bit_ADX;
    return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & kNeeded) == kNeeded;
}

#else

// A 32-bit processor has these instructions on 32-bit registers only, where the vector forms do
// better.
void MulxProduct(const BigNum&, const BigNum&, const BigNum&, BigWord, BigWord*, BigNum&) {}

bool HasMulx() {
    return false;
}

#endif

uint32_t NoWork(uint32_t) {
    return 0;
}

}  // namespace

const MontgomeryForm kMulxMontgomery = {
    .name = "MULX",
    .isAvailable = HasMulx,
    .maxWords = UINT32_MAX,
    .workWords = NoWork,
    .product = MulxProduct,
};
