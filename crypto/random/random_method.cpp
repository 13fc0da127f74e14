// The MD5 generator as the dispatch layer knows it.
#include "crypto/object/algorithm_object.h"
#include "crypto/random/md5_random.h"
#include "crypto/random/random_handler.h"

namespace {

// AlgorithmHandler_BindKeyless asks for this size first and passes a context of that size to Init.
int ContextSize(uint32_t* size, const void*) {
    *size = sizeof(Md5RandomState);
    return 0;
}

int Init(void* context, const void*, const CancelContext*) {
    Md5Random_Init(static_cast<Md5RandomState*>(context));
    return 0;
}

int Seed(void* context, const uint8_t* data, uint32_t length, const CancelContext*) {
    // The generator reports no errors and the cancel context is not consulted, so a call runs to
    // its end and yields 0.
    Md5Random_Seed(static_cast<Md5RandomState*>(context), data, length);
    return 0;
}

int Generate(void* context, uint8_t* out, uint32_t length, const CancelContext*) {
    Md5Random_Generate(static_cast<Md5RandomState*>(context), out, length);
    return 0;
}

AlgorithmHandler* CreateHandler(const AlgorithmInfoType* type, AlgorithmObject* object) {
    // Null asks for a new handler, and a null result means that memory ran out.
    return RandomHandler_Create(nullptr, type, AlgInfo_Stored(type, object));
}

constexpr RandomMethodTable Md5RandomMethodTable = {ContextSize, Init, Seed, Generate};
constexpr AlgorithmInfoType Md5RandomAlgInfo = {AlgInfo_SetNoParameters, CreateHandler};
// MethodList_Bind compares algorithm addresses, so this must point to the same object that
// AlgInfo_Md5Random yields.
constexpr MethodRecord Md5RandomMethod = {&Md5RandomAlgInfo, Direction_OneWay, nullptr,
                                          &Md5RandomMethodTable};

}  // namespace

// The null ends the search loop; records before it are tried in order.
constexpr const MethodRecord* RandomMethodList[] = {&Md5RandomMethod, nullptr};

int AlgInfo_Md5Random(const AlgorithmInfoType** type) {
    return AlgInfo_Yield(type, Md5RandomAlgInfo);
}
