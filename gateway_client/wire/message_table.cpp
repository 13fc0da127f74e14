#include "gateway_client/wire/message_table.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "base/memory.h"

namespace {

constexpr uint32_t kHashMultiplier = 31;

// ASCII only, whatever locale the host has set.
char ToLower(char character) {
    const bool isCapital = character >= 'A' && character <= 'Z';
    return isCapital ? static_cast<char>(character - 'A' + 'a') : character;
}

MessageField*& BucketOf(const MessageTable& table, uint32_t hash) {
    return table.buckets[static_cast<int>(hash & INT32_MAX) % table.bucketCount];
}

void Link(MessageTable& table, MessageField* field) {
    field->next = std::exchange(BucketOf(table, field->hash), field);
}

// Gives the table new, empty buckets. The old ones are the caller's to free.
bool ReplaceBuckets(MessageTable& table, int count) {
    MemPtr<MessageField*[]> buckets = Mem_NewArray<MessageField*>(count);
    if (!buckets) return false;
    table.buckets = buckets.release();
    table.bucketCount = count;
    table.growThreshold = static_cast<int>(static_cast<float>(count) * table.loadFactor);
    return true;
}

// Hands each entry to `take`, which may relink or free it, and then frees the buckets.
template <typename Take>
void DrainBuckets(MessageField** buckets, int count, Take take) {
    for (MessageField* field : std::span(buckets, count)) {
        while (field) take(std::exchange(field, field->next));
    }
    Mem_Free(buckets);
}

uint32_t LengthOf(const char* text) {
    return static_cast<uint32_t>(std::string_view(text).size());
}

uint32_t TextLengthOf(const void* value, int type) {
    return type & FieldType_Text ? LengthOf(static_cast<const char*>(value)) : 0;
}

}  // namespace

uint32_t MessageTable_HashName(std::string_view name) {
    uint32_t hash = 0;
    for (const char character : name) {
        hash = hash * kHashMultiplier + static_cast<int8_t>(ToLower(character));
    }
    return hash;
}

bool MessageTable_NamesEqual(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, ToLower, ToLower);
}

MessageTable* MessageTable_Create(const MessageTableParameters* parameters) {
    const MessageTableParameters chosen = parameters ? *parameters : MessageTableParameters();
    MemPtr<MessageTable> table(Mem_New<MessageTable>());
    if (!table) return nullptr;
    table->loadFactor = chosen.loadFactor;
    table->hashName = chosen.hashName;
    table->namesEqual = chosen.namesEqual;
    return ReplaceBuckets(*table, std::max(chosen.bucketCount, 1)) ? table.release() : nullptr;
}

void MessageTable_Free(MessageTable* table) {
    if (!table) return;
    DrainBuckets(table->buckets, table->bucketCount, [](MessageField* field) {
        Mem_Free(field->name);
        Mem_Free(field->value);
        Mem_Delete(field);
    });
    Mem_Delete(table);
}

MessageField* MessageTable_FindEntry(const MessageTable* table, uint32_t hash,
                                     std::string_view name) {
    for (MessageField* field = BucketOf(*table, hash); field; field = field->next) {
        if (field->hash == hash && table->namesEqual(field->Name(), name)) return field;
    }
    return nullptr;
}

int MessageTable_Grow(MessageTable* table) {
    const MessageTable old = *table;
    if (!ReplaceBuckets(*table, 2 * old.bucketCount + 1)) return 0;
    DrainBuckets(old.buckets, old.bucketCount, [&](MessageField* field) { Link(*table, field); });
    return 1;
}

MessageField* MessageTable_Insert(MessageTable* table, uint32_t hash, char* name, void* value,
                                  int type, FieldLengths lengths) {
    // A table that cannot grow only gets longer chains.
    if (table->entryCount >= table->growThreshold) MessageTable_Grow(table);

    auto* field = Mem_New<MessageField>();
    if (!field) return nullptr;
    *field = {.hash = hash,
              .name = name,
              .value = value,
              .type = type,
              .timesSet = 1,
              .lengths = lengths};
    Link(*table, field);
    ++table->entryCount;
    return field;
}

MessageField* MessageTable_Set(MessageTable* table, char* name, void* value, int type,
                               const FieldLengths* lengths) {
    MessageField* field = nullptr;
    if (value) {
        const FieldLengths given =
            lengths ? *lengths
                    : FieldLengths{.name = LengthOf(name), .value = TextLengthOf(value, type)};
        const std::string_view key(name, given.name);
        const uint32_t hash = table->hashName(key);
        field = MessageTable_FindEntry(table, hash, key);
        if (field) {
            std::swap(field->value, value);
            field->type = type;
            field->lengths.value = given.value;
            ++field->timesSet;
        } else if (MessageField* added =
                       MessageTable_Insert(table, hash, name, value, type, given)) {
            return added;
        }
    }
    // Whatever the table does not hold now: the name, and the old or the refused value.
    Mem_Free(name);
    Mem_Free(value);
    return field;
}

void* MessageTable_Get(const MessageTable* table, std::string_view name, int* outType) {
    const MessageField* field = MessageTable_FindEntry(table, table->hashName(name), name);
    if (!field) return nullptr;
    if (outType) *outType = field->type;
    return field->value;
}
