// Diffie-Hellman key agreement over a prime field. The results are method codes.
#pragma once

#include "crypto/bignum/bignum.h"
#include "crypto/crypto.h"

// Every failure makes the context unusable until its next Init.
enum DhState {
    DhState_Unusable,
    DhState_ParametersLoaded,
    DhState_PublicValueMade,
    DhState_SecretMade,  // from here either phase may run again
};

struct DhContext {
    DhState state = DhState_Unusable;
    uint32_t primeLength = 0;
    uint32_t privateValueBits = 0;
    BigNum prime;
    BigNum base;
    BigNum peerValue;
    BigNum privateValue;
    BigNum result;
};

// The number of random bytes from which a private value of so many bits is cut.
constexpr uint32_t Dh_PrivateValueLength(uint32_t bits) {
    return bits / 8 + (bits % 8 != 0);
}

// The prime must have no leading zero bytes.
int Dh_Init(DhContext* context, const DhParams* params);

// Takes a new private value from `randomBytes` and writes the public one.
int Dh_Phase1(DhContext* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
              const uint8_t* randomBytes, const CancelContext* cancel);

// Writes the shared secret.
int Dh_Phase2(DhContext* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
              const uint8_t* peerValue, uint32_t peerLength, const CancelContext* cancel);
