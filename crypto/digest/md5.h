// The MD5 message digest (RFC 1321).
#pragma once

#include <array>

#include "crypto/crypto.h"

constexpr uint32_t kMd5BlockLength = 64;

struct Md5Context {
    std::array<uint32_t, 4> state;
    uint64_t count;  // bytes so far
    std::array<uint8_t, kMd5BlockLength> buffer;
};

void Md5_Init(Md5Context* context);
void Md5_Update(Md5Context* context, const uint8_t* data, uint32_t length);

// Writes kMd5DigestLength bytes and starts a new message.
void Md5_Final(Md5Context* context, uint8_t* digest);

void Md5_Block(uint32_t* state, const uint8_t* block);
