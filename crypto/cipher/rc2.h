// The block functions of RC2 (RFC 2268). Their `out` and `in` may be the same block.
#pragma once

#include <array>

#include "crypto/crypto.h"

constexpr uint32_t kRc2MaxEffectiveBits = 1024;

// One expanded key serves both directions.
using Rc2Key = std::array<uint16_t, 64>;

// MethodError_NotSupported unless there are 1 to kRc2MaxEffectiveBits.
int Rc2_CheckEffectiveBits(uint32_t effectiveBits);

// MethodError_NotSupported also unless the key has 1 to 128 bytes.
int Rc2_ExpandKey(Rc2Key* expanded, const ByteItem* key, uint32_t effectiveBits);

void Rc2_EncryptBlock(const Rc2Key* key, uint8_t* out, const uint8_t* in);
void Rc2_DecryptBlock(const Rc2Key* key, uint8_t* out, const uint8_t* in);
