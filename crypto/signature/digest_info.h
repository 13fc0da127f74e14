// What an RSA signature wraps around a digest (RFC 2313, 10.1.2): a DigestInfo, which names the
// digest by its AlgorithmIdentifier. The results are toolkit codes.
#pragma once

#include "crypto/object/algorithm_object.h"

struct AlgorithmIdInfo;

// In both tables `work` is an object that holds information and buffers for one operation.

struct AlgorithmIdHandlers {
    int (*check)(const AlgorithmIdInfo* id, AlgorithmObject* work, const ByteItem& element);
    int (*encode)(const AlgorithmIdInfo* id, const ByteItem** encoding, AlgorithmObject* work);
};

struct AlgorithmIdParamHandlers {
    int (*check)(const AlgorithmIdInfo* id, AlgorithmObject* work, const ByteItem& parameters);
    int (*make)(const AlgorithmIdInfo* id, ByteItem* parameters, AlgorithmObject* work);
};

struct AlgorithmIdInfo {
    const AlgorithmIdHandlers* handlers;
    ByteView oid;  // the contents octets
    const AlgorithmIdParamHandlers* parameters;
    const AlgorithmInfoType* digest;
};

extern const AlgorithmIdInfo Md2AlgorithmIdInfo;
extern const AlgorithmIdInfo Md5AlgorithmIdInfo;
extern const AlgorithmIdInfo Sha1AlgorithmIdInfo;

// Records the digest in `work` if the element names it; ToolkitError_WrongAlgorithmInfo if it names
// another.
int AlgorithmId_Check(const AlgorithmIdInfo* id, AlgorithmObject* work, const ByteItem& element);

// `work` must hold the digest, and owns the encoding.
int AlgorithmId_Encode(const AlgorithmIdInfo* id, const ByteItem** encoding, AlgorithmObject* work);

int DigestInfo_Encode(uint8_t* buffer, uint32_t* length, uint32_t capacity, ByteItem algorithmId,
                      ByteView digest);
