/*
 * Holds one key in several forms. Setting fills an empty key; getting returns a stored form, or
 * converts from one and files the answer for the next request. The public functions check the
 * handle and turn the accessor into a type, then use the internal pair.
 */
#include "crypto/object/key_object.h"

#include "base/memory.h"

namespace {

// Its address marks an object as a key.
constexpr char kKeyKind = 'K';

}  // namespace

int KeyObject_Create(KeyObject** handle) {
    KeyObject* key = *handle = Mem_New<KeyObject>();
    if (!key) return ToolkitError_NoMemory;
    key->kind = &kKeyKind;
    key->self = key;
    return 0;
}

void KeyObject_Destroy(KeyObject** handle) {
    KeyObject* key = std::exchange(*handle, nullptr);
    // The check accepts null, so null needs a test of its own.
    if (!key || KeyObject_Check(key) != 0) return;

    key->self = nullptr;
    OwnedMemory_Destroy(&key->memory);
    Mem_Delete(key);
}

int KeyObject_SetInfo(KeyObject* key, KeyInfoAccessor accessor, const void* info) {
    RETURN_IF_ERROR(KeyObject_Check(key));
    const KeyInfoType* type = nullptr;
    // Accessors answer 1 on success, as KeyInfo_Yield does, so 0 is the failure here.
    if (accessor(&type) == 0) return ToolkitError_WrongOperation;
    return KeyObject_SetInfoInternal(key, type, info);
}

int KeyObject_GetInfo(const void** info, KeyObject* key, KeyInfoAccessor accessor) {
    RETURN_IF_ERROR(KeyObject_Check(key));
    const KeyInfoType* type = nullptr;
    if (accessor(&type) == 0) return ToolkitError_WrongOperation;
    return KeyObject_GetInfoInternal(info, key, type);
}

int KeyObject_Check(const KeyObject* key) {
    return !key || ToolkitObject_Is(key, &kKeyKind) ? 0 : ToolkitError_BadKeyObject;
}

int KeyObject_SetInfoInternal(KeyObject* key, const KeyInfoType* type, const void* info) {
    if (!key) return ToolkitError_BadKeyObject;
    if (key->infos.count != 0) return ToolkitError_KeyAlreadySet;

    const int result = type->set(key, info);
    // The set function may have added entries before it failed. Dropping them lets another set be
    // tried; buffers already in the key's memory stay there until the key is destroyed.
    if (result != 0) key->infos.count = 0;
    return result;
}

int KeyObject_GetInfoInternal(const void** info, KeyObject* key, const KeyInfoType* type) {
    if (!key) return ToolkitError_BadKeyObject;
    if (key->infos.count == 0) return ToolkitError_KeyNotSet;
    if (InfoList_Find(key, info, type) == 0) return 0;

    RETURN_IF_ERROR(type->get(info, key));
    return InfoList_Add(key, type, *info);
}

int KeyInfo_GetUnavailable(const void**, KeyObject*) {
    return ToolkitError_WrongKeyInfo;
}
