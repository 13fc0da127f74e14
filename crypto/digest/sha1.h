// The SHA-1 message digest (FIPS 180-1).
#pragma once

#include <array>

#include "crypto/crypto.h"

constexpr uint32_t kSha1BlockLength = 64;

struct Sha1Context {
    std::array<uint32_t, 5> state;
    uint64_t count;  // bytes so far
    std::array<uint8_t, kSha1BlockLength> buffer;
};

using Sha1Compress = void(Sha1Context* context, const uint8_t* block);
using Sha1Schedule = std::array<uint32_t, 80>;

void Sha1_Init(Sha1Context* context);
void Sha1_Update(Sha1Context* context, const uint8_t* data, uint32_t length,
                 Sha1Compress* compress);

// Writes kSha1DigestLength bytes and starts a new message.
void Sha1_Final(Sha1Context* context, uint8_t* digest, Sha1Compress* compress);

// The compression function of SHA-1.
void Sha1_Block(Sha1Context* context, const uint8_t* block);

// Extends the first 16 words, those of the block, to one for each step.
void Sha1_ExpandSchedule(Sha1Schedule* schedule);
