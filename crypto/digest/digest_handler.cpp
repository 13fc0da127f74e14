/*
 * Gives all digests one handler, which forwards each call to the method table bound at Init and
 * maps the method's codes to toolkit codes. Init has to come first, because Update and Final work
 * on the context that binding sets up.
 */
#include "crypto/digest/digest_handler.h"

#include "base/memory.h"

namespace {

// The handler adds no fields to its base, so the base's release function serves as its destroy
// function.
constexpr DigestOperations kOperations = {
    {HandlerFamily_Digest, AlgorithmHandler_ReleaseContext},
    DigestHandler_Init,
    DigestHandler_Update,
    DigestHandler_Final,
};

}  // namespace

AlgorithmHandler* DigestHandler_Create(const AlgorithmInfoType* type, AlgorithmObject*) {
    auto* handler = Mem_New<DigestHandler>();
    if (handler) DigestHandler_Construct(handler, type);
    return handler;
}

// The null stands for the algorithm's parameters, as digests have none. Nothing is allocated here,
// so the handler can be a member of another one.
void DigestHandler_Construct(DigestHandler* handler, const AlgorithmInfoType* algorithm) {
    AlgorithmHandler_Construct(handler, &kOperations,
                               AlgorithmHandler_BindKeyless<DigestMethodTable>, algorithm, nullptr);
}

int DigestHandler_Init(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                       const CancelContext* cancel) {
    return MethodList_Bind(handler, Direction_OneWay, key, 0, methods, cancel);
}

int DigestHandler_Update(AlgorithmHandler* handler, const uint8_t* data, uint32_t length,
                         const CancelContext* cancel) {
    const auto& method = AlgorithmHandler_Methods<DigestMethodTable>(handler);
    return Toolkit_MapMethodError(method.update(handler->context.data, data, length, cancel));
}

int DigestHandler_Final(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength,
                        uint32_t maxOut, const CancelContext* cancel) {
    const auto& method = AlgorithmHandler_Methods<DigestMethodTable>(handler);
    return Toolkit_MapMethodError(
        method.final(handler->context.data, out, outLength, maxOut, cancel));
}
