#include "crypto/ber_template/ber_encoder.h"

#include <algorithm>

#include "crypto/ber_template/ber_header.h"
#include "crypto/object/toolkit_memory.h"

namespace {

constexpr uint32_t kItemGrowth = 10;

// As many as a list of 32-bit pointers holds within the encoder's limit on every length.
constexpr uint32_t kMaxItems = kMaxBerEncodingLength / sizeof(uint32_t);

using Items = std::span<const BerItem>;

const BerItem& TakeFirst(Items& items) {
    const BerItem& item = items.front();
    items = items.subspan(1);
    return item;
}

const BerItem& TakeLast(Items& items) {
    const BerItem& item = items.back();
    items = items.first(items.size() - 1);
    return item;
}

bool IsContents(const BerItem& item) {
    return item.code != BerItem_Verbatim && !item.IsEnd() && !(item.code & BerItem_Start);
}

bool IsContinued(const BerItem& item) {
    return IsContents(item) && item.code & BerItem_Continued;
}

// Every length has been checked by now, so this cannot fail. With a null `out` it only measures.
uint32_t WriteHeader(uint8_t* out, const BerItem& item, uint32_t contentsLength) {
    uint32_t size = 0;
    Ber_WriteHeader(out, &size, kMaxBerEncodingLength, static_cast<uint8_t>(item.code),
                    item.tagNumber.View(), nullptr, contentsLength);
    return size;
}

int AddLength(uint32_t* sum, uint32_t length) {
    if (length > kMaxBerEncodingLength - *sum) return ToolkitError_EncodingTooLong;
    *sum += length;
    return 0;
}

// Takes one element off the front of the items, checks its structure and adds its size to `size`.
int BerEncoder_Measure(Items& items, uint32_t* size) {
    const BerItem& first = TakeFirst(items);
    if (first.IsEnd()) return ToolkitError_Failed;
    if (first.code == BerItem_Verbatim) return AddLength(size, first.data.length);

    uint32_t contents = 0;
    if (first.code & BerItem_Start) {
        while (!items.empty() && !items.front().IsEnd()) {
            RETURN_IF_ERROR(BerEncoder_Measure(items, &contents));
        }
        if (items.empty()) return ToolkitError_Failed;
        TakeFirst(items);
    } else {
        contents = first.data.length;
        for (const BerItem* piece = &first; IsContinued(*piece);) {
            if (items.empty() || !IsContents(items.front())) return ToolkitError_Failed;
            piece = &TakeFirst(items);
            RETURN_IF_ERROR(AddLength(&contents, piece->data.length));
        }
    }
    RETURN_IF_ERROR(AddLength(size, contents));
    return AddLength(size, WriteHeader(nullptr, first, contents));
}

// The offset of the first of the sorted elements that is greater than `element`.
int BerEncoder_SortPosition(size_t* position, ByteView element, ByteView sorted) {
    uint32_t length = 0;
    for (*position = 0; *position < sorted.size(); *position += length) {
        RETURN_IF_ERROR(Ber_ElementEnd(&length, sorted.subspan(*position)));
        const ByteView other = sorted.subspan(*position, length);
        if (std::ranges::lexicographical_compare(element, other)) break;
    }
    return 0;
}

void Prepend(const ByteItem& bytes, uint8_t*& front) {
    front -= bytes.length;
    Toolkit_MemCopy(front, bytes.data, bytes.length);
}

// Takes one measured element off the back of the items and writes it just before `front`, which
// moves to its start. Going backwards, each length is known by the time its header is due.
int BerEncoder_WriteBackwards(Items& items, uint8_t*& front) {
    uint8_t* const end = front;
    const BerItem* item = &TakeLast(items);
    if (item->IsEnd()) {
        while (!(items.back().code & BerItem_Start)) {
            uint8_t* const written = front;
            RETURN_IF_ERROR(BerEncoder_WriteBackwards(items, front));
            if (!(item->code & BerItem_Sort)) continue;

            size_t position = 0;
            RETURN_IF_ERROR(BerEncoder_SortPosition(&position, {front, written}, {written, end}));
            std::rotate(front, written, written + position);
        }
        item = &TakeLast(items);
    } else {
        Prepend(item->data, front);
        if (item->code == BerItem_Verbatim) return 0;
        while (!items.empty() && IsContinued(items.back())) {
            item = &TakeLast(items);
            Prepend(item->data, front);
        }
    }
    const auto contentsLength = static_cast<uint32_t>(end - front);
    front -= WriteHeader(nullptr, *item, contentsLength);
    WriteHeader(front, *item, contentsLength);
    return 0;
}

int GrowItems(BerEncoder* encoder) {
    const uint32_t capacity = encoder->itemCapacity + kItemGrowth;
    if (capacity > kMaxItems) return ToolkitError_EncodingTooLong;

    void* items = Toolkit_Realloc(encoder->items, capacity * sizeof(BerItem));
    if (!items) return ToolkitError_NoMemory;
    encoder->items = static_cast<BerItem*>(items);
    encoder->itemCapacity = capacity;
    return 0;
}

int ReserveOutput(BerEncoder* encoder, uint32_t size) {
    if (size <= encoder->outputSize) return 0;

    Toolkit_Free(encoder->output);
    encoder->output = static_cast<uint8_t*>(Toolkit_Alloc(size));
    encoder->outputSize = encoder->output ? size : 0;
    return encoder->output ? 0 : ToolkitError_NoMemory;
}

}  // namespace

void BerEncoder_Init(BerEncoder* encoder, BerSink* sink) {
    *encoder = {.sink = sink};
}

void BerEncoder_Destroy(BerEncoder* encoder) {
    Toolkit_Free(encoder->output);
    Toolkit_Free(encoder->items);
    OwnedMemory_Destroy(&encoder->copies);
}

int BerEncoder_AddItem(BerEncoder* encoder, ByteView data, uint32_t code, ByteView tagNumber) {
    if (Ber_HasHighTagNumber(code) && tagNumber.empty()) return ToolkitError_Failed;
    if (data.size() > kMaxBerEncodingLength) return ToolkitError_EncodingTooLong;
    if (encoder->itemCount == encoder->itemCapacity) RETURN_IF_ERROR(GrowItems(encoder));

    encoder->items[encoder->itemCount++] = {ByteItem_Of(data), code, ByteItem_Of(tagNumber)};
    return 0;
}

int BerEncoder_AddCopy(BerEncoder* encoder, ByteView data, uint32_t code, ByteView tagNumber) {
    uint8_t* copy = nullptr;
    if (!data.empty()) RETURN_IF_ERROR(OwnedMemory_AllocCopy(&encoder->copies, &copy, data));
    return BerEncoder_AddItem(encoder, {copy, data.size()}, code, tagNumber);
}

int BerEncoder_StartConstructed(BerEncoder* encoder, uint8_t identifier, bool streamed) {
    if (!streamed) return BerEncoder_AddItem(encoder, {}, identifier | BerItem_Start, {});

    const uint8_t header[] = {identifier, kIndefiniteLength};
    return encoder->sink->write(encoder->sink, ByteView(header));
}

int BerEncoder_FinishStream(BerEncoder* encoder) {
    return encoder->sink->write(encoder->sink, ByteView(kEndOfContents));
}

int BerEncoder_Flush(BerEncoder* encoder) {
    const Items all(encoder->items, encoder->itemCount);
    if (all.empty()) return 0;

    uint32_t size = 0;
    for (Items items = all; !items.empty();) RETURN_IF_ERROR(BerEncoder_Measure(items, &size));
    RETURN_IF_ERROR(ReserveOutput(encoder, size));
    uint8_t* front = encoder->output + size;
    for (Items items = all; !items.empty();) {
        RETURN_IF_ERROR(BerEncoder_WriteBackwards(items, front));
    }

    OwnedMemory_FreeAll(&encoder->copies);
    encoder->itemCount = 0;
    return encoder->sink->write(encoder->sink, {encoder->output, size});
}
