// The toolkit, through its public operations, against Crypto++.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/arc4.h>
#include <cryptopp/des.h>
#include <cryptopp/md5.h>
#include <cryptopp/modes.h>
#include <cryptopp/nbtheory.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

#include <list>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "bench/compare.h"
#include "crypto/crypto.h"

namespace {

constexpr uint32_t kMessageLength = 16 * 1024;  // the longest SSL record

std::vector<uint8_t> CountingBytes(size_t length) {
    std::vector<uint8_t> bytes(length);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    return bytes;
}

void Check(int result) {
    Bench_Require(result == 0, "a toolkit call");
}

OwnedAlgorithm MakeAlgorithm(AlgInfoAccessor algorithm, const void* parameters) {
    OwnedAlgorithm object;
    Check(AlgorithmObject_Create(object.Address()));
    Check(AlgorithmObject_SetInfo(object, algorithm, parameters));
    return object;
}

OwnedKey MakeKey(KeyInfoAccessor form, const void* info) {
    OwnedKey key;
    Check(KeyObject_Create(key.Address()));
    Check(KeyObject_SetInfo(key, form, info));
    return key;
}

// Times two ways to turn a message into `outLength` bytes, once they are seen to agree.
template <typename Ours, typename Peer>
void CompareOnMessage(const char* name, uint32_t outLength, Ours ours, Peer peer) {
    const std::vector<uint8_t> message = CountingBytes(kMessageLength);
    std::vector<uint8_t> oursOut(outLength);
    std::vector<uint8_t> peerOut(outLength);
    const auto runOurs = [&] { ours(oursOut.data(), message.data()); };
    const auto runPeer = [&] { peer(peerOut.data(), message.data()); };

    runOurs();
    runPeer();
    Bench_Require(oursOut == peerOut, name);
    Bench_Compare(name, runOurs, runPeer);
}

void CompareDigest(const char* name, AlgInfoAccessor algorithm, MethodList methods,
                   CryptoPP::HashTransformation&& peer) {
    const OwnedAlgorithm digest = MakeAlgorithm(algorithm, nullptr);
    Check(Digest_Init(digest, nullptr, methods, nullptr));
    uint32_t length = peer.DigestSize();
    CompareOnMessage(
        name, length,
        [&](uint8_t* out, const uint8_t* in) {
            Check(Digest_Update(digest, in, kMessageLength, nullptr));
            Check(Digest_Final(digest, out, &length, length, nullptr));
        },
        [&](uint8_t* out, const uint8_t* in) { peer.CalculateDigest(out, in, kMessageLength); });
}

void CompareCipher(const char* name, AlgorithmObject* cipher, KeyObject* key, MethodList methods,
                   CryptoPP::StreamTransformation&& peer) {
    Check(Encrypt_Init(cipher, key, methods, nullptr));
    uint32_t length = kMessageLength;
    CompareOnMessage(
        name, length,
        [&](uint8_t* out, const uint8_t* in) {
            Check(
                Encrypt_Update(cipher, out, &length, length, in, kMessageLength, nullptr, nullptr));
        },
        [&](uint8_t* out, const uint8_t* in) { peer.ProcessData(out, in, kMessageLength); });
}

void CompareRc4() {
    const std::vector<uint8_t> key = CountingBytes(16);
    const ByteItem keyBytes = ByteItem_Of(key);
    CompareCipher("RC4, 16 KB", MakeAlgorithm(AlgInfo_Rc4, nullptr),
                  MakeKey(KeyInfo_KeyBytes, &keyBytes), Rc4MethodList,
                  CryptoPP::Weak::ARC4(key.data(), key.size()));
}

void CompareTripleDes() {
    using Peer = CryptoPP::CBC_Mode<CryptoPP::DES_EDE3>::Encryption;
    const std::vector<uint8_t> key = CountingBytes(kDes3KeyLength);
    const std::vector<uint8_t> iv = CountingBytes(kCbcBlockLength);
    CompareCipher("Triple DES, 16 KB", MakeAlgorithm(AlgInfo_Des3EdeCbc, iv.data()),
                  MakeKey(KeyInfo_Des3Key, key.data()), Des3EdeCbcMethodList,
                  Peer(key.data(), key.size(), iv.data()));
}

ByteItem PartOf(std::list<std::vector<uint8_t>>& parts, const CryptoPP::Integer& value) {
    std::vector<uint8_t>& bytes = parts.emplace_back(value.ByteCount());
    value.Encode(bytes.data(), bytes.size());
    return ByteItem_Of(bytes);
}

OwnedKey MakePrivateKey(const CryptoPP::RSA::PrivateKey& peer) {
    std::list<std::vector<uint8_t>> parts;
    const RsaPrivateKeyInfo info = {
        PartOf(parts, peer.GetModulus()),
        PartOf(parts, peer.GetPublicExponent()),
        PartOf(parts, peer.GetPrivateExponent()),
        PartOf(parts, peer.GetPrime1()),
        PartOf(parts, peer.GetPrime2()),
        PartOf(parts, peer.GetModPrime1PrivateExponent()),
        PartOf(parts, peer.GetModPrime2PrivateExponent()),
        PartOf(parts, peer.GetMultiplicativeInverseOfPrime2ModPrime1()),
    };
    return MakeKey(KeyInfo_RsaPrivateCrt, &info);
}

OwnedKey MakePublicKey(const CryptoPP::RSA::PublicKey& peer) {
    std::list<std::vector<uint8_t>> parts;
    const RsaPublicKeyInfo info = {
        PartOf(parts, peer.GetModulus()),
        PartOf(parts, peer.GetPublicExponent()),
    };
    return MakeKey(KeyInfo_RsaPublic, &info);
}

// A key as merchants have them, with the public exponent that nearly every key has.
CryptoPP::RSA::PrivateKey MakePeerKey(CryptoPP::RandomNumberGenerator& random, unsigned bits) {
    constexpr long kPublicExponent = 65537;
    CryptoPP::RSA::PrivateKey key;
    key.Initialize(random, bits, kPublicExponent);
    return key;
}

// The peer's private operation as ours does it: the CRT from its own exponentiation for each prime
// and its recombination, then the check that the public exponent gives the block back; no blinding.
CryptoPP::Integer PeerCrtWithCheck(const CryptoPP::RSA::PrivateKey& key,
                                   const CryptoPP::Integer& x) {
    const CryptoPP::Integer& p = key.GetPrime1();
    const CryptoPP::Integer& q = key.GetPrime2();
    const CryptoPP::Integer yp =
        CryptoPP::ModularExponentiation(x % p, key.GetModPrime1PrivateExponent(), p);
    const CryptoPP::Integer yq =
        CryptoPP::ModularExponentiation(x % q, key.GetModPrime2PrivateExponent(), q);
    // The peer's CRT takes the inverse of its first modulus modulo the second.
    const CryptoPP::Integer y =
        CryptoPP::CRT(yq, q, yp, p, key.GetMultiplicativeInverseOfPrime2ModPrime1());
    Bench_Require(key.ApplyFunction(y) == x, "the peer's check of its result");
    return y;
}

enum class PeerPrivateWork {
    CrtWithCheck,      // the same work as ours
    CalculateInverse,  // which also blinds, and checks its result
};

// Ours, with the check of its result, against the peer. The block is the start of the message,
// whose first byte keeps it below any modulus.
void CompareRsaPrivate(const std::string& name, unsigned bits, PeerPrivateWork work) {
    CryptoPP::AutoSeededRandomPool random;
    const CryptoPP::RSA::PrivateKey peer = MakePeerKey(random, bits);

    const OwnedAlgorithm rsa = MakeAlgorithm(AlgInfo_RsaRawPrivate, nullptr);
    Check(Decrypt_Init(rsa, MakePrivateKey(peer), RsaPrivateDecryptMethodList, nullptr));
    uint32_t length = bits / 8;
    CompareOnMessage(
        name.c_str(), length,
        [&](uint8_t* out, const uint8_t* in) {
            Check(Decrypt_Update(rsa, out, &length, length, in, length, nullptr, nullptr));
        },
        [&](uint8_t* out, const uint8_t* in) {
            const CryptoPP::Integer x(in, length);
            const CryptoPP::Integer y = work == PeerPrivateWork::CrtWithCheck
                                            ? PeerCrtWithCheck(peer, x)
                                            : peer.CalculateInverse(random, x);
            y.Encode(out, length);
        });
}

void CompareRsaPrivate(unsigned bits, const char* build = "") {
    const std::string name = "RSA-" + std::to_string(bits) + " private: CRT and a check" + build;
    CompareRsaPrivate(name + " (peer: ModularExponentiation x2, CRT, ApplyFunction)", bits,
                      PeerPrivateWork::CrtWithCheck);
}

void CompareRsaPublic(const char* name, unsigned bits) {
    CryptoPP::AutoSeededRandomPool random;
    const CryptoPP::RSA::PublicKey peer(MakePeerKey(random, bits));

    const OwnedAlgorithm rsa = MakeAlgorithm(AlgInfo_RsaRawPublic, nullptr);
    Check(Encrypt_Init(rsa, MakePublicKey(peer), RsaPublicEncryptMethodList, nullptr));
    uint32_t length = bits / 8;
    CompareOnMessage(
        name, length,
        [&](uint8_t* out, const uint8_t* in) {
            Check(Encrypt_Update(rsa, out, &length, length, in, length, nullptr, nullptr));
        },
        [&](uint8_t* out, const uint8_t* in) {
            peer.ApplyFunction(CryptoPP::Integer(in, length)).Encode(out, length);
        });
}

// With this argument, only the RSA private operations, beside the payment rows of a native build.
constexpr std::string_view kPaymentBuildOption = "--payment-build";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && argv[1] == kPaymentBuildOption) {
        CompareRsaPrivate(kMaxModulusBits / 2, ", native 64-bit build");
        CompareRsaPrivate(kMaxModulusBits, ", native 64-bit build");
        return 0;
    }
    CompareRsaPrivate(kMaxModulusBits / 2);
    CompareRsaPrivate(kMaxModulusBits);
    CompareRsaPrivate(
        "RSA-2048 private: CRT and a check (peer: CalculateInverse, which also blinds)",
        kMaxModulusBits, PeerPrivateWork::CalculateInverse);
    CompareRsaPublic("RSA-2048 public operation (peer: ApplyFunction)", kMaxModulusBits);
    CompareDigest("MD5, 16 KB", AlgInfo_Md5, Md5MethodList, CryptoPP::Weak::MD5());
    const bool peerIsAssisted = CryptoPP::SHA1().AlgorithmProvider() != "C++";
    CompareDigest(peerIsAssisted ? "SHA-1, 16 KB (peer uses SHA instructions)" : "SHA-1, 16 KB",
                  AlgInfo_Sha1, Sha1MethodList, CryptoPP::SHA1());
    CompareRc4();
    CompareTripleDes();
}
