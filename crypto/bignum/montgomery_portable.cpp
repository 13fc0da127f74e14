// The Montgomery product in plain C++: a whole product, then its reduction, on the widest words
// that the compiler multiplies.
#include <algorithm>

#include "crypto/bignum/montgomery_form.h"
#include "crypto/bignum/montgomery_schoolbook.h"

namespace {

void PortableProduct(const BigNum& a, const BigNum& b, const BigNum& m, BigWord constant, BigWord*,
                     BigNum& r) {
    std::fill_n(r.words, 2 * m.used, 0);
    if (FillsWideLimbs(a) && FillsWideLimbs(b) && FillsWideLimbs(m)) {
        Schoolbook_MontgomeryProduct<WideLimb, Limbs_MulAdd<WideLimb>>(a, b, m, constant, r);
    } else {
        Schoolbook_MontgomeryProduct<BigWord, Limbs_MulAdd<BigWord>>(a, b, m, constant, r);
    }
}

bool RunsEverywhere() {
    return true;
}

uint32_t NoWork(uint32_t) {
    return 0;
}

}  // namespace

const MontgomeryForm kPortableMontgomery = {
    .name = "portable",
    .isAvailable = RunsEverywhere,
    .maxWords = UINT32_MAX,
    .workWords = NoWork,
    .product = PortableProduct,
};
