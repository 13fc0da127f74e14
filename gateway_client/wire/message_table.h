// One decoded message: a hash table from a field's name, in any letter case, to its typed value.
// The table owns its names and values, which are blocks from Mem_Alloc.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

enum FieldType : int {
    FieldType_Integer = 1,  // int32_t
    FieldType_Float = 2,
    FieldType_Text = 4,    // zero-terminated in memory
    FieldType_Double = 8,  // Bexlow only
};

// How many bytes a name and a text came with. A zero-terminated block cannot tell, for the bytes
// may hold NULs of their own.
struct FieldLengths {
    uint32_t name;
    uint32_t value;  // of a text; 0 for a number
};

struct MessageField {
    MessageField* next;  // in the same bucket
    uint32_t hash;
    char* name;  // its bytes, then a terminator
    void* value;
    int type;
    int timesSet;  // how often the message held the name; the value is the last one's
    FieldLengths lengths;

    std::string_view Name() const { return {name, lengths.name}; }
};

// A name is all the bytes that came, NULs included.
uint32_t MessageTable_HashName(std::string_view name);
bool MessageTable_NamesEqual(std::string_view a, std::string_view b);

struct MessageTableParameters {
    uint32_t (*hashName)(std::string_view name) = MessageTable_HashName;
    bool (*namesEqual)(std::string_view a, std::string_view b) = MessageTable_NamesEqual;
    float loadFactor = 0.75F;
    int bucketCount = 10;
};

struct MessageTable {
    MessageField** buckets;
    int bucketCount;
    int growThreshold;
    float loadFactor;
    int entryCount;
    uint32_t (*hashName)(std::string_view name);
    bool (*namesEqual)(std::string_view a, std::string_view b);
};

// Null parameters stand for the defaults. Gives null when memory is out.
MessageTable* MessageTable_Create(const MessageTableParameters* parameters);
void MessageTable_Free(MessageTable* table);

struct MessageTableDeleter {
    void operator()(MessageTable* table) const { MessageTable_Free(table); }
};
using MessageTablePtr = std::unique_ptr<MessageTable, MessageTableDeleter>;

// Stores a field, in place of the value and type that its name had. Takes over the name and the
// value even when it gives null, which it does for a null value and when memory is out. Without
// `lengths`, the name and a text end at their first NUL.
MessageField* MessageTable_Set(MessageTable* table, char* name, void* value, int type,
                               const FieldLengths* lengths = nullptr);

// The value, or null. `outType` may be null.
void* MessageTable_Get(const MessageTable* table, std::string_view name, int* outType);

// The steps of those two. After a failed insertion the name and the value are still the caller's;
// after a failed growth the table is as it was.
MessageField* MessageTable_FindEntry(const MessageTable* table, uint32_t hash,
                                     std::string_view name);
MessageField* MessageTable_Insert(MessageTable* table, uint32_t hash, char* name, void* value,
                                  int type, FieldLengths lengths);
int MessageTable_Grow(MessageTable* table);
