// The plain handler of the cipher family, which passes each operation straight to its method. The
// handlers that pad or format their blocks derive from it and build on these operations.
#pragma once

#include "crypto/object/algorithm_object.h"

struct CipherHandler : AlgorithmHandler {
    uint32_t mode;  // for the method's Init
};

// The createHandler of an algorithm that needs no more than this handler.
AlgorithmHandler* CipherHandler_Create(const AlgorithmInfoType* type, AlgorithmObject* object);

void CipherHandler_Construct(CipherHandler* handler, const CipherOperations* operations,
                             const AlgorithmInfoType* algorithm, const void* algorithmInfo);

int CipherHandler_BlockSize(AlgorithmHandler* handler, uint32_t* size);
int CipherHandler_EncryptInit(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                              const CancelContext* cancel);
int CipherHandler_DecryptInit(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                              const CancelContext* cancel);

// These two serve both directions, and do not use `random`.
int CipherHandler_Update(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength,
                         uint32_t maxOut, const uint8_t* in, uint32_t inLength,
                         AlgorithmObject* random, const CancelContext* cancel);
int CipherHandler_Final(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength,
                        uint32_t maxOut, AlgorithmObject* random, const CancelContext* cancel);
