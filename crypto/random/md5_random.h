// The deterministic generator: seeds are hashed into a state, and each block of output is the MD5
// digest of that state, which then takes a step.
#pragma once

#include <array>

#include "crypto/digest/md5.h"

using RandomBlock = std::array<uint8_t, kMd5DigestLength>;

struct Md5RandomState;

// All that the generator knows of its hash. Final starts a new message.
struct RandomHashOps {
    void (*update)(Md5RandomState* random, const uint8_t* data, uint32_t length);
    void (*final)(Md5RandomState* random, uint8_t* out);
};

struct Md5RandomState {
    bool pending;        // seeds have been hashed since `state` was last derived
    uint32_t countdown;  // seedings to go until `state` advances by `step` in place of 1
    uint32_t left;       // bytes at the end of `output` not yet handed out
    const RandomHashOps* ops;
    RandomBlock state;  // this and `step` are big-endian numbers
    RandomBlock output;
    RandomBlock step;
    Md5Context hash;
};

void Md5Random_Init(Md5RandomState* random);
void Md5Random_Seed(Md5RandomState* random, const uint8_t* seed, uint32_t length);
void Md5Random_Generate(Md5RandomState* random, uint8_t* out, uint32_t length);
