/*
 * Builds and takes apart the padded block inside the handler's own buffer, with one template for
 * each direction. The two block types differ only in their type number and in the lambda that
 * fills or recognises a pad byte. Encoding expects the collected input at the start of the block
 * and leaves it at the end. Decoding stops at the first byte that is not padding and yields what
 * follows it.
 */
#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "crypto/rsa/pkcs1.h"

namespace {

// Each with the zero byte before it.
enum BlockType : uint16_t {
    BlockType_1 = 0x0001,
    BlockType_2 = 0x0002,
};

constexpr uint8_t kType1Pad = 0xFF;
constexpr uint8_t kSeparator = 0x00;
constexpr uint32_t kFrameLength = sizeof(BlockType) + sizeof kSeparator;

// Lays out all that precedes the data behind it, and swaps the two only once nothing can fail.
template <typename FillPad>
int Encode(RsaPkcs1Handler* handler, BlockType type, FillPad fillPad) {
    const ByteSpan block(handler->block, handler->blockLength);
    // This also keeps the pad length below, room.size() - kFrameLength, from wrapping around.
    if (handler->collected + kFrameLength > block.size()) return ToolkitError_BadInputLength;

    // With a 16-byte block and 5 collected bytes, the 11 bytes behind them take 00 02, 8 pad bytes
    // and 00; rotating by 5 then puts these 11 first and the data last.
    const ByteSpan room = block.subspan(handler->collected);
    ByteWriter prefix(room);
    prefix.U16(type);
    for (uint8_t& pad : prefix.Reserve(room.size() - kFrameLength)) RETURN_IF_ERROR(fillPad(pad));
    prefix.U8(kSeparator);

    std::rotate(block.begin(), block.begin() + handler->collected, block.end());
    return 0;
}

template <typename IsPad>
int Decode(ByteReader block, BlockType type, IsPad isPad, ByteItem* data) {
    const uint16_t foundType = block.U16();
    uint8_t byte = block.U8();
    while (block.Ok() && isPad(byte)) byte = block.U8();
    if (!block.Ok() || foundType != type || byte != kSeparator) return ToolkitError_BadData;

    *data = ByteItem_Of(block.Rest());
    return 0;
}

}  // namespace

int Pkcs1_EncodeType1(RsaPkcs1Handler* handler, AlgorithmObject*, const CancelContext*) {
    return Encode(handler, BlockType_1, [](uint8_t& pad) {
        pad = kType1Pad;
        return 0;
    });
}

int Pkcs1_EncodeType2(RsaPkcs1Handler* handler, AlgorithmObject* random,
                      const CancelContext* cancel) {
    return Encode(handler, BlockType_2, [&](uint8_t& pad) {
        // A zero would end the padding early when the block is decoded, so it is drawn again.
        do {
            RETURN_IF_ERROR(Random_Generate(random, &pad, 1, cancel));
        } while (pad == kSeparator);
        return 0;
    });
}

int Pkcs1_DecodeType1(const RsaPkcs1Handler* handler, ByteItem* data, uint32_t length) {
    const auto isPad = [](uint8_t byte) { return byte == kType1Pad; };
    return Decode({handler->block, length}, BlockType_1, isPad, data);
}

int Pkcs1_DecodeType2(const RsaPkcs1Handler* handler, ByteItem* data, uint32_t length) {
    const auto isPad = [](uint8_t byte) { return byte != kSeparator; };
    return Decode({handler->block, length}, BlockType_2, isPad, data);
}
