/*
 * Computes the keyed hash of a record's content and checks a received one. The read side
 * recomputes it from the read state's sequence number, secret and hash, so that number may move on
 * only after the check.
 */
#include <array>

#include "base/byte_writer.h"
#include "base/result.h"
#include "ssl/context.h"
#include "ssl/record.h"

uint8_t* Ssl_PutSequenceNumber(uint8_t* to, SequenceNumber sequence) {
    to = Bytes_PutBigEndian(to, sequence.high, sizeof sequence.high);
    return Bytes_PutBigEndian(to, sequence.low, sizeof sequence.low);
}

int Ssl_ComputeRecordMac(uint8_t contentType, ByteView content, ByteSpan out,
                         SequenceNumber sequence, ByteView secret, const MacSpec* mac) {
    // Eight bytes of sequence number, one of type and two of length; the length counts the content
    // alone, without MAC or padding.
    std::array<uint8_t, sizeof sequence + sizeof contentType + sizeof(uint16_t)> header;
    ByteWriter fields(header);
    Ssl_PutSequenceNumber(fields.Reserve(sizeof sequence).data(), sequence);
    fields.U8(contentType);
    fields.U16(content.size());
    if (!fields.Finished()) return SslError_BadArgument;

    Wiped<std::array<uint8_t, kMaxDigestLength>> room;
    const ByteSpan inner(room.data(), mac->digestSize);
    // `room` fits the longest digest, so `inner` is cut to this hash's size; stray bytes after it
    // would change the outer hash.
    RETURN_IF_ERROR(MacSpec_Hash(mac, {secret, MacSpec_InnerPad(mac), header, content}, inner));
    return MacSpec_Hash(mac, {secret, MacSpec_OuterPad(mac), inner}, out);
}

int Ssl_CheckRecordMac(uint8_t contentType, ByteView content, ByteView receivedMac,
                       SslContext* context) {
    const CipherState& state = context->readState;
    std::array<uint8_t, kMaxDigestLength> expected;
    RETURN_IF_ERROR(Ssl_ComputeRecordMac(contentType, content, expected, state.sequence,
                                         state.MacSecret(), state.mac));
    // Only the first `digestSize` bytes were written, and a difference in length counts as a
    // mismatch.
    return Ssl_CheckProof(receivedMac, ByteView(expected).first(state.mac->digestSize));
}
