/*
 * Connects the operations of the random family to whichever method is bound. Create prepares the
 * handler, init picks a method and builds its context, and seed and generate forward to that
 * method, translating its results. These last two rely on the table and context left by a
 * successful init.
 */
#include "crypto/random/random_handler.h"

#include "base/memory.h"

namespace {

constexpr RandomOperations kOperations = {
    {HandlerFamily_Random, AlgorithmHandler_ReleaseContext},
    RandomHandler_Init,
    RandomHandler_Seed,
    RandomHandler_Generate,
};

}  // namespace

RandomHandler* RandomHandler_Create(RandomHandler* handler, const AlgorithmInfoType* algorithm,
                                    const void* algorithmInfo) {
    // Construct overwrites the whole record, so a handler passed in must not own a context yet.
    if (!handler) handler = Mem_New<RandomHandler>();
    if (!handler) return nullptr;
    AlgorithmHandler_Construct(handler, &kOperations,
                               AlgorithmHandler_BindKeyless<RandomMethodTable>, algorithm,
                               algorithmInfo);
    return handler;
}

int RandomHandler_Init(AlgorithmHandler* handler, MethodList methods, const CancelContext* cancel) {
    // There is no key or mode to pass. A record in `methods` must therefore have a null key type,
    // because KeyObject_GetInfoInternal refuses a null key.
    return MethodList_Bind(handler, Direction_OneWay, nullptr, 0, methods, cancel);
}

int RandomHandler_Seed(AlgorithmHandler* handler, const uint8_t* data, uint32_t length,
                       const CancelContext* cancel) {
    const auto& method = AlgorithmHandler_Methods<RandomMethodTable>(handler);
    return Toolkit_MapMethodError(method.seed(handler->context.data, data, length, cancel));
}

int RandomHandler_Generate(AlgorithmHandler* handler, uint8_t* out, uint32_t length,
                           const CancelContext* cancel) {
    const auto& method = AlgorithmHandler_Methods<RandomMethodTable>(handler);
    return Toolkit_MapMethodError(method.generate(handler->context.data, out, length, cancel));
}
