// Decoded forms that own what they were decoded from.
#pragma once

#include "ssl/cert/cert.h"
#include "tests/support/hex.h"

struct DecodedTree {
    explicit DecodedTree(ByteVector input)
        : bytes(std::move(input)), result(Ber_DecodeTree(ByteString_Of(bytes), tree)) {}
    explicit DecodedTree(std::string_view hex) : DecodedTree(FromHex(hex)) {}

    BerNode* get() const { return tree.get(); }

    ByteVector bytes;
    BerTree tree;
    int result;
};

// The DER encoding; empty when there is none.
inline ByteVector Encoded(BerNode* node) {
    ScopedByteString der;
    return Der_Encode(node, &der) == 0 ? ToVector(der.View()) : ByteVector();
}

// One element, with its length in the four-byte form that DER would shorten.
inline ByteVector Element(uint8_t identifier, ByteView contents) {
    ByteVector element = {identifier, 0x84, 0, 0, 0, 0};
    Bytes_PutBigEndian(&element[2], static_cast<uint32_t>(contents.size()), 4);
    for (const uint8_t byte : contents) element.push_back(byte);
    return element;
}
