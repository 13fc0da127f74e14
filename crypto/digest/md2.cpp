/*
 * Computes the MD2 digest of a message fed in pieces of any length. Update gathers the input into
 * 16-byte blocks, and each block changes both the state and a running checksum. Final pads the
 * message, hashes the checksum as one more block and hands out the state. The context then starts
 * afresh, ready for another message.
 */
#include "crypto/digest/md2.h"

#include "crypto/digest/message_blocks.h"

namespace {

constexpr unsigned kPasses = 18;

// A permutation drawn from the digits of pi.
constexpr std::array<uint8_t, 256> kSubstitution = {
    41,  46,  67,  201, 162, 216, 124, 1,   61,  54,  84,  161, 236, 240, 6,   19,  98,  167, 5,
    243, 192, 199, 115, 140, 152, 147, 43,  217, 188, 76,  130, 202, 30,  155, 87,  60,  253, 212,
    224, 22,  103, 66,  111, 24,  138, 23,  229, 18,  190, 78,  196, 214, 218, 158, 222, 73,  160,
    251, 245, 142, 187, 47,  238, 122, 169, 104, 121, 145, 21,  178, 7,   63,  148, 194, 16,  137,
    11,  34,  95,  33,  128, 127, 93,  154, 90,  144, 50,  39,  53,  62,  204, 231, 191, 247, 151,
    3,   255, 25,  48,  179, 72,  165, 181, 209, 215, 94,  146, 42,  172, 86,  170, 198, 79,  184,
    56,  210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116, 4,   241, 69,  157, 112, 89,  100,
    113, 135, 32,  134, 91,  207, 101, 230, 45,  168, 2,   27,  96,  37,  173, 174, 176, 185, 246,
    28,  70,  97,  105, 52,  64,  126, 15,  85,  71,  163, 35,  221, 81,  175, 58,  195, 92,  249,
    206, 186, 197, 234, 38,  44,  83,  13,  110, 133, 40,  132, 9,   211, 223, 205, 244, 65,  129,
    77,  82,  106, 220, 55,  200, 108, 193, 171, 250, 36,  225, 123, 8,   12,  189, 177, 74,  120,
    136, 149, 139, 227, 99,  232, 109, 233, 203, 213, 254, 59,  0,   29,  57,  242, 239, 183, 14,
    102, 88,  208, 228, 166, 119, 114, 248, 235, 117, 75,  10,  49,  68,  80,  180, 143, 237, 31,
    26,  219, 153, 141, 51,  159, 17,  131, 20,
};

}  // namespace

// MD2 starts from all zeros: state, checksum, buffer and count alike.
void Md2_Init(Md2Context* context) {
    *context = {};
}

void Md2_Update(Md2Context* context, const uint8_t* data, uint32_t length) {
    MessageBlocks_Feed(context->buffer, context->count, {data, length}, [&](const uint8_t* block) {
        Md2_Block(context->state.data(), context->checksum.data(), block);
    });
    // The count is the number of bytes waiting in the buffer, and Feed needs the old one, so it
    // changes last. With 5 waiting and 30 more, two blocks are hashed and 3 bytes wait. A sum that
    // wraps still gives the right remainder, as 16 divides 2^32.
    context->count = (context->count + length) % kMd2BlockLength;
}

void Md2_Final(Md2Context* context, uint8_t* digest) {
    Wiped<std::array<uint8_t, kMd2BlockLength>> tail;
    // Padding is always added, each byte holding the pad length: 5 waiting bytes get eleven bytes
    // of 11, and an empty buffer gets a full block of 16s.
    const uint32_t padLength = kMd2BlockLength - context->count;
    tail.fill(static_cast<uint8_t>(padLength));
    Md2_Update(context, tail.data(), padLength);

    // A copy, because hashing the checksum changes it.
    Toolkit_MemCopy(tail.data(), context->checksum.data(), kMd2BlockLength);
    // The padding has emptied the buffer, so this is hashed as exactly one block.
    Md2_Update(context, tail.data(), kMd2BlockLength);

    Toolkit_MemCopy(digest, context->state.data(), kMd2DigestLength);
    Md2_Init(context);
}

void Md2_Block(uint8_t* state, uint8_t* checksum, const uint8_t* block) {
    Wiped<std::array<uint8_t, 3 * kMd2BlockLength>> work;
    for (size_t i = 0; i < kMd2BlockLength; ++i) {
        work[i] = state[i];
        work[kMd2BlockLength + i] = block[i];
        work[2 * kMd2BlockLength + i] = state[i] ^ block[i];
    }

    uint8_t previous = 0;
    for (unsigned pass = 0; pass < kPasses; ++pass) {
        // Each changed byte picks the substitution for the next, and the chain runs on from pass
        // to pass. If all of `work` were 0, the first byte would become 41 and the second
        // kSubstitution[41], which is 66.
        for (uint8_t& byte : work) previous = byte ^= kSubstitution[previous];
        // The sum is kept in a byte, so it wraps modulo 256 and remains a valid table index.
        previous += pass;
    }
    Toolkit_MemCopy(state, work.data(), kMd2DigestLength);

    // The checksum chain goes on from the last byte left by the previous block. It must be read
    // before the loop overwrites it.
    previous = checksum[kMd2BlockLength - 1];
    for (size_t i = 0; i < kMd2BlockLength; ++i) {
        previous = checksum[i] ^= kSubstitution[block[i] ^ previous];
    }
}
