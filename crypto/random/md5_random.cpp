/*
 * Turns seeds into a 16-byte state and that state into a stream of output. Seeding only feeds the
 * running hash, and the next generate call derives the state, so consecutive seeds act as one
 * message. Init must come first, since it sets the hash operations and the countdown.
 */
#include "crypto/random/md5_random.h"

#include <algorithm>

#include "crypto/object/toolkit_memory.h"

namespace {

constexpr uint32_t kBlockLength = sizeof(RandomBlock);
constexpr uint32_t kSeedingsForLongStep = 2;
constexpr RandomBlock kOne = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

void UpdateMd5(Md5RandomState* random, const uint8_t* data, uint32_t length) {
    Md5_Update(&random->hash, data, length);
}

void FinalMd5(Md5RandomState* random, uint8_t* out) {
    Md5_Final(&random->hash, out);
}

constexpr RandomHashOps kMd5Ops = {UpdateMd5, FinalMd5};

// The carry out of the first byte is dropped.
void Add(RandomBlock& sum, const RandomBlock& addend) {
    unsigned carry = 0;
    // Goes from the last byte to the first: FF plus 01 leaves 00 and carries 1 into the byte
    // before it.
    for (size_t i = kBlockLength; i-- > 0;) {
        carry += sum[i] + addend[i];
        sum[i] = static_cast<uint8_t>(carry);
        carry >>= 8;
    }
}

void MakeNextBlock(Md5RandomState* random) {
    random->ops->update(random, random->state.data(), kBlockLength);
    random->ops->final(random, random->output.data());
    random->left = kBlockLength;
    // The state moves on after it has been hashed. After one seeding `countdown` is 1 and the
    // state advances by one; the second seeding brings it to 0, and `step` takes over.
    Add(random->state, random->countdown > 0 ? kOne : random->step);
}

}  // namespace

void Md5Random_Init(Md5RandomState* random) {
    *random = {.countdown = kSeedingsForLongStep, .ops = &kMd5Ops};
    Md5_Init(&random->hash);
}

void Md5Random_Seed(Md5RandomState* random, const uint8_t* seed, uint32_t length) {
    // True only until the first seeding, so `step` is computed once.
    if (random->countdown == kSeedingsForLongStep) {
        // The digest of the empty message, made odd so that the state runs through all its values.
        random->ops->final(random, random->step.data());
        random->step.back() |= 1;
    }
    if (random->countdown > 0) --random->countdown;

    // A seed that follows output adds to the state; it does not replace it.
    if (random->countdown == 0 && !random->pending) {
        random->ops->update(random, random->state.data(), kBlockLength);
    }
    random->ops->update(random, seed, length);
    random->pending = true;
}

void Md5Random_Generate(Md5RandomState* random, uint8_t* out, uint32_t length) {
    if (random->pending) {
        random->ops->final(random, random->state.data());
        random->pending = false;
        // Bytes left over from the old state are discarded, so output after a seed depends on that
        // seed.
        random->left = 0;
    }
    for (uint32_t done = 0; done < length;) {
        if (random->left == 0) MakeNextBlock(random);
        const uint32_t count = std::min(random->left, length - done);
        // Unused bytes lie at the end of the block. A first request for 20 bytes takes 16 and then
        // 4, leaving 12, so the next one starts at `output[4]`.
        Toolkit_MemCopy(out + done, &random->output[kBlockLength - random->left], count);
        random->left -= count;
        done += count;
    }
}
