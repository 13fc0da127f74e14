// The handler of padded DES-CBC: a message is filled up to whole blocks with n bytes of value n,
// from 1 to 8.
#pragma once

#include "crypto/cipher/block_cipher_handler.h"

struct DesCbcPadHandler : BlockCipherHandler {
    uint32_t partialCount;  // bytes of plaintext since the last whole block
};

// The createHandler of DesCbcPadAlgInfo.
AlgorithmHandler* DesCbcPadHandler_Create(const AlgorithmInfoType* type, AlgorithmObject* object);
