/*
 * Finds a method for a handler and binds it. The search filters the records by algorithm and
 * direction, obtains the key in the form that a record names, and lets the handler's own bind
 * function prepare the context. Operations then reach the method through `methodTable`, so a
 * successful bind has to come before them.
 */
#include "crypto/object/handler.h"

#include "crypto/object/key_object.h"

namespace {

int TryMethod(AlgorithmHandler* handler, const MethodRecord* method, KeyObject* key, uint32_t mode,
              const CancelContext* cancel) {
    const void* keyInfo = nullptr;
    if (method->keyType) RETURN_IF_ERROR(KeyObject_GetInfoInternal(&keyInfo, key, method->keyType));
    // The record is passed along because `methodTable` is set only once the bind has succeeded.
    RETURN_IF_ERROR(handler->bind(handler, keyInfo, mode, method, cancel));
    handler->methodTable = method->table;
    return 0;
}

// After these, another method would fare no better.
bool EndsTheSearch(int result) {
    return result == ToolkitError_NoMemory || result == ToolkitError_Cancelled ||
           result == ToolkitError_Fatal;
}

}  // namespace

void AlgorithmHandler_Construct(AlgorithmHandler* handler, const HandlerOperations* operations,
                                BindFunction* bind, const AlgorithmInfoType* algorithm,
                                const void* algorithmInfo) {
    *handler = {.operations = operations,
                .algorithm = algorithm,
                .algorithmInfo = algorithmInfo,
                .bind = bind};
}

void AlgorithmHandler_ReleaseContext(AlgorithmHandler* handler) {
    ContextBuffer_Free(&handler->context);
}

int MethodList_Bind(AlgorithmHandler* handler, Direction direction, KeyObject* key, uint32_t mode,
                    MethodList methods, const CancelContext* cancel) {
    int result = ToolkitError_NoMethod;
    for (; methods && *methods; ++methods) {
        const MethodRecord* method = *methods;
        if (method->algorithm != handler->algorithm || method->direction != direction) continue;

        // A failure such as ToolkitError_WrongKeyInfo moves the search on, since a later record
        // may accept another form of the key.
        result = TryMethod(handler, method, key, mode, cancel);
        if (result == 0 || EndsTheSearch(result)) break;
    }
    return result;
}
