// The non-negative integers on which RSA and Diffie-Hellman compute.
//
// An operation answers 0, a BigNumError, or MethodError_Cancelled where it takes a cancel context.
// Its result comes last and, unless it works in place, must not be one of the operands. A failure
// leaves the operands as they were and the result without meaning.
#pragma once

#include <utility>

#include "base/bytes.h"

struct CancelContext;

enum BigNumError {
    BigNumError_NoMemory = 256,  // 257 to 259 are reserved
    BigNumError_NotNormal = 260,
    BigNumError_NoRoom = 261,
    BigNumError_DivisionByZero = 262,
    BigNumError_BadModulus = 263,  // zero, or even where it has to be odd
    BigNumError_NotBelowModulus = 264,
    BigNumError_Negative = 265,
    BigNumError_GcdOfZeros = 266,
    BigNumError_NoInverse = 267,
    BigNumError_DoesNotFit = 268,
};

// Turns a BigNumError into a method code; any other code passes unchanged.
int BigNum_MapError(int code);

using BigWord = uint32_t;
constexpr uint32_t kBigWordBits = 32;

// A number starts empty, without words, and wipes its words when it ends. Every result is in normal
// form: its top word is not zero, except that zero itself is one word.
struct BigNum {
    BigNum() = default;
    BigNum(const BigNum&) = delete;
    BigNum& operator=(const BigNum&) = delete;
    ~BigNum();

    uint32_t capacity = 0;
    uint32_t used = 0;
    BigWord* words = nullptr;  // least significant first
};

// Storage. A number that cannot be given the capacity is left empty.

void BigNum_Init(BigNum& a);  // forgets the words without freeing them
void BigNum_Free(BigNum& a);
int BigNum_Grow(uint32_t capacity, BigNum& a);     // keeps the value
int BigNum_Reserve(uint32_t capacity, BigNum& a);  // need not keep the value

// These two run between every two products of an exponentiation, so they are inline.
inline void BigNum_Swap(BigNum& a, BigNum& b) {
    std::swap(a.capacity, b.capacity);
    std::swap(a.used, b.used);
    std::swap(a.words, b.words);
}

// Restores the normal form after work on the words.
inline void BigNum_Trim(BigNum& a) {
    while (a.used > 1 && a.words[a.used - 1] == 0) --a.used;
}

int BigNum_Copy(const BigNum& from, BigNum& to);
int BigNum_SetWord(BigWord word, BigNum& r);

// Conversion from and to unsigned big-endian bytes.

int BigNum_FromBytes(ByteView bytes, BigNum& r);

// Writes no leading zero; zero itself is one byte.
int BigNum_ToBytes(const BigNum& a, uint32_t room, uint32_t* length, uint8_t* out);

// Writes exactly `length` bytes, with as many leading zeros as that takes.
int BigNum_ToBytesFixed(const BigNum& a, uint32_t length, uint32_t room, uint32_t* written,
                        uint8_t* out);

// The significant bits of such bytes; 0 when there are none.
uint64_t Bytes_BitLength(ByteView bytes);

// Size and order.

uint32_t BigNum_BitLength(const BigNum& a);  // 1 for zero, 0 for an empty number
uint32_t BigNum_ByteLength(const BigNum& a);
bool BigNum_IsWord(BigWord word, const BigNum& a);
int BigNum_Compare(const BigNum& a, const BigNum& b);  // -1, 0 or 1

// Arithmetic.

int BigNum_Add(const BigNum& a, const BigNum& b, BigNum& r);
int BigNum_Sub(const BigNum& a, const BigNum& b, BigNum& r);
int BigNum_Mul(const BigNum& a, const BigNum& b, BigNum& r);
int BigNum_DivMod(const BigNum& a, const BigNum& divisor, BigNum& quotient, BigNum& remainder);

// Arithmetic in place on the last argument.

int BigNum_AddWord(BigWord word, BigNum& a);
int BigNum_SubWord(BigWord word, BigNum& a);
int BigNum_AddInPlace(const BigNum& b, BigNum& a);
int BigNum_SubInPlace(const BigNum& b, BigNum& a);
int BigNum_ShiftLeftWords(uint32_t count, BigNum& a);
int BigNum_ShiftLeftBits(uint32_t count, BigNum& a);
void BigNum_ShiftRightWords(uint32_t count, BigNum& a);
void BigNum_ShiftRightBits(uint32_t count, BigNum& a);
void BigNum_ClearBit(uint32_t bit, BigNum& a);

// Adds `word` times `count` words of a, from `aFrom` on, into the words of r from `rFrom` on. The
// caller provides words in r for the carry to run into, and sets r's length.
void BigNum_MulAddWord(BigWord word, const BigNum& a, uint32_t aFrom, uint32_t count, BigNum& r,
                       uint32_t rFrom);

// Modular arithmetic.

int BigNum_Mod(const BigNum& a, const BigNum& m, BigNum& r);
int BigNum_ModSub(const BigNum& a, const BigNum& b, const BigNum& m, BigNum& r);
int BigNum_ModMul(const BigNum& a, const BigNum& b, const BigNum& m, BigNum& r);
int BigNum_Gcd(const BigNum& a, const BigNum& b, BigNum& gcd);

// Also finds x below b with a*x = gcd (mod b), and y below a with b*y = gcd (mod a). When a is zero
// they are 1 and 0; when b is zero, 0 and 1.
int BigNum_ExtGcd(const BigNum& a, const BigNum& b, BigNum& x, BigNum& y, BigNum& gcd);

// a must be below m.
int BigNum_ModInverse(const BigNum& a, const BigNum& m, BigNum& r);

// The modulus must be odd and the base below it. `cancel` may be null.
int BigNum_ModExp(const BigNum& base, const BigNum& exponent, const BigNum& modulus, BigNum& result,
                  const CancelContext* cancel);

// Montgomery form: for an odd modulus m of n words and R = 2^(32n), a stands as a*R mod m, and a
// product is reduced without a division. The operands must be below m.

int BigNum_MontgomeryConstant(const BigNum& m, BigWord* constant);  // -1/m mod 2^32
int BigNum_ToMontgomery(const BigNum& a, const BigNum& m, BigNum& r);
int BigNum_MontMul(const BigNum& a, const BigNum& b, const BigNum& m, BigWord constant, BigNum& r);
int BigNum_MontSquare(const BigNum& a, const BigNum& m, BigWord constant, BigNum& r);
int BigNum_FromMontgomery(const BigNum& a, const BigNum& m, BigWord constant, BigNum& r);
