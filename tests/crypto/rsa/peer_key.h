// RSA keys that the peer makes, the same in every run.
#pragma once

#include <cryptopp/mersenne.h>
#include <cryptopp/rsa.h>

#include <list>

#include "tests/crypto/helpers.h"
#include "tests/crypto/peer_numbers.h"

class PeerKey {
public:
    explicit PeerKey(unsigned bits, const Integer& exponent = 65537) {
        peer.Initialize(random, bits, exponent);
        info = {Part(peer.GetModulus()),
                Part(peer.GetPublicExponent()),
                Part(peer.GetPrivateExponent()),
                Part(peer.GetPrime1()),
                Part(peer.GetPrime2()),
                Part(peer.GetModPrime1PrivateExponent()),
                Part(peer.GetModPrime2PrivateExponent()),
                Part(peer.GetMultiplicativeInverseOfPrime2ModPrime1())};
    }

    uint32_t Length() const { return peer.GetModulus().ByteCount(); }

    OwnedKey Private() const { return MakeKey(KeyInfo_RsaPrivateCrt, &info); }
    OwnedKey Public() const {
        const RsaPublicKeyInfo publicInfo = {info.modulus, info.publicExponent};
        return MakeKey(KeyInfo_RsaPublic, &publicInfo);
    }

    // The peer's raw operations.
    ByteVector ApplyPublic(ByteView block) const {
        return ToBytes(peer.ApplyFunction(ToInteger(block)), Length());
    }
    ByteVector ApplyPrivate(ByteView block) {
        return ToBytes(peer.CalculateInverse(random, ToInteger(block)), Length());
    }

    // A block that starts and ends as given, with `pad` bytes between.
    ByteVector Block(std::string_view head, uint8_t pad, std::string_view tail) const {
        ByteVector block = FromHex(head);
        const ByteVector end = FromHex(tail);
        block.resize(Length() - end.size(), pad);
        block.insert(block.end(), end.begin(), end.end());
        return block;
    }

    CryptoPP::MT19937 random;
    CryptoPP::RSA::PrivateKey peer;
    RsaPrivateKeyInfo info;  // each part has a leading zero byte, as most have in a key file

private:
    ByteItem Part(const Integer& value) {
        return ByteItem_Of(parts_.emplace_back(ToBytes(value, value.ByteCount() + 1)));
    }

    std::list<ByteVector> parts_;
};
