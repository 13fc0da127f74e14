// One decoded message: a hash table from a field's name, in any letter case, to its typed value.
// The table owns its names and values, which are blocks from Mem_Alloc.
#pragma once

#include <cstdint>
#include <memory>

enum FieldType : int {
    FieldType_Integer = 1,  // int32_t
    FieldType_Float = 2,
    FieldType_Text = 4,    // zero-terminated in memory
    FieldType_Double = 8,  // Bexlow only
};

struct MessageField {
    MessageField* next;  // in the same bucket
    uint32_t hash;
    char* name;
    void* value;
    int type;
    int timesSet;  // how often the message held the name; the value is the last one's
};

uint32_t MessageTable_HashName(const char* name);
bool MessageTable_NamesEqual(const char* a, const char* b);

struct MessageTableParameters {
    uint32_t (*hashName)(const char* name) = MessageTable_HashName;
    bool (*namesEqual)(const char* a, const char* b) = MessageTable_NamesEqual;
    float loadFactor = 0.75F;
    int bucketCount = 10;
};

struct MessageTable {
    MessageField** buckets;
    int bucketCount;
    int growThreshold;
    float loadFactor;
    int entryCount;
    uint32_t (*hashName)(const char* name);
    bool (*namesEqual)(const char* a, const char* b);
};

// Null parameters stand for the defaults. Gives null when memory is out.
MessageTable* MessageTable_Create(const MessageTableParameters* parameters);
void MessageTable_Free(MessageTable* table);

struct MessageTableDeleter {
    void operator()(MessageTable* table) const { MessageTable_Free(table); }
};
using MessageTablePtr = std::unique_ptr<MessageTable, MessageTableDeleter>;

// Stores a field, in place of the value and type that its name had. Takes over the name and the
// value even when it gives null, which it does for a null value and when memory is out.
MessageField* MessageTable_Set(MessageTable* table, char* name, void* value, int type);

// The value, or null. `outType` may be null.
void* MessageTable_Get(const MessageTable* table, const char* name, int* outType);

// The steps of those two. After a failed insertion the name and the value are still the caller's;
// after a failed growth the table is as it was.
MessageField* MessageTable_FindEntry(const MessageTable* table, uint32_t hash, const char* name);
MessageField* MessageTable_Insert(MessageTable* table, uint32_t hash, char* name, void* value,
                                  int type);
int MessageTable_Grow(MessageTable* table);
