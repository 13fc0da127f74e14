// A handler is the part of an algorithm object that does the work: the entry points forward to the
// operations of its family, and those call the method that it has bound. Results are toolkit codes.
#pragma once

#include "base/result.h"
#include "crypto/object/method.h"

struct AlgorithmHandler;

enum HandlerFamily {
    HandlerFamily_Digest,
    HandlerFamily_Random,
    HandlerFamily_Cipher,
    HandlerFamily_Signature,
    HandlerFamily_KeyAgreement,
};

struct HandlerOperations {
    HandlerFamily family;
    void (*destroy)(AlgorithmHandler* handler);  // releases what it holds, but not the handler
};

// Sizes the handler's context for a method and runs the method's Init.
using BindFunction = int(AlgorithmHandler* handler, const void* keyInfo, uint32_t mode,
                         const MethodRecord* method, const CancelContext* cancel);

// A handler that needs more derives from this one and stays a plain record.
struct AlgorithmHandler {
    const HandlerOperations* operations;  // one of the tables below
    const void* methodTable;              // of the bound method
    const AlgorithmInfoType* algorithm;   // what a method must implement to be chosen
    const void* algorithmInfo;
    BindFunction* bind;  // null in a handler that leaves the binding to inner ones
    ContextBuffer context;
};

void AlgorithmHandler_Construct(AlgorithmHandler* handler, const HandlerOperations* operations,
                                BindFunction* bind, const AlgorithmInfoType* algorithm,
                                const void* algorithmInfo);

// The Destroy of a handler that holds nothing but its context.
void AlgorithmHandler_ReleaseContext(AlgorithmHandler* handler);

// Binds the first method that fits. Otherwise the result is that of the last one tried, or
// ToolkitError_NoMethod when there was none to try.
int MethodList_Bind(AlgorithmHandler* handler, Direction direction, KeyObject* key, uint32_t mode,
                    MethodList methods, const CancelContext* cancel);

// The table of the method that the handler has bound.
template <typename MethodTable>
const MethodTable& AlgorithmHandler_Methods(const AlgorithmHandler* handler) {
    return *static_cast<const MethodTable*>(handler->methodTable);
}

// The bind function of the digests and the generator, whose methods take no key.
template <typename MethodTable>
int AlgorithmHandler_BindKeyless(AlgorithmHandler* handler, const void*, uint32_t,
                                 const MethodRecord* method, const CancelContext* cancel) {
    const auto* table = static_cast<const MethodTable*>(method->table);
    uint32_t size = 0;
    RETURN_IF_ERROR(Toolkit_MapMethodError(table->contextSize(&size, handler->algorithmInfo)));
    RETURN_IF_ERROR(ContextBuffer_Resize(&handler->context, size));
    return Toolkit_MapMethodError(
        table->init(handler->context.data, handler->algorithmInfo, cancel));
}

// The shapes that several operations share.
using InitOperation = int(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                          const CancelContext* cancel);
using AbsorbOperation = int(AlgorithmHandler* handler, const uint8_t* data, uint32_t length,
                            const CancelContext* cancel);
using UpdateOperation = int(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength,
                            uint32_t maxOut, const uint8_t* in, uint32_t inLength,
                            AlgorithmObject* random, const CancelContext* cancel);
using OutputOperation = int(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength,
                            uint32_t maxOut, AlgorithmObject* random, const CancelContext* cancel);

struct DigestOperations : HandlerOperations {
    InitOperation* init;
    AbsorbOperation* update;
    int (*final)(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                 const CancelContext* cancel);
};

struct RandomOperations : HandlerOperations {
    int (*init)(AlgorithmHandler* handler, MethodList methods, const CancelContext* cancel);
    AbsorbOperation* seed;
    int (*generate)(AlgorithmHandler* handler, uint8_t* out, uint32_t length,
                    const CancelContext* cancel);
};

struct CipherOperations : HandlerOperations {
    int (*blockSize)(AlgorithmHandler* handler, uint32_t* size);
    InitOperation* encryptInit;
    InitOperation* decryptInit;
    UpdateOperation* encryptUpdate;
    UpdateOperation* decryptUpdate;
    OutputOperation* encryptFinal;
    OutputOperation* decryptFinal;
};

struct SignatureOperations : HandlerOperations {
    InitOperation* signInit;
    InitOperation* verifyInit;
    AbsorbOperation* signUpdate;
    AbsorbOperation* verifyUpdate;
    OutputOperation* signFinal;
    int (*verifyFinal)(AlgorithmHandler* handler, const uint8_t* signature,
                       uint32_t signatureLength, AlgorithmObject* random,
                       const CancelContext* cancel);
};

struct KeyAgreementOperations : HandlerOperations {
    InitOperation* init;
    OutputOperation* phase1;
    int (*phase2)(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                  const uint8_t* peerValue, uint32_t peerLength, const CancelContext* cancel);
};
