// The handler of the key agreement family.
#pragma once

#include "crypto/object/algorithm_object.h"

struct DhHandler : AlgorithmHandler {
    ContextBuffer work;
    ContextBuffer privateValue;  // the random bytes of the last phase 1
};

AlgorithmHandler* DhHandler_Create(const AlgorithmInfoType* type, AlgorithmObject* object);
