// The handler of the digest family.
#pragma once

#include "crypto/object/algorithm_object.h"

struct DigestHandler : AlgorithmHandler {};

// The createHandler of every digest.
AlgorithmHandler* DigestHandler_Create(const AlgorithmInfoType* type, AlgorithmObject* object);

// Sets up a handler that is part of another. AlgorithmHandler_ReleaseContext ends it.
void DigestHandler_Construct(DigestHandler* handler, const AlgorithmInfoType* algorithm);

int DigestHandler_Init(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                       const CancelContext* cancel);
int DigestHandler_Update(AlgorithmHandler* handler, const uint8_t* data, uint32_t length,
                         const CancelContext* cancel);
int DigestHandler_Final(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength,
                        uint32_t maxOut, const CancelContext* cancel);
