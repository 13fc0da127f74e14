// The block functions of DES (FIPS 46) and of triple DES. Their `out` and `in` may be the same
// block.
#pragma once

#include <array>

#include "crypto/crypto.h"

// The 48 key bits of a round: six in the low end of each byte, one byte for each S-box.
struct DesSubkey {
    uint32_t evenBoxes;
    uint32_t oddBoxes;
};

// A schedule decides the direction of the block function.
using DesSchedule = std::array<DesSubkey, 16>;
using Des3Schedule = std::array<DesSchedule, 3>;

// Both ignore the parity bits of the key.
void Des_KeySchedule(DesSchedule* schedule, const uint8_t* key);
void Des_DecryptKeySchedule(DesSchedule* schedule, const uint8_t* key);

void Des_Block(const DesSchedule* schedule, uint8_t* out, const uint8_t* in);

// Des_Block with each of the three schedules in turn.
void Des3_Block(const Des3Schedule* schedules, uint8_t* out, const uint8_t* in);

// The lowest bit of each key byte is its parity bit. The check gives ToolkitError_WrongKeyInfo.
void Des_SetOddParity(uint8_t* key);
int Des_CheckOddParity(const uint8_t* key);
