/*
 * Computes MD5 over data that arrives in pieces of any length. Md5_Update hands the pieces to the
 * block cutter, which calls Md5_Block for a completed 64-byte block and keeps the rest in the
 * context. Md5_Final sends the padding and the length down the same path, then writes out the
 * state. How full the buffer is follows from the byte count, so the count has to be brought up to
 * date after the feeding and not before.
 */
#include "crypto/digest/md5.h"

#include "crypto/digest/message_blocks.h"
#include "crypto/words.h"

namespace {

constexpr unsigned kSteps = 64;
constexpr unsigned kBlockWords = 16;  // also the steps in a round

// The whole part of 2^32 * |sin(step + 1)|.
constexpr uint32_t kSines[kSteps] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391,
};

struct Round {
    unsigned firstWord;  // of the block
    unsigned wordStride;
    int rotations[4];
};

constexpr Round kRounds[] = {
    {0, 1, {7, 12, 17, 22}},
    {1, 5, {5, 9, 14, 20}},
    {5, 3, {4, 11, 16, 23}},
    {0, 7, {6, 10, 15, 21}},
};

constexpr uint32_t Mix(unsigned round, uint32_t b, uint32_t c, uint32_t d) {
    switch (round) {
        // Takes the bits of c where b has a one and those of d where it has a zero.
        case 0: return d ^ (b & (c ^ d));
        case 1: return c ^ (d & (b ^ c));
        case 2: return b ^ c ^ d;
        default: return c ^ (b | ~d);
    }
}

}  // namespace

void Md5_Init(Md5Context* context) {
    *context = {.state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476}};
}

void Md5_Update(Md5Context* context, const uint8_t* data, uint32_t length) {
    MessageBlocks_Feed(context->buffer, context->count % kMd5BlockLength, {data, length},
                       [&](const uint8_t* block) { Md5_Block(context->state.data(), block); });
    context->count += length;
}

void Md5_Final(Md5Context* context, uint8_t* digest) {
    // Taken before the padding goes in, because Md5_Update adds the padding to the count too.
    const uint64_t bits = context->count * 8;
    uint8_t length[sizeof bits];
    Word_StoreLittleEndian(length, static_cast<uint32_t>(bits));
    Word_StoreLittleEndian(length + 4, static_cast<uint32_t>(bits >> 32));

    // After 3 bytes this is 64 - 11 = 53 bytes, and 3 + 53 + 8 = 64; after 56 it is a full 64,
    // which brings the total to 128.
    const ByteItem padding = ByteItem_Of(MessageBlocks_Padding(context->count));
    Md5_Update(context, padding.data, padding.length);
    Md5_Update(context, length, sizeof length);

    for (size_t i = 0; i < context->state.size(); ++i) {
        Word_StoreLittleEndian(digest + 4 * i, context->state[i]);
    }
    Md5_Init(context);
}

void Md5_Block(uint32_t* state, const uint8_t* block) {
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    // Unrolled, every look-up below becomes a constant and the shuffle costs nothing.
#pragma GCC unroll 64
    for (unsigned step = 0; step < kSteps; ++step) {
        const Round& round = kRounds[step / kBlockWords];
        // Whole rounds vanish modulo 16, so the step need not be counted from the start of its
        // round: step 17 reads word (1 + 17 * 5) % 16 = 6.
        const size_t word = (round.firstWord + step * round.wordStride) % kBlockWords;
        const uint32_t sum = a + Word_LoadLittleEndian(block + 4 * word) + kSines[step] +
                             Mix(step / kBlockWords, b, c, d);
        a = d;
        d = c;
        c = b;
        b += std::rotl(sum, round.rotations[step % 4]);
    }

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}
