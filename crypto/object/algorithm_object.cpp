/*
 * Manages the life of an algorithm object and the choice of its algorithm. An accessor yields a
 * type record; the record's `set` files the parameters in the object, and its `createHandler` then
 * builds the handler through which later operations run. SetInfo and GetInfo check the object and
 * then call their Internal forms, which take it as valid.
 */
#include "crypto/object/algorithm_object.h"

#include "base/memory.h"
#include "base/scope_guard.h"

namespace {

// Its address marks an object as an algorithm.
constexpr char kAlgorithmKind = 'A';

}  // namespace

int AlgorithmObject_Create(AlgorithmObject** handle) {
    AlgorithmObject* object = *handle = Mem_New<AlgorithmObject>();
    if (!object) return ToolkitError_NoMemory;
    object->kind = &kAlgorithmKind;
    object->self = object;
    return 0;
}

void AlgorithmObject_Destroy(AlgorithmObject** handle) {
    // The caller's handle is cleared even if the check then refuses the object, in which case
    // nothing is freed.
    AlgorithmObject* object = std::exchange(*handle, nullptr);
    if (AlgorithmObject_Check(object) != 0) return;

    object->self = nullptr;
    // The handler goes before the object's memory, because the parameters it points to can lie
    // there.
    if (object->handler) object->handler->operations->destroy(object->handler);
    Mem_Delete(object->handler);
    OwnedMemory_Destroy(&object->memory);
    Mem_Delete(object);
}

int AlgorithmObject_SetInfo(AlgorithmObject* object, AlgInfoAccessor accessor, const void* info) {
    RETURN_IF_ERROR(AlgorithmObject_Check(object));
    const AlgorithmInfoType* type = nullptr;
    if (accessor(&type) != 0) return ToolkitError_BadAlgorithmInfo;
    return AlgorithmObject_SetInfoInternal(object, type, info);
}

int AlgorithmObject_GetInfo(const void** info, AlgorithmObject* object, AlgInfoAccessor accessor) {
    RETURN_IF_ERROR(AlgorithmObject_Check(object));
    const AlgorithmInfoType* type = nullptr;
    if (accessor(&type) != 0) return ToolkitError_BadAlgorithmInfo;
    return AlgorithmObject_GetInfoInternal(info, object, type);
}

int AlgorithmObject_Check(const AlgorithmObject* object) {
    return ToolkitObject_Is(object, &kAlgorithmKind) ? 0 : ToolkitError_BadAlgorithmObject;
}

int AlgorithmObject_CheckOptional(const AlgorithmObject* random) {
    return !random || AlgorithmObject_Check(random) == 0 ? 0 : ToolkitError_BadRandomObject;
}

int AlgorithmObject_CheckKind(const AlgorithmObject* object, HandlerFamily family) {
    // A type without createHandler leaves the handler null, so an object with information filed
    // can still end here.
    if (!object->handler) return ToolkitError_AlgorithmNotSet;
    return object->handler->operations->family == family ? 0 : ToolkitError_WrongOperation;
}

int AlgorithmObject_CheckReady(const AlgorithmObject* object, HandlerFamily family) {
    RETURN_IF_ERROR(AlgorithmObject_CheckKind(object, family));
    return object->flags & AlgorithmFlag_Initialised ? 0 : ToolkitError_NotInitialised;
}

int AlgorithmObject_SetInfoInternal(AlgorithmObject* object, const AlgorithmInfoType* type,
                                    const void* info) {
    // An object that already has information accepts only a type that replaces the IV, and only
    // when its IV flag is set.
    const bool mayChange = type->replacesIv && (object->flags & AlgorithmFlag_HasIv);
    if (object->infos.count != 0 && !mayChange) return ToolkitError_AlgorithmAlreadySet;
    if (!type->createHandler) return type->set(type, object, info);

    // Makes the object count as empty again if `set` or the handler's creation fails, so that
    // another SetInfo is not refused as already set. Memory already taken stays with the object.
    ScopeGuard undo([object] {
        object->infos.count = 0;
        object->flags = 0;
    });
    RETURN_IF_ERROR(type->set(type, object, info));
    object->handler = type->createHandler(type, object);
    if (!object->handler) return ToolkitError_NoMemory;
    undo.Dismiss();
    return 0;
}

int AlgorithmObject_GetInfoInternal(const void** info, AlgorithmObject* object,
                                    const AlgorithmInfoType* type) {
    if (object->infos.count == 0) return ToolkitError_AlgorithmNotSet;
    // What was filed under this very type wins; the type's own `get` is asked only when the lookup
    // fails.
    if (InfoList_Find(object, info, type) == 0) return 0;
    return type->get(type, info, object);
}

void AlgorithmObject_Reset(AlgorithmObject* object) {
    OwnedMemory_Destroy(&object->memory);
    object->infos = {};
}

int AlgInfo_SetNoParameters(const AlgorithmInfoType* type, AlgorithmObject* object, const void*) {
    return InfoList_Add(object, type, nullptr);
}

int AlgInfo_GetUnavailable(const AlgorithmInfoType*, const void**, AlgorithmObject*) {
    return ToolkitError_WrongAlgorithmInfo;
}

const void* AlgInfo_Stored(const AlgorithmInfoType* type, const AlgorithmObject* object) {
    // A filed null and a missing entry look the same to the caller.
    const void* info = nullptr;
    return InfoList_Find(object, &info, type) == 0 ? info : nullptr;
}
