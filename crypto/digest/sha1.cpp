/*
 * Computes SHA-1 over data that arrives in pieces, with a compression function supplied by the
 * caller. Sha1_Update cuts the data into 64-byte blocks for that function, and Sha1_Final puts the
 * padding and the bit length through Sha1_Update before it writes the state, high byte first.
 * Sha1_Block is one function that fits the role.
 */
#include "crypto/digest/sha1.h"

#include "crypto/digest/message_blocks.h"
#include "crypto/words.h"

namespace {

constexpr unsigned kBlockWords = 16;
constexpr unsigned kRoundSteps = 20;

// The round's function of three words, plus its constant.
constexpr uint32_t Mix(unsigned round, uint32_t b, uint32_t c, uint32_t d) {
    switch (round) {
        case 0: return (d ^ (b & (c ^ d))) + 0x5A827999;
        case 1: return (b ^ c ^ d) + 0x6ED9EBA1;
        // A bit is set when at least two of the three words have it.
        case 2: return ((b & c) | (d & (b | c))) + 0x8F1BBCDC;
        default: return (b ^ c ^ d) + 0xCA62C1D6;
    }
}

}  // namespace

void Sha1_Init(Sha1Context* context) {
    *context = {.state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0}};
}

void Sha1_Update(Sha1Context* context, const uint8_t* data, uint32_t length,
                 Sha1Compress* compress) {
    // The function gets the whole context, whose count does not yet include the bytes of this
    // call.
    MessageBlocks_Feed(context->buffer, context->count % kSha1BlockLength, {data, length},
                       [&](const uint8_t* block) { compress(context, block); });
    context->count += length;
}

void Sha1_Final(Sha1Context* context, uint8_t* digest, Sha1Compress* compress) {
    // Read before the padding is fed, since that raises the count.
    const uint64_t bits = context->count * 8;
    uint8_t length[sizeof bits];
    Word_StoreBigEndian(length, static_cast<uint32_t>(bits >> 32));
    Word_StoreBigEndian(length + 4, static_cast<uint32_t>(bits));

    const ByteItem padding = ByteItem_Of(MessageBlocks_Padding(context->count));
    Sha1_Update(context, padding.data, padding.length, compress);
    Sha1_Update(context, length, sizeof length, compress);

    for (size_t i = 0; i < context->state.size(); ++i) {
        Word_StoreBigEndian(digest + 4 * i, context->state[i]);
    }
    Sha1_Init(context);
}

void Sha1_Block(Sha1Context* context, const uint8_t* block) {
    Sha1Schedule schedule;  // not Wiped<>, which would also clear it beforehand
#pragma GCC unroll 16
    for (size_t i = 0; i < kBlockWords; ++i) schedule[i] = Word_LoadBigEndian(block + 4 * i);
    Sha1_ExpandSchedule(&schedule);

    auto [a, b, c, d, e] = context->state;
#pragma GCC unroll 80
    for (unsigned step = 0; step < schedule.size(); ++step) {
        const uint32_t sum =
            std::rotl(a, 5) + Mix(step / kRoundSteps, b, c, d) + e + schedule[step];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = sum;
    }

    context->state[0] += a;
    context->state[1] += b;
    context->state[2] += c;
    context->state[3] += d;
    context->state[4] += e;
    // The first 16 words are the message block itself and the rest derive from it, so they are
    // cleared from the stack.
    Mem_Wipe(&schedule, sizeof schedule);
}

void Sha1_ExpandSchedule(Sha1Schedule* schedule) {
    Sha1Schedule& w = *schedule;
#pragma GCC unroll 64
    // Works upwards in place, since a word needs four earlier ones: w[16] comes from w[13], w[8],
    // w[2] and w[0].
    for (size_t t = kBlockWords; t < w.size(); ++t) {
        w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    }
}
