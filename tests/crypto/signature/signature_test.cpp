/*
 * RSA signatures over MD2, MD5 and SHA-1 are made and checked here against a peer library, and the
 * verifier is fed hand-built blocks that differ from the right one in small ways. Sign and Verify
 * each build a fresh algorithm object, while one test keeps a single verifier to see what a
 * refusal leaves behind. Nearly everything signs the same short message, so expected values can be
 * shared. The last test repeats signing and verifying while allocations fail one after another.
 */
#include <cryptopp/md2.h>
#include <cryptopp/md5.h>
#include <cryptopp/sha.h>

#include "crypto/object/algorithm_object.h"
#include "tests/crypto/rsa/peer_key.h"
#include "tests/support/allocation_sweep.h"

namespace {

// The digest spelled out in the DigestInfo test belongs to this text, so the two have to change
// together.
const ByteView kMessage = Bytes_OfText("abc");

// Runs a whole verification on an object of its own and returns the first error met. A result may
// therefore come from Init or Update as well as from the signature check.
int Verify(AlgInfoAccessor algorithm, KeyObject* key, ByteView message, ByteView signature) {
    OwnedAlgorithm verifier;
    RETURN_IF_ERROR(AlgorithmObject_Create(verifier.Address()));
    RETURN_IF_ERROR(AlgorithmObject_SetInfo(verifier, algorithm, nullptr));
    RETURN_IF_ERROR(Verify_Init(verifier, key, CertSignatureMethodList, nullptr));
    RETURN_IF_ERROR(Verify_Update(verifier, message.data(), message.size(), nullptr));
    return Verify_Final(verifier, signature.data(), signature.size(), nullptr, nullptr);
}

// Signing has no entry point, so this goes to the handler. The first attempt has too little room,
// and must leave nothing behind for the second.
int Sign(AlgInfoAccessor algorithm, KeyObject* key, ByteSpan signature) {
    OwnedAlgorithm signer;
    RETURN_IF_ERROR(AlgorithmObject_Create(signer.Address()));
    RETURN_IF_ERROR(AlgorithmObject_SetInfo(signer, algorithm, nullptr));
    AlgorithmHandler* handler = static_cast<AlgorithmObject*>(signer)->handler;
    const auto* operations = static_cast<const SignatureOperations*>(handler->operations);
    RETURN_IF_ERROR(operations->signInit(handler, key, SignMethodList, nullptr));

    // `room` is a copy for each attempt, and its address also takes the length reported. What the
    // first attempt writes there cannot disturb the second.
    const auto attempt = [&](uint32_t room) {
        // The message is fed again for each attempt. If the refused Final had kept its hash state,
        // the second signature would cover "abcabc" and not match the peer's.
        RETURN_IF_ERROR(operations->signUpdate(handler, kMessage.data(), kMessage.size(), nullptr));
        return operations->signFinal(handler, signature.data(), &room, room, nullptr, nullptr);
    };
    // One byte short is the tightest refusal. Any other answer, such as a lack of memory, goes to
    // the caller as it is.
    const int cramped = attempt(signature.size() - 1);
    return cramped == ToolkitError_OutputTooSmall ? attempt(signature.size()) : cramped;
}

// PKCS #1 v1.5 signatures contain nothing random, although the peer's interface asks for a
// generator. The same key and message give the same bytes, so results can be compared directly.
template <typename Hash>
ByteVector PeerSignature(PeerKey& key) {
    ByteVector signature(key.Length());
    typename CryptoPP::RSASS<CryptoPP::PKCS1v15, Hash>::Signer(key.peer).SignMessage(
        key.random, kMessage.data(), kMessage.size(), signature.data());
    return signature;
}

TEST(Signature, AgreesWithThePeerForEveryDigest) {
    PeerKey key(1024);
    const std::pair<AlgInfoAccessor, ByteVector> kCases[] = {
        {AlgInfo_Md2WithRsa, PeerSignature<CryptoPP::Weak::MD2>(key)},
        {AlgInfo_Md5WithRsa, PeerSignature<CryptoPP::Weak::MD5>(key)},
        {AlgInfo_Sha1WithRsa, PeerSignature<CryptoPP::SHA1>(key)},
    };
    for (const auto& [algorithm, expected] : kCases) {
        ByteVector signature(key.Length());
        EXPECT_EQ(Sign(algorithm, key.Private(), signature), 0);
        EXPECT_EQ(signature, expected);
        EXPECT_EQ(Verify(algorithm, key.Public(), Bytes_OfText("abd"), expected),
                  ToolkitError_BadSignature);
        // Every signature is offered to every algorithm, nine pairs in all, and only the three
        // that match may pass. The block names its digest, so a signature made with one must not
        // pass for another.
        for (const auto& other : kCases) {
            EXPECT_EQ(Verify(algorithm, key.Public(), kMessage, other.second),
                      other.first == algorithm ? 0 : ToolkitError_BadSignature);
        }
    }
}

// Any place where stray bytes passed would let a signature under a small exponent be forged, and
// any other spelling of the same values would give one signature many accepted encodings.
TEST(Signature, AcceptsNothingButTheOneDerDigestInfo) {
    // The parts are hexadecimal text, joined into whole DigestInfos below. In the right one the
    // algorithm takes 2 + 8 + 2 = 12 bytes (0c), the digest 16 (10), and the sequence 14 + 18 = 32
    // (20).
    const std::string oid = "2a864886f70d0205";
    // The MD5 digest of kMessage.
    const std::string digest = "900150983cd24fb0d6963f7d28e17f72";
    const std::string algorithmId = "300c 0608" + oid + "0500";
    const std::string octets = "0410" + digest;
    // Where an element is added, the lengths around it mostly grow to match, as 3020 becomes 3022
    // for two more bytes. The encoding then still nests properly, and a parser that merely follows
    // the lengths would let it through.
    const std::pair<std::string, int> kCases[] = {
        {"3020" + algorithmId + octets, 0},
        // Trailing, missing and extra elements.
        {"3020" + algorithmId + octets + "00", ToolkitError_BadSignature},
        {"3022" + algorithmId + octets + "0500", ToolkitError_BadSignature},
        {"3080" + algorithmId + octets + "abcd", ToolkitError_BadSignature},
        {"3022 300e 0608" + oid + "0500 0500" + octets, ToolkitError_BadSignature},
        {"3021 300d 0608" + oid + "050100" + octets, ToolkitError_BadSignature},
        {"301e 300a 0608" + oid + octets, ToolkitError_BadSignature},
        {"300e" + algorithmId, ToolkitError_BadSignature},
        {"3020" + algorithmId + octets + std::string(80, '1'), ToolkitError_BadData},  // too long
        {"", ToolkitError_BadSignature},
        {"3020 300c 0608 2a864886f70d0202 0500" + octets, ToolkitError_BadSignature},
        {"3011" + algorithmId + "040190", ToolkitError_BadSignature},
        // BER spellings of the right values, in each element (X.690 8.1.3 and 8.1.5).
        {"308120" + algorithmId + octets, ToolkitError_BadSignature},
        {"30820020" + algorithmId + octets, ToolkitError_BadSignature},
        {"3080" + algorithmId + octets + "0000", ToolkitError_BadSignature},
        {"3021 30810c 0608" + oid + "0500" + octets, ToolkitError_BadSignature},
        {"3022 3080 0608" + oid + "0500 0000" + octets, ToolkitError_BadSignature},
        {"3021 300d 068108" + oid + "0500" + octets, ToolkitError_BadSignature},
        {"3021 300d 0608" + oid + "058100" + octets, ToolkitError_BadSignature},
        {"3021" + algorithmId + "048110" + digest, ToolkitError_BadSignature},
        {"3022" + algorithmId + "2480" + octets + "0000", ToolkitError_BadSignature},
        {"3022" + algorithmId + "2412" + octets, ToolkitError_BadSignature},
    };
    PeerKey key(1024, 3);  // a throw-away key, the weak exponent that forgeries aim at
    for (const auto& [digestInfo, expected] : kCases) {
        // The padding around each DigestInfo is right, so the verdict depends on the DigestInfo
        // alone. The correct one has 34 bytes, which leaves 128 - 3 - 34 = 91 bytes of FF in a
        // 128-byte block.
        const ByteVector signature = key.ApplyPrivate(key.Block("0001", 0xFF, "00" + digestInfo));
        EXPECT_EQ(Verify(AlgInfo_Md5WithRsa, key.Public(), kMessage, signature), expected)
            << digestInfo;
    }
    // One byte less and one byte more than the modulus are both refused for their length, whatever
    // they contain.
    for (const size_t length : {key.Length() - 1, key.Length() + 1}) {
        EXPECT_EQ(Verify(AlgInfo_Md5WithRsa, key.Public(), kMessage, ByteVector(length)),
                  ToolkitError_BadInputLength);
    }
}

// A signature whose block holds more than any DigestInfo is refused without taking the room of the
// next one.
TEST(Signature, ARefusedSignatureLeavesTheObjectReadyForTheNext) {
    PeerKey key(1024);
    const ByteVector good = PeerSignature<CryptoPP::Weak::MD5>(key);
    // 128 - 11 = 117 bytes, written as 234 digits, is the most that fits: two leading bytes, eight
    // of FF, a zero and the 117. The padding is valid, and only the content is too long.
    const ByteVector tooLong =
        key.ApplyPrivate(key.Block("0001", 0xFF, "00" + std::string(2 * (key.Length() - 11), '1')));
    const OwnedKey publicKey = key.Public();
    const OwnedAlgorithm verifier = MakeAlgorithm(AlgInfo_Md5WithRsa);
    // Init runs once for both checks, so the refused Final has to reset the object by itself.
    ASSERT_EQ(Verify_Init(verifier, publicKey, CertSignatureMethodList, nullptr), 0);
    const auto check = [&](const ByteVector& signature) {
        EXPECT_EQ(Verify_Update(verifier, kMessage.data(), kMessage.size(), nullptr), 0);
        return Verify_Final(verifier, signature.data(), signature.size(), nullptr, nullptr);
    };
    EXPECT_EQ(check(tooLong), ToolkitError_BadData);
    // Passes only if the refusal cleared both the hash state and whatever was recovered from the
    // long signature.
    EXPECT_EQ(check(good), 0);
}

TEST(Signature, SurvivesEveryFailedAllocation) {
    const PeerKey key(512);
    // The keys are made outside the loop, so the allocations that fail are those of signing and
    // verifying.
    const OwnedKey privateKey = key.Private(), publicKey = key.Public();
    FailEachAllocationInTurn([&](const HeapProbe& heap) {
        ByteVector signature(key.Length());
        int result = Sign(AlgInfo_Sha1WithRsa, privateKey, signature);
        if (result == 0) result = Verify(AlgInfo_Sha1WithRsa, publicKey, kMessage, signature);
        // A failed allocation must come out as NoMemory. Reporting it as BadSignature would blame
        // a good signature, and reporting 0 would hide it.
        EXPECT_EQ(result, heap.HasFailed() ? ToolkitError_NoMemory : 0);
    });
}

}  // namespace
