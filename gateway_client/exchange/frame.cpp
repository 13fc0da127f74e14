#include "gateway_client/exchange/frame.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "gateway_client/exchange/transport.h"

namespace {

constexpr uint32_t kFirstPayloadRoom = 4096;

using EncodedHeader = std::array<uint8_t, sizeof(SslsFrame::preamble) + sizeof(SslsFrame::length)>;

// The two kinds of channel. Each call moves all the bytes or fails.

bool WriteAll(SslContext* context, ByteView bytes) {
    auto count = static_cast<uint32_t>(bytes.size());
    return Ssl_Write(bytes.data(), &count, context) == 0;
}

bool ReadAll(SslContext* context, ByteSpan room) {
    auto count = static_cast<uint32_t>(room.size());
    return Ssl_Read(room.data(), &count, context) == 0 && count == room.size();
}

bool WriteAll(SocketRef ref, ByteView bytes) {
    uint32_t done = 0;
    return Socket_WriteCallback(bytes.size(), bytes.data(), &done, &ref) == 0;
}

bool ReadAll(SocketRef ref, ByteSpan room) {
    uint32_t done = 0;
    return Socket_ReadCallback(room.size(), room.data(), &done, &ref) == 0;
}

template <typename Channel>
bool SendFrame(Channel channel, SslsFrame* header, const uint8_t* payload, uint32_t length) {
    if (!header) return false;
    header->length = length;

    EncodedHeader encoded;
    ByteWriter writer(encoded);
    writer.Bytes(header->preamble);
    writer.U32(header->length);
    return WriteAll(channel, encoded) && (length == 0 || WriteAll(channel, {payload, length}));
}

// The room doubles as the bytes come in, so a length that is only announced takes no memory.
template <typename Channel>
bool ReceivePayload(Channel channel, uint32_t length, MemPtr<uint8_t[]>& payload) {
    for (uint32_t received = 0; received < length;) {
        const uint32_t room = std::min(length, std::max(kFirstPayloadRoom, 2 * received));
        MemPtr<uint8_t[]> larger = Mem_NewArray<uint8_t>(room);
        if (!larger) return false;
        Mem_Copy(larger.get(), payload.get(), received);
        payload = std::move(larger);

        if (!ReadAll(channel, ByteSpan(payload.get(), room).subspan(received))) return false;
        received = room;
    }
    return true;
}

template <typename Channel>
bool ReceiveFrame(Channel channel, SslsFrame* header, uint8_t** outPayload) {
    if (!header || !outPayload) return false;
    *header = {};
    *outPayload = nullptr;

    EncodedHeader encoded;
    if (!ReadAll(channel, encoded)) return false;
    ByteReader reader(encoded);
    std::ranges::copy(reader.Bytes(header->preamble.size()), header->preamble.begin());
    header->length = reader.U32();
    if (header->length > kMaxPayloadLength) return false;

    MemPtr<uint8_t[]> payload;
    if (!ReceivePayload(channel, header->length, payload)) return false;
    *outPayload = payload.release();
    return true;
}

}  // namespace

int SslsFrame_Send(SslContext* context, SslsFrame* header, const uint8_t* payload,
                   uint32_t length) {
    return context && SendFrame(context, header, payload, length);
}

int SslsFrame_Receive(SslContext* context, SslsFrame* header, uint8_t** outPayload) {
    return context && ReceiveFrame(context, header, outPayload);
}

int SslsFrame_SendPlain(SocketId socket, SslsFrame* header, const uint8_t* payload,
                        uint32_t length) {
    return SslsFrame_SendPlain(SocketRef{socket}, header, payload, length);
}

int SslsFrame_ReceivePlain(SocketId socket, SslsFrame* header, uint8_t** outPayload) {
    return SslsFrame_ReceivePlain(SocketRef{socket}, header, outPayload);
}

int SslsFrame_SendPlain(const SocketRef& ref, SslsFrame* header, const uint8_t* payload,
                        uint32_t length) {
    return SendFrame(ref, header, payload, length);
}

int SslsFrame_ReceivePlain(const SocketRef& ref, SslsFrame* header, uint8_t** outPayload) {
    return ReceiveFrame(ref, header, outPayload);
}
