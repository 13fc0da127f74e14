// The inside of a key, and the table that defines one form of key information.
#pragma once

#include "crypto/object/info_list.h"

struct KeyObject : ToolkitObject {};

struct KeyInfoType {
    // Copies the caller's information into the key's memory and adds its entries to the key's list.
    int (*set)(KeyObject* key, const void* info);

    // Produces this form from another one that the key holds. The caller files the answer.
    int (*get)(const void** info, KeyObject* key);
};

// Passes null, since some methods need no key.
int KeyObject_Check(const KeyObject* key);

// A Set that fails leaves the key empty.
int KeyObject_SetInfoInternal(KeyObject* key, const KeyInfoType* type, const void* info);
int KeyObject_GetInfoInternal(const void** info, KeyObject* key, const KeyInfoType* type);

// The Get of a form that no other form converts to.
int KeyInfo_GetUnavailable(const void** info, KeyObject* key);

// The body of a KeyInfoAccessor.
inline int KeyInfo_Yield(const KeyInfoType** answer, const KeyInfoType& type) {
    *answer = &type;
    return 1;
}
