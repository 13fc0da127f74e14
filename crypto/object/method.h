// What a primitive offers to the dispatch layer. To add one, write the method table of its family
// and a MethodRecord, and name the record in a MethodList.
#pragma once

#include "crypto/crypto.h"
#include "crypto/object/context_buffer.h"

// The results of primitives; 0 is success.
enum MethodError {
    MethodError_Cancelled = 1,
    MethodError_Failed = 2,
    MethodError_Reserved3 = 3,  // no method here produces the reserved codes
    MethodError_Reserved4 = 4,
    MethodError_BadData = 5,
    MethodError_BadInputLength = 6,
    MethodError_BadModulus = 7,
    MethodError_NotSupported = 9,
    MethodError_OutputTooSmall = 10,
    MethodError_NotInitialised = 11,
    MethodError_BadKeyLength = 12,
    MethodError_Reserved13 = 13,
    MethodError_OutOfOrder = 14,
    MethodError_BadParameters = 15,
    MethodError_NoMemory = 128,
};

// The toolkit code of a method's result; 0 stays 0.
int Toolkit_MapMethodError(int methodCode);

// MethodError_Cancelled when the caller wants the operation abandoned.
inline int Cancel_Check(const CancelContext* cancel) {
    if (!cancel || !cancel->callback) return 0;
    return cancel->callback(cancel->handle) ? MethodError_Cancelled : 0;
}

// In all four tables `context` starts as zero bytes of the size that the method asked for,
// `keyInfo` is the key in the form that the method's record names, and `algorithmInfo` is the
// object's copy of the parameters.

struct DigestMethodTable {
    int (*contextSize)(uint32_t* size, const void* algorithmInfo);
    int (*init)(void* context, const void* algorithmInfo, const CancelContext* cancel);
    int (*update)(void* context, const uint8_t* data, uint32_t length, const CancelContext* cancel);
    int (*final)(void* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                 const CancelContext* cancel);
    int (*digestLength)(const void* context, uint32_t* length);
};

struct RandomMethodTable {
    int (*contextSize)(uint32_t* size, const void* algorithmInfo);
    int (*init)(void* context, const void* algorithmInfo, const CancelContext* cancel);
    int (*seed)(void* context, const uint8_t* data, uint32_t length, const CancelContext* cancel);
    int (*generate)(void* context, uint8_t* out, uint32_t length, const CancelContext* cancel);
};

struct CipherMethodTable {
    int (*contextSize)(uint32_t* size, const void* keyInfo, const void* algorithmInfo);
    int (*init)(void* context, const void* keyInfo, const void* algorithmInfo, uint32_t mode,
                const CancelContext* cancel);
    int (*update)(void* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                  const uint8_t* in, uint32_t inLength, const CancelContext* cancel);
    int (*final)(void* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                 const CancelContext* cancel);
    int (*outputLength)(const void* context, uint32_t* length, uint32_t inLength);
    int (*blockSize)(const void* context, uint32_t* size);
    void (*installCleanup)(ContextBuffer* context);  // may be null
};

struct KeyAgreementMethodTable {
    int (*contextSizes)(uint32_t* contextSize, uint32_t* workSize, uint32_t* privateSize,
                        const void* keyInfo, const void* algorithmInfo);
    int (*init)(void* context, void* work, const void* keyInfo, const void* algorithmInfo,
                const CancelContext* cancel);
    int (*phase1)(void* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                  const uint8_t* privateValue, const CancelContext* cancel);
    int (*phase2)(void* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                  const uint8_t* peerValue, uint32_t peerLength, const CancelContext* cancel);
    int (*outputLength)(const void* context, uint32_t* length);
    void (*installCleanup)(ContextBuffer* context);
};

enum Direction {
    Direction_Decrypt = 0,
    Direction_Encrypt = 1,                 // signing too
    Direction_OneWay = Direction_Decrypt,  // digests, the generator and key agreement
};

struct MethodRecord {
    const AlgorithmInfoType* algorithm;
    Direction direction;
    const KeyInfoType* keyType;  // null when the method takes no key
    const void* table;           // the method table of the algorithm's family
};
