// Gathers the parts of an element as a list of items, and writes it once all its lengths are known.
#pragma once

#include "crypto/ber_template/ber_sink.h"
#include "crypto/object/owned_memory.h"

// Of an item, an element and a whole encoding alike.
constexpr uint32_t kMaxBerEncodingLength = 32767;

// An item's code is the identifier octet of a primitive element, whose contents the item holds, or:
enum BerItemCode : uint32_t {
    BerItem_Verbatim = 27,  // the item holds a complete element
    BerItem_End = 30,       // of the constructed element opened last

    BerItem_Continued = 0x400,  // with an identifier: the next item holds more of the contents
    BerItem_Start = 0x4000,     // with an identifier: opens a constructed element
    BerItem_Sort = 0x8000,      // with an END: its components go in the order of their encodings
};

struct BerItem {
    ByteItem data;
    uint32_t code;
    ByteItem tagNumber;

    bool IsEnd() const { return (code & ~BerItem_Sort) == BerItem_End; }
};

struct BerEncoder {
    OwnedMemoryList copies;
    uint32_t itemCount;
    uint32_t itemCapacity;
    BerItem* items;
    uint8_t* output;
    uint32_t outputSize;
    BerSink* sink;
};

void BerEncoder_Init(BerEncoder* encoder, BerSink* sink);
void BerEncoder_Destroy(BerEncoder* encoder);

// The data and the tag number must stay in place until the next flush.
int BerEncoder_AddItem(BerEncoder* encoder, ByteView data, uint32_t code, ByteView tagNumber);

// The same with a copy of the data.
int BerEncoder_AddCopy(BerEncoder* encoder, ByteView data, uint32_t code, ByteView tagNumber);

// The header of a streamed element goes to the sink at once, and BerEncoder_FinishStream ends it.
// An END ends any other.
int BerEncoder_StartConstructed(BerEncoder* encoder, uint8_t identifier, bool streamed);
int BerEncoder_FinishStream(BerEncoder* encoder);

// Writes the gathered items, which must be complete elements, to the sink and forgets them.
int BerEncoder_Flush(BerEncoder* encoder);
