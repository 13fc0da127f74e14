/*
 * Joins a client and a server by moving each one's outgoing bytes into the other's incoming queue.
 * Run alternates between the two sides and carries their bytes until a whole round moves nothing;
 * a tap, if set, gets the bytes record by record on the way.
 */
#include "tests/ssl/endpoint_pair.h"

#include <numeric>

#include "base/byte_reader.h"
#include "ssl/record.h"

namespace {

// SSL 2.0 records here are too short to start like an SSL 3.0 one.
size_t RecordSize(ByteView bytes) {
    ByteReader header(bytes);
    const uint16_t word = header.U16();
    // A set high bit marks the two-byte header: 0x8003 gives 2 + 3 = 5 bytes.
    if (word & 0x8000) return 2 + (word & 0x7FFF);
    if (bytes[0] < ContentType_ChangeCipherSpec || bytes[0] > ContentType_ApplicationData) {
        return 3 + word;
    }
    // The word held the type and the major version. The minor version is skipped to reach the
    // length.
    header.U8();
    return kRecordHeaderSize + header.U16();
}

// Tells whether there was anything to carry.
bool Carry(Endpoint& from, Endpoint& to, const EndpointPair::Tap& tap) {
    // The queue is emptied first, so whatever a tap makes the sender write waits for the next
    // round.
    const ByteVector bytes = std::exchange(from.outgoing, {});
    for (ByteVector& record : tap ? SplitRecords(bytes) : std::vector(1, bytes)) {
        if (tap) tap(record);
        to.incoming.insert(to.incoming.end(), record.begin(), record.end());
    }
    return !bytes.empty();
}

bool HasFailed(int result) {
    return result != 0 && result != SslError_WouldBlock;
}

}  // namespace

EndpointPair::EndpointPair(const std::string& serverName) {
    server.UseIdentity(serverName);
}

void EndpointPair::SetVersion(uint32_t version) {
    SslContext_SetVersion(&client.context, version);
    SslContext_SetVersion(&server.context, version);
}

bool EndpointPair::ExchangeData(size_t length) {
    std::string request(length, 0);
    // The bytes wrap to 0 after 255. The answer is the request reversed, so the directions can't
    // be confused.
    std::iota(request.begin(), request.end(), uint8_t{0});
    const std::string answer(request.rbegin(), request.rend());

    client.received.clear();
    server.received.clear();
    return client.Write(request) == 0 && server.Write(answer) == 0 && Read() == kBothSucceed &&
           server.received == request && client.received == answer;
}

PairResults EndpointPair::Run(int (Endpoint::*step)()) {
    int clientResult = 0;
    int serverResult = 0;
    for (bool moved = true; moved;) {
        // A failed side is not called again, which preserves its first error, but its alert is
        // still carried.
        if (!HasFailed(clientResult)) clientResult = (client.*step)();
        moved = Carry(client, server, toServer);
        if (!HasFailed(serverResult)) serverResult = (server.*step)();
        moved |= Carry(server, client, toClient);
    }
    return {clientResult, serverResult};
}

std::vector<ByteVector> SplitRecords(ByteView bytes) {
    std::vector<ByteVector> records;
    for (ByteReader reader(bytes); !reader.AtEnd();) {
        records.push_back(ToVector(reader.Bytes(RecordSize(reader.Peek()))));
    }
    return records;
}
