#include "crypto/cipher/des.h"

#include <algorithm>

#include "crypto/cipher/des_tables.h"
#include "crypto/words.h"

namespace {

constexpr unsigned kBoxes = 8;
constexpr unsigned kBoxInputBits = 6;
constexpr uint32_t kBoxInputMask = (1 << kBoxInputBits) - 1;
constexpr unsigned kKeyHalfBits = 28;
constexpr uint32_t kKeyHalfMask = (1 << kKeyHalfBits) - 1;

// Between the two outer permutations the halves of a block are kept rotated right by this much. The
// inputs of the even S-boxes then lie in the low six bits of each byte, and those of the odd ones
// do after a rotation by four, so the expansion E needs no work.
constexpr int kHalfRotation = 3;

struct Halves {
    uint32_t left;
    uint32_t right;
};

constexpr uint64_t Permute(uint64_t input, unsigned inputBits, ByteView permutation) {
    uint64_t output = 0;
    for (const uint8_t bit : permutation) output = output << 1 | (input >> (inputBits - bit) & 1);
    return output;
}

// Each S-box with the permutation P and the rotation of the halves applied to its output.
constexpr auto kMergedBoxes = [] {
    std::array<std::array<uint32_t, kBoxInputMask + 1>, kBoxes> merged{};
    for (unsigned box = 0; box < kBoxes; ++box) {
        for (uint32_t input = 0; input <= kBoxInputMask; ++input) {
            const uint64_t output =
                kDesSBoxes[box][(input >> 4 & 2) | (input & 1)][input >> 1 & 15];
            const uint64_t permuted = Permute(output << (28 - 4 * box), 32, kDesPermutationP);
            merged[box][input] = std::rotr(static_cast<uint32_t>(permuted), kHalfRotation);
        }
    }
    return merged;
}();

// Exchanges the bits of `low` under the mask with those of `high` that lie `distance` further up.
void SwapBits(uint32_t& high, uint32_t& low, int distance, uint32_t mask) {
    const uint32_t difference = (high >> distance ^ low) & mask;
    low ^= difference;
    high ^= difference << distance;
}

// The permutation transposes an 8 by 8 matrix of bits, which takes five exchanges.
inline Halves InitialPermutation(const uint8_t* in) {
    uint32_t left = Word_LoadBigEndian(in);
    uint32_t right = Word_LoadBigEndian(in + 4);
    SwapBits(left, right, 4, 0x0F0F0F0F);
    SwapBits(left, right, 16, 0x0000FFFF);
    SwapBits(right, left, 2, 0x33333333);
    SwapBits(right, left, 8, 0x00FF00FF);
    SwapBits(left, right, 1, 0x55555555);
    return {std::rotr(left, kHalfRotation), std::rotr(right, kHalfRotation)};
}

inline void FinalPermutation(uint8_t* out, Halves block) {
    uint32_t left = std::rotl(block.left, kHalfRotation);
    uint32_t right = std::rotl(block.right, kHalfRotation);
    SwapBits(left, right, 1, 0x55555555);
    SwapBits(right, left, 8, 0x00FF00FF);
    SwapBits(right, left, 2, 0x33333333);
    SwapBits(left, right, 16, 0x0000FFFF);
    SwapBits(left, right, 4, 0x0F0F0F0F);
    Word_StoreBigEndian(out, left);
    Word_StoreBigEndian(out + 4, right);
}

// Every second box from `first` on, each fed by one byte.
inline uint32_t Substitute(unsigned first, uint32_t inputs) {
    return kMergedBoxes[first][inputs >> 24 & kBoxInputMask] ^
           kMergedBoxes[first + 2][inputs >> 16 & kBoxInputMask] ^
           kMergedBoxes[first + 4][inputs >> 8 & kBoxInputMask] ^
           kMergedBoxes[first + 6][inputs & kBoxInputMask];
}

inline uint32_t CipherFunction(uint32_t half, const DesSubkey& subkey) {
    return Substitute(0, half ^ subkey.evenBoxes) ^
           Substitute(1, std::rotl(half, 4) ^ subkey.oddBoxes);
}

Halves Rounds(Halves block, const DesSchedule& schedule) {
#pragma GCC unroll 8
    for (size_t round = 0; round < schedule.size(); round += 2) {
        block.left ^= CipherFunction(block.right, schedule[round]);
        block.right ^= CipherFunction(block.left, schedule[round + 1]);
    }
    return {block.right, block.left};
}

uint32_t RotateKeyHalf(uint32_t half, unsigned count) {
    return (half << count | half >> (kKeyHalfBits - count)) & kKeyHalfMask;
}

DesSubkey SplitSubkey(uint64_t bits) {
    DesSubkey subkey{};
    for (unsigned box = 0; box < kBoxes; ++box) {
        uint32_t& word = box % 2 == 0 ? subkey.evenBoxes : subkey.oddBoxes;
        word = word << 8 | (bits >> (kBoxInputBits * (kBoxes - 1 - box)) & kBoxInputMask);
    }
    return subkey;
}

bool HasOddParity(uint8_t byte) {
    return std::popcount(byte) % 2 == 1;
}

}  // namespace

void Des_KeySchedule(DesSchedule* schedule, const uint8_t* key) {
    const uint64_t keyBits = uint64_t{Word_LoadBigEndian(key)} << 32 | Word_LoadBigEndian(key + 4);
    const uint64_t chosen = Permute(keyBits, 64, kDesPermutedChoice1);
    auto c = static_cast<uint32_t>(chosen >> kKeyHalfBits);
    auto d = static_cast<uint32_t>(chosen & kKeyHalfMask);

    for (size_t round = 0; round < schedule->size(); ++round) {
        c = RotateKeyHalf(c, kDesKeyShifts[round]);
        d = RotateKeyHalf(d, kDesKeyShifts[round]);
        const uint64_t joined = uint64_t{c} << kKeyHalfBits | d;
        (*schedule)[round] = SplitSubkey(Permute(joined, 2 * kKeyHalfBits, kDesPermutedChoice2));
    }
}

void Des_DecryptKeySchedule(DesSchedule* schedule, const uint8_t* key) {
    Des_KeySchedule(schedule, key);
    std::reverse(schedule->begin(), schedule->end());
}

void Des_Block(const DesSchedule* schedule, uint8_t* out, const uint8_t* in) {
    FinalPermutation(out, Rounds(InitialPermutation(in), *schedule));
}

// The final permutation of one step and the initial one of the next cancel out.
void Des3_Block(const Des3Schedule* schedules, uint8_t* out, const uint8_t* in) {
    Halves block = InitialPermutation(in);
    for (const DesSchedule& schedule : *schedules) block = Rounds(block, schedule);
    FinalPermutation(out, block);
}

void Des_SetOddParity(uint8_t* key) {
    for (uint8_t& byte : ByteSpan(key, kDesKeyLength)) byte ^= HasOddParity(byte) ? 0 : 1;
}

int Des_CheckOddParity(const uint8_t* key) {
    return std::all_of(key, key + kDesKeyLength, HasOddParity) ? 0 : ToolkitError_WrongKeyInfo;
}
