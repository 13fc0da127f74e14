/*
 * Files each piece of information in an array that grows by one entry per addition, and finds it
 * again by comparing type addresses from the front.
 */
#include "crypto/object/info_list.h"

int InfoList_Add(ToolkitObject* object, const void* type, const void* info) {
    InfoList& list = object->infos;
    void* entries = list.entries;
    RETURN_IF_ERROR(
        OwnedMemory_Grow(&object->memory, &entries, (list.count + 1) * sizeof(InfoEntry)));
    // Growing may have moved the array, so the new address is stored before the entry is written.
    list.entries = static_cast<InfoEntry*>(entries);
    list.entries[list.count++] = {type, info};
    return 0;
}

int InfoList_Find(const ToolkitObject* object, const void** info, const void* type) {
    for (const InfoEntry& entry : std::span(object->infos.entries, object->infos.count)) {
        if (entry.type != type) continue;
        *info = entry.info;
        return 0;
    }
    return ToolkitError_NotSupported;
}
