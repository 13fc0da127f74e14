// Cipher block chaining over any cipher with 8-byte blocks. It adds no padding, and its input and
// output must not overlap. Results are method codes.
#pragma once

#include <array>

#include "crypto/crypto.h"

using CbcBlock = std::array<uint8_t, kCbcBlockLength>;

// `out` and `in` may be the same block.
using CbcBlockFunction = void(const void* schedule, uint8_t* out, const uint8_t* in);

// What decrypting keeps for Final, so that padding can be taken off there.
enum CbcHoldBack : uint32_t {
    CbcHoldBack_Nothing = 0,
    CbcHoldBack_LastBlock = 1,
    CbcHoldBack_LastTwoBlocks = 2,
};

struct CbcContext {
    CbcBlock iv;
    CbcBlock chain;  // the previous block of ciphertext
    std::array<uint8_t, 2 * kCbcBlockLength> pending;
    uint32_t pendingCount;
    uint32_t holdBack;
};

void Cbc_SetIv(CbcContext* context, const uint8_t* iv, uint32_t holdBack);

// When the room is too small these two consume nothing, and `outLength` tells what is needed.
int Cbc_Encrypt(CbcContext* context, const void* schedule, CbcBlockFunction* encrypt, uint8_t* out,
                uint32_t* outLength, uint32_t maxOut, const uint8_t* in, uint32_t inLength);
int Cbc_Decrypt(CbcContext* context, const void* schedule, CbcBlockFunction* decrypt, uint8_t* out,
                uint32_t* outLength, uint32_t maxOut, const uint8_t* in, uint32_t inLength);

// A partial block is an error. Whatever their result, these two drop what is pending and start the
// next message from the IV; only too little room for decrypting's output consumes nothing, and then
// `outLength` tells what is needed.
int Cbc_EncryptFinal(CbcContext* context);
int Cbc_DecryptFinal(CbcContext* context, const void* schedule, CbcBlockFunction* decrypt,
                     uint8_t* out, uint32_t* outLength, uint32_t maxOut);
