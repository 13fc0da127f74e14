// The Montgomery product on 64-bit limbs with MULX, ADCX and ADOX, for 64-bit x86 processors.
//
// It keeps the portable form's schedule. A row adds factor*a into r with two carry chains that run
// side by side: ADCX adds the high half of the product before into the low half of this one, on
// the carry flag, and ADOX adds the word of r, on the overflow flag. MULX sets no flags, so
// neither chain waits for a multiplication's carry, as one ADC chain would.
#include <cpuid.h>

#include <algorithm>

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

void MulxProduct(const BigNum& a, const BigNum& b, const BigNum& m, BigWord constant, BigWord* work,
                 BigNum& r) {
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
