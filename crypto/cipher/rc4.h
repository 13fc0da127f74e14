// The RC4 stream cipher. Results are method codes.
#pragma once

#include <array>

#include "crypto/crypto.h"

constexpr uint32_t kRc4MaxKeyLength = 256;

struct Rc4Context {
    bool initialised;  // from Init until Final
    uint8_t i;
    uint8_t j;
    std::array<uint8_t, 256> state;
};

// The key has 1 to kRc4MaxKeyLength bytes.
void Rc4_Init(Rc4Context* context, const ByteItem* key);

// Serves both directions. `out` may be `in`. Without room for the output it takes nothing and
// `outLength` tells what is needed.
int Rc4_Crypt(Rc4Context* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
              const uint8_t* in, uint32_t inLength);

int Rc4_Final(Rc4Context* context);
