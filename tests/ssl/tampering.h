// Changing an SSL 3.0 handshake on its way. Each message here is short enough for a record of its
// own.
#pragma once

#include "base/byte_reader.h"
#include "tests/ssl/endpoint_pair.h"
#include "tests/ssl/scripted_peer.h"

inline std::string HexMessageRecord(HandshakeType type, const std::string& body) {
    return HexRecord(ContentType_Handshake, HexMessage(type, body));
}

// The length tells a message from an encrypted one that happens to start with the same byte.
inline bool CarriesMessage(const ByteVector& record, HandshakeType type) {
    ByteReader reader(record);
    const bool isHandshake = reader.U8() == ContentType_Handshake;
    reader.Bytes(kRecordHeaderSize - 1);
    const bool isOfType = reader.U8() == type;
    reader.Vector24();
    return isHandshake && isOfType && reader.Finished();
}

inline EndpointPair::Tap ReplaceMessage(HandshakeType type, const std::string& body) {
    return [=](ByteVector& record) {
        if (CarriesMessage(record, type)) record = FromHex(HexMessageRecord(type, body));
    };
}
