// Modular exponentiation in Montgomery form, by fixed windows of the exponent.
#include <algorithm>
#include <array>
#include <bit>

#include "base/result.h"
#include "crypto/bignum/bignum.h"
#include "crypto/bignum/montgomery_form.h"
#include "crypto/object/method.h"

namespace {

constexpr uint32_t kMaxWindowWidth = 5;

// A wider window saves multiplications and costs table entries: 5 bits pay from about 768 bits on,
// such as the exponents of RSA-2048's private operation.
uint32_t WindowWidth(uint32_t exponentBits) {
    if (exponentBits >= 768) return kMaxWindowWidth;
    if (exponentBits >= 64) return 4;
    if (exponentBits >= 16) return 3;
    return exponentBits >= 4 ? 2 : 1;
}

// Hands out the bits of an exponent from the top.
class ExponentReader {
public:
    explicit ExponentReader(const BigNum& exponent)
        : words_(exponent.words), remaining_(BigNum_BitLength(exponent)) {}

    uint32_t Remaining() const { return remaining_; }

    // The next `width` bits, or as many as there are.
    uint32_t Take(uint32_t width) {
        uint32_t value = 0;
        for (; width > 0 && remaining_ > 0; --width) {
            --remaining_;
            const BigWord word = words_[remaining_ / kBigWordBits];
            value = value << 1 | (word >> remaining_ % kBigWordBits & 1);
        }
        return value;
    }

private:
    const BigWord* words_;
    uint32_t remaining_;
};

// Entry k is base^k in Montgomery form. It is empty until a window needs it, so a short public
// exponent pays for few entries.
class ModExpTable {
public:
    ModExpTable(const MontgomeryForm& form, BigNum& work, const BigNum& modulus, BigWord constant)
        : form_(form), work_(work), modulus_(modulus), constant_(constant) {}

    const BigNum& operator[](uint32_t index) const { return entries_[index]; }

    // Makes entry 0 and the powers of two, from which every other entry can be put together.
    int Start(const BigNum& base, uint32_t width, const CancelContext* cancel) {
        BigNum one;
        RETURN_IF_ERROR(BigNum_SetWord(1, one));
        RETURN_IF_ERROR(BigNum_ToMontgomery(one, modulus_, entries_[0]));
        RETURN_IF_ERROR(BigNum_ToMontgomery(base, modulus_, entries_[1]));
        RETURN_IF_ERROR(Cancel_Check(cancel));
        for (uint32_t power = 2; power < 1u << width; power *= 2) {
            RETURN_IF_ERROR(Combine(power / 2, power / 2));
        }
        return 0;
    }

    // Makes an entry from two that are present. Where there are no such two, moves the index's top
    // bits, one by one, into a part of their own until the rest can be made that way.
    int Provide(uint32_t index) {
        uint32_t moved = 0;
        uint32_t rest = index;
        while (!Has(rest) && FindSplit(rest) == 0) {
            const uint32_t top = std::bit_floor(rest);
            RETURN_IF_ERROR(Combine(top, moved));
            moved += top;
            rest -= top;
        }
        const uint32_t split = FindSplit(rest);
        RETURN_IF_ERROR(Combine(split, rest - split));
        return Combine(rest, moved);
    }

private:
    bool Has(uint32_t index) const { return entries_[index].used != 0; }

    // The smaller of two present entries whose indices add up to this one; 0 when there are none.
    uint32_t FindSplit(uint32_t index) const {
        for (uint32_t part = 1; part <= index / 2; ++part) {
            if (Has(part) && Has(index - part)) return part;
        }
        return 0;
    }

    // Makes entry i + j unless it is present.
    int Combine(uint32_t i, uint32_t j) {
        if (Has(i + j)) return 0;
        return BigNum_MontMulIn(work_, entries_[i], entries_[j], modulus_, constant_,
                                entries_[i + j], form_);
    }

    const MontgomeryForm& form_;
    BigNum& work_;
    const BigNum& modulus_;
    BigWord constant_;
    std::array<BigNum, 1 << kMaxWindowWidth> entries_;
};

}  // namespace

int BigNum_ModExp(const BigNum& base, const BigNum& exponent, const BigNum& modulus, BigNum& result,
                  const CancelContext* cancel) {
    return BigNum_ModExpBy(Montgomery_ChosenForm(), base, exponent, modulus, result, cancel);
}

int BigNum_ModExpBy(const MontgomeryForm& form, const BigNum& base, const BigNum& exponent,
                    const BigNum& modulus, BigNum& result, const CancelContext* cancel) {
    RETURN_IF_ERROR(Cancel_Check(cancel));
    BigWord constant = 0;
    RETURN_IF_ERROR(BigNum_MontgomeryConstant(modulus, &constant));

    ExponentReader bits(exponent);
    const uint32_t width = WindowWidth(bits.Remaining());
    BigNum work;  // for every product, so that none allocates
    ModExpTable table(form, work, modulus, constant);
    RETURN_IF_ERROR(table.Start(base, width, cancel));

    BigNum power, scratch;
    const uint32_t firstWindow = bits.Take(width);
    RETURN_IF_ERROR(table.Provide(firstWindow));
    RETURN_IF_ERROR(BigNum_Copy(table[firstWindow], power));

    // Every product from here on has its operands below the modulus and its result in one of these
    // two, so it is set up once.
    const MontgomeryForm& running = Montgomery_FormFor(form, modulus);
    RETURN_IF_ERROR(Montgomery_PrepareWork(running, modulus, work));
    RETURN_IF_ERROR(BigNum_Grow(2 * modulus.used, power));
    RETURN_IF_ERROR(BigNum_Reserve(2 * modulus.used, scratch));
    const auto multiply = [&](const BigNum& factor) {
        Montgomery_ProductIn(running, work, factor, power, modulus, constant, scratch);
        BigNum_Swap(power, scratch);
    };

    while (bits.Remaining() > 0) {
        RETURN_IF_ERROR(Cancel_Check(cancel));
        for (uint32_t i = std::min(bits.Remaining(), width); i > 0; --i) multiply(power);
        const uint32_t window = bits.Take(width);
        if (window == 0) continue;

        RETURN_IF_ERROR(table.Provide(window));
        multiply(table[window]);
    }
    return BigNum_FromMontgomeryIn(work, power, modulus, constant, result, form);
}
