// The handler of the random family.
#pragma once

#include "crypto/object/handler.h"

struct RandomHandler : AlgorithmHandler {};

// Sets up `handler`, or a new one when it is null. The result is null when memory is out.
RandomHandler* RandomHandler_Create(RandomHandler* handler, const AlgorithmInfoType* algorithm,
                                    const void* algorithmInfo);

int RandomHandler_Init(AlgorithmHandler* handler, MethodList methods, const CancelContext* cancel);
int RandomHandler_Seed(AlgorithmHandler* handler, const uint8_t* data, uint32_t length,
                       const CancelContext* cancel);
int RandomHandler_Generate(AlgorithmHandler* handler, uint8_t* out, uint32_t length,
                           const CancelContext* cancel);
