/*
 * Reads and writes SSL 2.0 records: a header, then a body of MAC, data and padding.
 * SslV2_ReadRecord collects the bytes in the context's recordBuffer, decrypts the body in place,
 * checks the MAC and only then removes the padding. SslV2_WriteRecord builds the same layout and
 * hands it to Ssl_QueueRecord. Both take key and record count from their direction's cipher state
 * and share one MAC function.
 */
#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/result.h"
#include "ssl/alert.h"
#include "ssl/context.h"
#include "ssl/v2/v2.h"

namespace {

// A header is two bytes with the top bit set, or two bytes and the length of the padding.
constexpr uint32_t kShortHeaderSize = 2;
constexpr uint32_t kLongHeaderSize = 3;
constexpr uint16_t kShortHeaderBit = 0x8000;
constexpr uint16_t kEscapeBit = 0x4000;  // of a long header; no use was ever defined

// bodyLength counts MAC, data and padding together, without the header.
struct Header {
    uint32_t size;
    uint32_t bodyLength;
    uint32_t paddingLength;
};

// The secret is the direction's key, however long the digest is.
ByteView MacSecret(const CipherState& state) {
    return ByteView(state.macSecret).first(state.cipher->keyLength);
}

int ReadHeader(Header* header, SslContext* context) {
    // Three bytes can be awaited before the form is known: a short header has two, and its body
    // must have at least one.
    RETURN_IF_ERROR(Ssl_ReserveRecordBuffer(kLongHeaderSize, context));
    const int result = Ssl_ReceiveRecordBytes(kLongHeaderSize, context);
    const bool ended = result == SslError_Io || result == SslError_PeerClosed;
    // An end before the first byte is reported as a plain close, while one inside the header keeps
    // its error.
    if (ended && context->recordReceived == 0) return SslError_Closed;
    RETURN_IF_ERROR(result);

    ByteReader reader(context->recordBuffer.Bytes());
    const uint32_t word = reader.U16();
    // For example, 0x8012 is a short header with a body of 18 bytes.
    if (word & kShortHeaderBit) {
        *header = {kShortHeaderSize, word - kShortHeaderBit, 0};
    } else {
        if (word & kEscapeBit) return SslError_Protocol;
        *header = {kLongHeaderSize, word, reader.U8()};
    }
    // An empty body holds neither a message nor a MAC.
    return header->bodyLength == 0 ? SslError_Protocol : 0;
}

}  // namespace

int SslV2_ReadRecord(SslRecord* out, SslContext* context) {
    if (context->version == SslVersion_Ssl3Only) return SslError_Protocol;
    if (context->version == SslVersion_Ssl3) {
        return Ssl_Reject(AlertDescription_UnexpectedMessage, context);
    }

    Header header{};
    RETURN_IF_ERROR(ReadHeader(&header, context));
    RETURN_IF_ERROR(Ssl_ReserveRecordBuffer(header.size + header.bodyLength, context));
    // The count is a total from the start of the record. Under a short header, the third byte read
    // before is already the first of the body.
    RETURN_IF_ERROR(Ssl_ReceiveRecordBytes(header.size + header.bodyLength, context));

    ByteSpan body = context->recordBuffer.Bytes().subspan(header.size, header.bodyLength);
    RETURN_IF_ERROR(SslV2_DecryptRecord(&body, context));
    // The MAC is already cut off here, so the padding may take up all that is left but no more.
    if (header.paddingLength > body.size()) return SslError_Protocol;

    out->contentType = ContentType_Ssl2;
    out->version = SslVersion_Ssl2;
    return Ssl_DeliverRecord(body.first(body.size() - header.paddingLength), out, context);
}

int SslV2_DecryptRecord(ByteSpan* body, SslContext* context) {
    CipherState* state = &context->readState;
    const uint32_t blockLength = state->cipher->blockLength;
    if (blockLength > 0 && body->size() % blockLength != 0) return SslError_Protocol;
    RETURN_IF_ERROR(CipherState_Decrypt(state, *body, context));

    const uint32_t macSize = state->mac->digestSize;
    // Without a digest, as for the hellos, the whole body is data.
    if (macSize == 0) return 0;
    if (body->size() < macSize) return SslError_Protocol;
    const ByteView mac = body->first(macSize);
    *body = body->subspan(macSize);
    return SslV2_CheckRecordMac(*body, mac, context);
}

int SslV2_WriteRecord(ByteView content, SslContext* context) {
    const CipherState& state = context->writeState;
    const size_t macSize = state.mac->digestSize;
    const size_t blockLength = state.cipher->blockLength;
    const bool padded = blockLength > 0;
    const size_t unpaddedLength = macSize + content.size();
    // A 16-byte MAC and 17 bytes of content make 33, so blocks of 8 need 7 more. The outer
    // remainder turns a whole block of padding into none.
    const size_t paddingLength =
        padded ? (blockLength - unpaddedLength % blockLength) % blockLength : 0;
    const size_t bodyLength = unpaddedLength + paddingLength;
    // The length must leave the header's flag bits clear: at most 0x3FFF under a long header and
    // 0x7FFF under a short one.
    if (bodyLength >= (padded ? kEscapeBit : kShortHeaderBit)) return SslError_BadArgument;

    const uint32_t headerSize = padded ? kLongHeaderSize : kShortHeaderSize;
    ScopedBuffer bytes;
    RETURN_IF_ERROR(SslBuffer_Alloc(&bytes, headerSize + bodyLength));
    ByteWriter record(bytes.Bytes());
    record.U16(padded ? bodyLength : bodyLength | kShortHeaderBit);
    if (padded) record.U8(paddingLength);
    const ByteSpan mac = record.Reserve(macSize);
    record.Bytes(content);
    std::ranges::fill(record.Reserve(paddingLength), paddingLength);

    if (macSize > 0) {
        // The MAC covers the padding too, so this must wait until the padding is written. The
        // header and the MAC's own place are left out.
        const ByteView paddedData = bytes.Bytes().last(content.size() + paddingLength);
        RETURN_IF_ERROR(SslV2_ComputeRecordMac(MacSecret(state), paddedData, state.sequence.low,
                                               state.mac, mac));
    }
    return Ssl_QueueRecord(&bytes, headerSize, context);
}

int SslV2_ComputeRecordMac(ByteView secret, ByteView paddedData, uint32_t sequence,
                           const MacSpec* mac, ByteSpan out) {
    // The number is hashed last, as four bytes: record 3 gives 00 00 00 03.
    std::array<uint8_t, sizeof sequence> number;
    Bytes_PutBigEndian(number.data(), sequence, number.size());
    return MacSpec_Hash(mac, {secret, paddedData, number}, out);
}

int SslV2_CheckRecordMac(ByteView paddedData, ByteView receivedMac, SslContext* context) {
    const CipherState& state = context->readState;
    std::array<uint8_t, kMaxDigestLength> expected;
    RETURN_IF_ERROR(SslV2_ComputeRecordMac(MacSecret(state), paddedData, state.sequence.low,
                                           state.mac, expected));
    // The array has room for the longest digest, so only the part that this MAC fills is compared.
    return Ssl_CheckProof(receivedMac, ByteView(expected).first(state.mac->digestSize));
}
