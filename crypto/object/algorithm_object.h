// The inside of an algorithm object, and the record that defines one algorithm.
#pragma once

#include "crypto/object/handler.h"
#include "crypto/object/info_list.h"

enum AlgorithmFlag : uint32_t {
    AlgorithmFlag_Initialised = 1 << 0,  // the last Init bound a method
    AlgorithmFlag_HasIv = 1 << 1,
};

// A value-initialised one on the stack can hold information and buffers for the length of one
// operation; AlgorithmObject_Reset releases them.
struct AlgorithmObject : ToolkitObject {
    AlgorithmHandler* handler;
    uint32_t flags;
};

// The Get of every algorithm: none can be read as another.
int AlgInfo_GetUnavailable(const AlgorithmInfoType* type, const void** info,
                           AlgorithmObject* object);

// The address of such a record is the identity of its algorithm. One that needs constant data of
// its own derives from it.
struct AlgorithmInfoType {
    // Copies the parameters into the object's memory and files them under `type`.
    int (*set)(const AlgorithmInfoType* type, AlgorithmObject* object, const void* info);

    // A handler from Mem_New, or null when memory is out.
    AlgorithmHandler* (*createHandler)(const AlgorithmInfoType* type, AlgorithmObject* object);

    int (*get)(const AlgorithmInfoType* type, const void** info,
               AlgorithmObject* object) = AlgInfo_GetUnavailable;

    bool replacesIv = false;  // may be set on an object that has its algorithm and an IV
};

// The Set of an algorithm without parameters.
int AlgInfo_SetNoParameters(const AlgorithmInfoType* type, AlgorithmObject* object,
                            const void* info);

// What the Set of `type` filed in the object, for its createHandler to pass on.
const void* AlgInfo_Stored(const AlgorithmInfoType* type, const AlgorithmObject* object);

// The body of an AlgInfoAccessor.
inline int AlgInfo_Yield(const AlgorithmInfoType** answer, const AlgorithmInfoType& type) {
    *answer = &type;
    return 0;
}

int AlgorithmObject_Check(const AlgorithmObject* object);

// For the random object of a call, which may be null.
int AlgorithmObject_CheckOptional(const AlgorithmObject* random);

// These two take a valid object. It is ready once an Init has bound a method.
int AlgorithmObject_CheckKind(const AlgorithmObject* object, HandlerFamily family);
int AlgorithmObject_CheckReady(const AlgorithmObject* object, HandlerFamily family);

// A failure leaves the object without an algorithm if it had none.
int AlgorithmObject_SetInfoInternal(AlgorithmObject* object, const AlgorithmInfoType* type,
                                    const void* info);
int AlgorithmObject_GetInfoInternal(const void** info, AlgorithmObject* object,
                                    const AlgorithmInfoType* type);

// Frees all the object's owned memory and empties its information list. The handler stays.
void AlgorithmObject_Reset(AlgorithmObject* object);
