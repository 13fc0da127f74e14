// The MD2 message digest (RFC 1319).
#pragma once

#include <array>

#include "crypto/crypto.h"

constexpr uint32_t kMd2BlockLength = 16;

struct Md2Context {
    std::array<uint8_t, kMd2DigestLength> state;
    std::array<uint8_t, kMd2BlockLength> checksum;
    uint32_t count;  // bytes waiting in the buffer
    std::array<uint8_t, kMd2BlockLength> buffer;
};

void Md2_Init(Md2Context* context);
void Md2_Update(Md2Context* context, const uint8_t* data, uint32_t length);

// Writes kMd2DigestLength bytes and starts a new message.
void Md2_Final(Md2Context* context, uint8_t* digest);

void Md2_Block(uint8_t* state, uint8_t* checksum, const uint8_t* block);
