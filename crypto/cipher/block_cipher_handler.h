// The handler of the CBC ciphers: the plain cipher handler, plus a change of IV between messages.
#pragma once

#include "crypto/cipher/cbc.h"
#include "crypto/object/cipher_handler.h"

enum CbcParameterKind {
    CbcParameterKind_Iv = 1,   // the IV itself
    CbcParameterKind_Rc2 = 2,  // Rc2CbcParams
};

struct BlockCipherHandler : CipherHandler {
    AlgorithmObject* pendingReset;  // the handler's object while a new IV is waiting, else null
    CbcBlock pendingIv;
    const AlgorithmInfoType* resetType;  // the record that the object was given
    CbcParameterKind parameterKind;
};

// Null when memory is out.
BlockCipherHandler* BlockCipherHandler_Create(const AlgorithmInfoType* type, const void* parameters,
                                              CbcParameterKind kind);

// Has the object's next Init or Final put `iv` in the place of its IV.
void BlockCipherHandler_RequestReset(AlgorithmObject* object, const uint8_t* iv);

int BlockCipherHandler_EncryptInit(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                                   const CancelContext* cancel);
int BlockCipherHandler_DecryptInit(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                                   const CancelContext* cancel);

// Serves both directions.
int BlockCipherHandler_Final(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength,
                             uint32_t maxOut, AlgorithmObject* random, const CancelContext* cancel);
