// What the BER decoder, the DER encoder and the tree operations share (X.690).
#pragma once

#include "ssl/cert/cert.h"

// The first byte of an identifier.
constexpr int kBerClassShift = 6;
constexpr uint8_t kBerConstructed = 0x20;
constexpr uint8_t kBerLongTag = 0x1F;  // the mask of a small tag, and the mark of a larger one

// A larger tag follows in groups of seven bits.
constexpr int kBerTagGroupBits = 7;
constexpr uint8_t kBerTagGroup = 0x7F;
constexpr uint8_t kBerTagContinues = 0x80;

// The first byte of a length: with this bit, the others count the bytes of the length.
constexpr uint8_t kBerLongLength = 0x80;

// Makes a node a universal element of this type.
void BerNode_SetType(BerNode* node, BerType type);
