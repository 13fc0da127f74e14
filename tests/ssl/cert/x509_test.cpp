/*
 * Decodes test certificates and checks the fields, the signature verdicts and the error codes.
 * Most cases start from a genuine certificate, change a few bytes or tree nodes, and encode it
 * again; where the signature must stay right, SignedAnew makes a new one, so that the altered form
 * alone can cause the refusal. The later tests take the pieces one by one: UTC times, RSA keys and
 * the values of three extensions. Certificate ties decoding, verifying and freeing together for
 * the tests that need a whole one.
 */
#include <cryptopp/md2.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ssl/cert/utc_time.h"
#include "tests/ssl/cert/signed_anew.h"
#include "tests/support/allocation_sweep.h"

namespace {

// A record that decodes itself on construction and frees its contents at the end, whether or not
// the decoding succeeded. Tests read `result` first, or let VerifyWith pass it on.
struct Certificate : CertificateRecord {
    explicit Certificate(const ByteVector& bytes) {
        // A view of the caller's bytes, which may be a temporary that is gone once the constructor
        // returns. The record must therefore own whatever it keeps.
        const ByteString der = ByteString_Of(bytes);
        result = X509_DecodeDer(&der, this);
    }
    explicit Certificate(const std::string& name)
        : Certificate(TestCertificateBytes(name + ".der")) {}
    Certificate(const Certificate&) = delete;
    ~Certificate() { CertificateRecord_Free(this); }

    int VerifyWith(const Certificate& signer) const {
        // A decoding error comes first, so one call tells a malformed certificate from a bad
        // signature, and an undecoded one is not verified.
        return result != 0 ? result : Cert_VerifySignature(certificate, signer.publicKey);
    }

    int result;
};

// The certificate with more elements in its signed part, before the last `before` of its own.
ByteVector WithMoreFields(const std::string& name, const std::vector<const char*>& fields,
                          uint32_t before = 0) {
    const DecodedTree certificate(TestCertificateBytes(name + ".der"));
    BerNode* signedPart = certificate.get()->firstChild;
    // Points at the link to be filled, not at a node, so that inserting at the front, in the
    // middle and at the end is the same step. With 8 fields and `before` 1, seven moves lead to
    // the link that holds the extensions.
    BerNode** place = &signedPart->firstChild;
    for (uint32_t left = BerNode_ChildCount(signedPart) - before; left > 0; --left) {
        place = &(*place)->nextSibling;
    }
    for (const char* hex : fields) {
        BerNode* field = nullptr;
        BerNode_New(&field);
        // The decoded temporary ends with this statement, so the new node needs a copy of its own
        // to be encoded from later.
        BerNode_Copy(DecodedTree(hex).get(), field);
        field->nextSibling = *place;
        *place = field;
        // The next field goes behind this one, which keeps them in the order given.
        place = &field->nextSibling;
    }
    // The encoder works out the lengths again, but the old signature no longer fits. These
    // certificates are good for testing the decoder alone.
    return Encoded(certificate.get());
}

// The openssl command cannot sign with MD2, so the peer signs one of its certificates anew, after
// the algorithm has been renamed to 1.2.840.113549.1.1.`lastArc`.
ByteVector SignedWithMd2(uint8_t lastArc) {
    ByteVector der = TestCertificateBytes("md5_server.der");
    const ByteVector md5WithRsa = FromHex("2a864886f70d010104");
    // The algorithm is named inside the signed part and again outside it, and both must change.
    // The search goes on from the place just altered, which ends only because `lastArc` is not 4:
    // otherwise it would find the same place again.
    for (auto place = der.begin(); place != der.end();) {
        place = std::search(place, der.end(), md5WithRsa.begin(), md5WithRsa.end());
        if (place != der.end()) place[8] = lastArc;
    }
    // The hash is MD2 whatever `lastArc` says, so with 2 name and signature agree, and with
    // another arc the certificate claims an algorithm that was not used.
    return SignedAnew<CryptoPP::Weak::MD2>(der);
}

TEST(X509, DecodesACertificateAndKeepsNoReferenceToIt) {
    const Certificate server("server");
    const Certificate root("root");
    ASSERT_EQ(server.result, 0);

    // The bytes that the server was decoded from are already gone here, so a reference kept to
    // them would show up in this encoding.
    EXPECT_EQ(Encoded(server.certificate), TestCertificateBytes("server.der"));
    EXPECT_EQ(BerNode_Type(server.serialNumber), BerType_Integer);
    EXPECT_EQ(Name_Compare(server.issuer, root.subject), 0);
    EXPECT_EQ(Name_Compare(server.subject, root.subject), CertError_NameMismatch);
    EXPECT_GE(BerNode_ChildCount(server.extensions), 3U);

    // The first second of 2000 and the last of 2049, in UTC. Both ends belong to the validity
    // period.
    constexpr int64_t kStartOf2000 = 946684800;
    constexpr int64_t kEndOf2049 = 2524607999;
    EXPECT_FALSE(CertificateRecord_IsValidAt(&server, kStartOf2000 - 1));
    EXPECT_TRUE(CertificateRecord_IsValidAt(&server, kStartOf2000));
    EXPECT_TRUE(CertificateRecord_IsValidAt(&server, kEndOf2049));
    EXPECT_FALSE(CertificateRecord_IsValidAt(&server, kEndOf2049 + 1));
    // Cut down to 32 bits, this time would equal the start of 2000 and pass, so the comparison has
    // to use all 64.
    EXPECT_FALSE(CertificateRecord_IsValidAt(&server, kStartOf2000 + (int64_t{1} << 32)));
}

// The certificate with another identifier on one element of its signed part, 0 being the last.
ByteVector WithIdentifier(const std::string& name, int32_t position, uint8_t identifier) {
    const DecodedTree certificate(TestCertificateBytes(name + ".der"));
    const BerNode* signedPart = certificate.get()->firstChild;
    const BerNode* field =
        BerNode_Child(signedPart, position != 0 ? position : BerNode_ChildCount(signedPart));
    // The nodes point into certificate.bytes, so the change is made in a copy, at the offset found
    // from the original.
    ByteVector der = certificate.bytes;
    der[field->encoding.data - certificate.bytes.data()] = identifier;
    return der;
}

TEST(X509, ReadsOnlyTheOptionalFieldsOfItsVersion) {
    // Stands outside the inner block so that every certificate, refused ones included, has been
    // freed when the live blocks are counted.
    const HeapProbe heap;
    {
        // The two unique identifiers, [1] and [2], go in just before the extensions, their proper
        // place.
        const Certificate unique(WithMoreFields("server", {"8101aa", "8201bb"}, 1));
        ASSERT_EQ(unique.result, 0);
        EXPECT_EQ(ToHex(unique.issuerUniqueId->contents.View()), "aa");
        EXPECT_EQ(ToHex(unique.subjectUniqueId->contents.View()), "bb");

        // A version 1 certificate has none of the three fields that later versions add, so each is
        // an error of form; [4] belongs to no version and has a code of its own.
        const std::pair<const char*, int> fields[] = {
            {"a3023000", CertError_Syntax},
            {"8101aa", CertError_Syntax},
            {"8201bb", CertError_Syntax},
            {"8400", CertError_Unsupported},
        };
        for (const auto& [field, code] : fields) {
            EXPECT_EQ(Certificate(WithMoreFields("version1_root", {field})).result, code) << field;
        }
    }
    EXPECT_EQ(heap.liveBlocks, 0);
}

// Each comes once at most, in the order of their tags, and nothing follows the extensions: a
// reader that took the first of two and one that took the last would see different certificates.
TEST(X509, TakesEachOptionalFieldOnceAndInItsPlace) {
    // The number is how many fields stay behind the added ones: 1 puts them before the extensions,
    // 0 after. "8101aa" is taken once in the first place, as the test above shows, but not in the
    // second. In "4101aa" the tag number is that of the issuer's identifier, but the class is
    // application.
    const std::pair<std::vector<const char*>, uint32_t> cases[] = {
        {{"8101aa", "8101cc"}, 1}, {{"8201bb", "8201cc"}, 1}, {{"8201bb", "8101aa"}, 1},
        {{"8101aa"}, 0},           {{"a3023000"}, 0},         {{"0500"}, 0},
        {{"4101aa"}, 0},
    };
    for (const auto& [fields, before] : cases) {
        EXPECT_EQ(Certificate(WithMoreFields("server", fields, before)).result, CertError_Syntax)
            << fields.front() << " " << before;
    }
}

// The version and the extensions are tagged [0] and [3] in the context-specific class, and an
// element of another class is neither.
TEST(X509, KnowsItsTaggedFieldsByClass) {
    // Position 1 is the version and 0 the last field, the extensions. The first row of each line
    // writes back the byte that was there, which proves that the right element is hit; 60 and e0
    // have the same number and form as a0, in the application and private classes.
    const std::tuple<int32_t, uint8_t, int> cases[] = {
        {1, 0xa0, 0}, {1, 0x60, CertError_Syntax}, {1, 0xe0, CertError_Syntax},
        {0, 0xa3, 0}, {0, 0x63, CertError_Syntax}, {0, 0xe3, CertError_Syntax},
    };
    for (const auto& [position, identifier, code] : cases) {
        const Certificate server(WithIdentifier("server", position, identifier));
        EXPECT_EQ(server.result, code) << position << " " << int{identifier};
    }
}

// The signed part of "server": [0] version, serialNumber, signature, issuer, validity, subject,
// subjectPublicKeyInfo, [3] extensions.
BerNode* SignedField(BerNode* certificate, int32_t position) {
    // Both steps count from 1: the signed part is the certificate's first child, and within it 7
    // is subjectPublicKeyInfo and 8 the extensions.
    return BerNode_Child(BerNode_Child(certificate, 1), position);
}

BerNode* FirstExtension(BerNode* certificate) {
    // The [3] tag wraps a single SEQUENCE, and the extensions are the children of that, hence two
    // steps down.
    return BerNode_Child(BerNode_Child(SignedField(certificate, 8), 1), 1);
}

// The public key of subjectPublicKeyInfo with `hex` appended to the RSAPublicKey.
void AppendToPublicKey(BerNode* certificate, const char* hex) {
    BerNode* bits = BerNode_Child(SignedField(certificate, 7), 2);
    // The first byte of a BIT STRING's contents is its count of unused bits, and the RSAPublicKey
    // starts after it. It is decoded as a tree of its own, and the 0 is put back in front below.
    const DecodedTree key(ToVector(bits->contents.View().subspan(1)));
    AppendElement(key.get(), hex);
    ByteVector contents = {0};
    std::ranges::copy(Encoded(key.get()), std::back_inserter(contents));
    ByteString_Copy(contents, &bits->contents);
}

// Each structure holds so many elements and no more, its serial number is an INTEGER, and an
// extension comes once. Each certificate is signed anew, so only its form is wrong.
TEST(X509, TakesNoMoreThanEachStructureHolds) {
    using Change = std::function<void(BerNode*)>;
    // Each change edits the decoded tree in place before ChangedCertificate encodes and signs it.
    // Most append one harmless, well-formed element: the validity gets a third time,
    // 000101000000Z, and the second basicConstraints is itself a complete extension, 5 + 3 + 4 =
    // 12 bytes long.
    const std::pair<const char*, Change> cases[] = {
        {"the certificate", [](BerNode* certificate) { AppendElement(certificate, "0500"); }},
        {"the outer algorithm",
         [](BerNode* certificate) { AppendElement(BerNode_Child(certificate, 2), "0500"); }},
        {"the signed part",
         [](BerNode* certificate) { AppendElement(BerNode_Child(certificate, 1), "0500"); }},
        {"the version",
         [](BerNode* certificate) { AppendElement(SignedField(certificate, 1), "020102"); }},
        {"the inner algorithm",
         [](BerNode* certificate) { AppendElement(SignedField(certificate, 3), "0500"); }},
        {"the validity",
         [](BerNode* certificate) {
             AppendElement(SignedField(certificate, 5), "170d3030303130313030303030305a");
         }},
        {"the public key information",
         [](BerNode* certificate) { AppendElement(SignedField(certificate, 7), "0500"); }},
        {"the key's algorithm",
         [](BerNode* certificate) {
             AppendElement(BerNode_Child(SignedField(certificate, 7), 1), "0500");
         }},
        {"the key", [](BerNode* certificate) { AppendToPublicKey(certificate, "020103"); }},
        {"the extensions' tag",
         [](BerNode* certificate) { AppendElement(SignedField(certificate, 8), "3000"); }},
        {"an extension",
         [](BerNode* certificate) { AppendElement(FirstExtension(certificate), "0500"); }},
        {"a second basicConstraints",
         [](BerNode* certificate) {
             AppendElement(BerNode_Child(SignedField(certificate, 8), 1),
                           "300c 0603551d13 0101ff 0402 3000");
         }},
        {"a serial number as an OCTET STRING",
         [](BerNode* certificate) { SignedField(certificate, 2)->tag = BerType_OctetString; }},
        {"an empty serial number",
         [](BerNode* certificate) { ByteString_Clear(&SignedField(certificate, 2)->contents); }},
    };
    const Certificate root("root");
    // The same path with no change has to verify. Without this, a fault in encoding or signing
    // could pass for the refusals expected below.
    EXPECT_EQ(Certificate(ChangedCertificate("server", [](BerNode*) {})).VerifyWith(root), 0);
    for (const auto& [name, change] : cases) {
        const Certificate server(ChangedCertificate("server", change));
        EXPECT_EQ(server.VerifyWith(root), CertError_Syntax) << name;
    }
}

// A value of another class than universal, here in the common name, is read and encoded again as
// it came, and so still verifies.
TEST(X509, TakesANameWithAValueOfAnyClass) {
    const ByteVector common = FromHex("0c06 736572766572");  // UTF8String "server"
    // Every replacement is 8 bytes long like the original, so it can be written over it without
    // touching any length around it.
    for (const char* value : {"6106 0204 73657276", "5006 736572766572", "d006 736572766572"}) {
        ByteVector der = TestCertificateBytes("server.der");
        const auto place = std::search(der.begin(), der.end(), common.begin(), common.end());
        ASSERT_NE(place, der.end());
        std::ranges::copy(FromHex(value), place);
        const Certificate server(SignedAnew(der));
        EXPECT_EQ(server.VerifyWith(Certificate("root")), 0) << value;
    }
}

TEST(X509, RefusesWhatItDoesNotTake) {
    EXPECT_EQ(Certificate(WithMoreFields("server", {"8400"})).result, CertError_Unsupported);
    EXPECT_EQ(Certificate("generalized_time_server").result, CertError_WrongType);
    // In turn an empty SEQUENCE and two with a single child, where a certificate has three
    // elements.
    for (const char* hex : {"3000", "30023000", "30053003020101"}) {
        EXPECT_EQ(Certificate(FromHex(hex)).result, CertError_BadArgument) << hex;
    }

    // Other key algorithms: one that the object table has, and one that it lacks.
    const ByteVector rsaKey = FromHex("2a864886f70d010101");
    // Writes over the last byte of the nine-byte identifier. Both outcomes get the same code, so a
    // caller cannot tell a known algorithm from an unknown one.
    for (const uint8_t lastArc : {2, 99}) {
        ByteVector der = TestCertificateBytes("server.der");
        std::search(der.begin(), der.end(), rsaKey.begin(), rsaKey.end())[8] = lastArc;
        EXPECT_EQ(Certificate(der).result, CertError_Unsupported);
    }
}

TEST(X509, VerifiesSignatures) {
    const Certificate root("root");
    EXPECT_EQ(Certificate("server").VerifyWith(root), 0);
    EXPECT_EQ(Certificate("md5_server").VerifyWith(root), 0);
    EXPECT_EQ(Certificate(SignedWithMd2(2)).VerifyWith(root), 0);
    // The signature itself is the same sort in all three lines: made over MD2. MD4 is turned down
    // by name; SHA-1 is computed, and its digest does not match.
    EXPECT_EQ(Certificate(SignedWithMd2(3)).VerifyWith(root), CertError_Unsupported);   // as MD4
    EXPECT_EQ(Certificate(SignedWithMd2(5)).VerifyWith(root), CertError_BadSignature);  // as SHA-1
    EXPECT_EQ(Certificate("impostor_server").VerifyWith(root), CertError_BadSignature);
    EXPECT_EQ(Certificate("sha256_server").VerifyWith(root), CertError_NotFound);
    EXPECT_NE(Certificate("other_server").VerifyWith(root), 0);
}

TEST(X509, NoDegenerateSignatureVerifies) {
    const Certificate issuer("intermediate");
    const ByteString data = ByteString_Of(Bytes_OfText("data"));
    for (const size_t length : {0, 1, 127, 128, 129, 256, 300}) {
        for (const uint8_t fill : {0x00, 0xFF}) {
            // One byte more than needed, so that the signature of length 0 is an empty view of
            // real memory and not a null pointer.
            const ByteVector bytes(length + 1, fill);
            const ByteString signature = ByteString_Of(ByteView(bytes).first(length));
            EXPECT_NE(Signature_Verify(&data, issuer.publicKey, ObjectId_Sha1WithRsa, &signature),
                      0);
        }
    }
}

// Flipping bit 5 also turns each constructed element into a primitive one and the other way round,
// which changes what a reader sees in it but not the bytes inside. Not even an empty NULL marked as
// constructed, which would encode to the bytes that were signed, may pass.
TEST(X509, NoChangeToTheSignedPartGoesUnnoticed) {
    // Every byte of the certificate is changed in three ways, one bit at a time.
    const Certificate issuer("intermediate");
    const DecodedTree genuine(TestCertificateBytes("chained_server.der"));
    const ByteView signedPart = genuine.get()->firstChild->encoding.View();
    const size_t start = signedPart.data() - genuine.bytes.data();

    for (size_t offset = 0; offset < genuine.bytes.size(); ++offset) {
        // In an identifier byte 0x80 changes the class; in a length byte it switches between the
        // short and the long form; 0x01 makes the smallest change to a number.
        for (const uint8_t bit : {0x01, 0x20, 0x80}) {
            ByteVector der = genuine.bytes;
            der[offset] ^= bit;
            const Certificate changed(der);
            // A refusal is what is wanted, whatever its code. A changed certificate that still
            // verifies must have its change outside the signed part.
            if (changed.VerifyWith(issuer) != 0) continue;

            EXPECT_FALSE(offset >= start && offset < start + signedPart.size()) << offset;
        }
    }
}

TEST(X509, ReportsEveryLackOfMemory) {
    // Decoded before the sweep, so that failures strike only the certificate under test.
    const Certificate issuer("intermediate");
    const ByteVector der = TestCertificateBytes("chained_server.der");
    FailEachAllocationInTurn([&](const HeapProbe& heap) {
        const int result = Certificate(der).VerifyWith(issuer);
        // A failure can surface with either of two codes, CertError_NoMemory or
        // ToolkitError_NoMemory, and both count as reported.
        EXPECT_TRUE(heap.HasFailed()
                        ? result == CertError_NoMemory || result == ToolkitError_NoMemory
                        : result == 0)
            << result;
    });
}

TEST(UtcTime, DecodesEveryForm) {
    // Years 00 to 49 are 20xx and the rest 19xx, so 50 and 69 fall before 1970 and give
    // kTimeOutOfRange, yet still with result 0. An offset is taken away to reach UTC: +0100 gives
    // 946684800 - 3600, and -0130 adds 5400. A day past the end of its month runs on into the
    // next: 30 February 2000 becomes 1 March.
    const std::pair<const char*, uint32_t> cases[] = {
        {"991231235959Z", 946684799},       {"000101000000Z", 946684800},
        {"4912312359Z", 2524607940},        {"700101000000Z", 0},
        {"0001010000+0100", 946681200},     {"000101000030-0130", 946690230},
        {"000230000000Z", 951868800},       {"010230000000Z", 983491200},
        {"691231235959Z", kTimeOutOfRange}, {"500101000000Z", kTimeOutOfRange},
    };
    for (const auto& [text, expected] : cases) {
        // Not 0, since 0 is itself a right answer, for the start of 1970.
        uint32_t seconds = 1;
        const DecodedTree time(Element(BerType_UtcTime, Bytes_OfText(text)));
        EXPECT_EQ(UtcTime_Decode(time.get(), &seconds), 0) << text;
        EXPECT_EQ(seconds, expected) << text;
    }

    uint32_t seconds = 0;
    // A constructed UTCTime in two segments, "000" and "1010000Z", which must be joined before
    // they are read: 0001010000Z, the start of 2000.
    const DecodedTree inSegments("37 0f 17 03 303030 17 08 313031303030305a");
    EXPECT_EQ(UtcTime_Decode(inSegments.get(), &seconds), 0);
    EXPECT_EQ(seconds, 946684800U);
}

TEST(UtcTime, RefusesMalformedText) {
    // Each field has its own range, offsets included: month 1 to 12, day 1 to 31, hour up to 23,
    // minute and second up to 59. The day is not checked against its month, so 32 fails where 30
    // February passes. The zone must be there, in a capital Z or as a sign and four digits, with
    // nothing after it.
    for (const char* text :
         {"", "9912312359", "9912312359Z0", "99123123595Z", "AB0101000000Z", "990001000000Z",
          "991301000000Z", "990100000000Z", "990132000000Z", "990101240000Z", "990101006000Z",
          "990101000060Z", "990101000000z", "9901010000+2400", "9901010000-0060", "9901010000+010",
          "9901010000+01000"}) {
        uint32_t seconds = 0;
        const DecodedTree time(Element(BerType_UtcTime, Bytes_OfText(text)));
        EXPECT_EQ(UtcTime_Decode(time.get(), &seconds), CertError_Syntax) << text;
    }
}

int DecodePrivateKey(const DecodedTree& tree, OwnedKey& key) {
    // The key object must exist before the decoder can fill it. The caller's OwnedKey holds it
    // from here on, also when the decoding fails.
    KeyObject_Create(key.Address());
    return Rsa_DecodePrivateKey(tree.get(), key);
}

TEST(RsaKeys, APrivateKeyGivesThePublicKeyOfItsCertificate) {
    OwnedKey key;
    ASSERT_EQ(DecodePrivateKey(DecodedTree(TestCertificateBytes("server.key.der")), key), 0);
    const DecodedTree publicKey("05 00");
    ASSERT_EQ(Rsa_EncodePublicKey(key, publicKey.get()), 0);

    const std::string der = ToHex(Encoded(publicKey.get()));
    // A SEQUENCE of 0x10a bytes that starts with an INTEGER of 0x101, the first of them 00: a
    // modulus of 256 bytes with its top bit set, so 2048 bits.
    EXPECT_TRUE(der.starts_with("3082010a0282010100"));
    // The key must stand in the certificate byte for byte, which also proves that the encoding is
    // canonical.
    EXPECT_NE(ToHex(TestCertificateBytes("server.der")).find(der), std::string::npos);
}

TEST(RsaKeys, RefusesOtherPrivateKeys) {
    // The first number is the version, and 1 is unsupported. Too few parts, or a SET in place of
    // the SEQUENCE, is a bad argument.
    const std::pair<const char*, int> cases[] = {
        {"30 03 02 01 01", CertError_Unsupported},
        {"30 06 02 01 00 02 01 05", CertError_BadArgument},
        {"31 03 02 01 01", CertError_BadArgument},
        // The version, the eight parts and a tenth element that nobody would read.
        {"30 1e 020100 020101 020101 020101 020101 020101 020101 020101 020101 020101",
         CertError_Syntax},
    };
    for (const auto& [hex, code] : cases) {
        OwnedKey key;
        EXPECT_EQ(DecodePrivateKey(DecodedTree(hex), key), code) << hex;
    }
}

template <typename Value>
int DecodeValue(int (*decode)(const ByteString*, Value*), const char* hex, Value& out) {
    // Ends with this call, so a decoder's output must not point into it.
    const ByteVector bytes = FromHex(hex);
    const ByteString value = ByteString_Of(bytes);
    return decode(&value, &out);
}

TEST(ExtensionValues, BasicConstraints) {
    // After the code come the expected cA and pathLength, checked on failure too. When a second
    // path length is refused, the first, 3, has already been stored. A path length is taken
    // without cA, but ff is -1 and out of range.
    const std::tuple<const char*, int, uint32_t, int32_t> cases[] = {
        {"30 00", 0, 0, kNoPathLength},
        {"30 03 01 01 ff", 0, 1, kNoPathLength},
        {"30 06 01 01 ff 02 01 00", 0, 1, 0},
        {"30 03 02 01 03", 0, 0, 3},
        {"30 06 02 01 03 02 01 03", CertError_Syntax, 0, 3},
        {"30 06 01 01 00 02 01 ff", CertError_IntegerRange, 0, kNoPathLength},
        // Not the DER of the type: another type or class, TRUE as 01, bytes after the value.
        {"31 03 01 01 ff", CertError_Syntax, 0, kNoPathLength},
        {"70 03 01 01 ff", CertError_Syntax, 0, kNoPathLength},
        {"30 03 41 01 ff", CertError_Syntax, 0, kNoPathLength},
        {"30 06 01 01 01 02 01 00", CertError_Syntax, 0, kNoPathLength},
        {"30 03 01 01 ff 00", CertError_Syntax, 0, kNoPathLength},
        {"30 05 21 03 01 01 ff", CertError_BadType, 0, kNoPathLength},
    };
    for (const auto& [hex, code, cA, pathLength] : cases) {
        BasicConstraints constraints;
        EXPECT_EQ(DecodeValue(Ext_DecodeBasicConstraints, hex, constraints), code) << hex;
        EXPECT_EQ(constraints.cA, cA) << hex;
        EXPECT_EQ(constraints.pathLength, pathLength) << hex;
    }
}

TEST(ExtensionValues, KeyUsage) {
    // The first bit of the string becomes the top bit of the mask, and unused bits are cleared: a7
    // with 5 unused leaves a0, so 0xA0000000. Four octets fill the mask; five are refused, even
    // with 7 unused, as 33 bits remain.
    const std::tuple<const char*, int, uint32_t> cases[] = {
        {"03 02 05 a7", 0, 0xA0000000},
        {"03 03 07 80 ff", 0, 0x80800000},
        {"03 05 00 01 02 03 04", 0, 0x01020304},
        {"03 01 00", 0, 0},
        {"03 06 07 ff ff ff ff ff", CertError_Syntax, 0},
        {"03 01 07", CertError_Syntax, 0},
        {"03 02 08 ff", CertError_Syntax, 0},  // more unused bits than an octet has
        {"03 03 09 ff ff", CertError_Syntax, 0},
        {"04 02 00 ff", CertError_Syntax, 0},
        {"43 02 05 a0", CertError_Syntax, 0},
        {"23 04 03 02 05 a0", CertError_Syntax, 0},
        {"03 02 05 a0 00", CertError_Syntax, 0},
    };
    for (const auto& [hex, code, expected] : cases) {
        // Starts at 1 to show that a refused value sets the mask to 0.
        uint32_t mask = 1;
        EXPECT_EQ(DecodeValue(Ext_DecodeKeyUsage, hex, mask), code) << hex;
        EXPECT_EQ(mask, expected) << hex;
    }
}

TEST(ExtensionValues, ExtendedKeyUsage) {
    // An unknown purpose keeps its place in the list as ObjectId_Unknown. The list gets its full
    // length before the elements are read, so an error part of the way through leaves 0 for those
    // not reached, as in the second row.
    const std::tuple<const char*, int, std::vector<uint32_t>> cases[] = {
        {"30 0e 06 02 2a 03 06 08 2b06010505070302", 0, {ObjectId_Unknown, ObjectId_ClientAuth}},
        {"30 0c 06 08 2b06010505070301 05 00", CertError_Syntax, {ObjectId_ServerAuth, 0}},
        {"30 0a 46 08 2b06010505070301", CertError_Syntax, {0}},
        {"70 0a 06 08 2b06010505070301", CertError_Syntax, {}},
        {"30 0a 06 08 2b06010505070301 00", CertError_Syntax, {}},
        {"30 00", CertError_Syntax, {}},
    };
    for (const auto& [hex, code, ids] : cases) {
        ScopedByteString purposes;
        // The type is named because it cannot be deduced: the decoder takes a ByteString, while
        // `purposes` is a ScopedByteString.
        EXPECT_EQ(DecodeValue<ByteString>(Ext_DecodeExtKeyUsage, hex, purposes), code) << hex;
        // The bytes are an array of 32-bit identifiers, and their length counts bytes, hence the
        // division below.
        const auto* first = reinterpret_cast<const uint32_t*>(purposes.data);
        EXPECT_EQ(std::vector(first, first + purposes.length / sizeof *first), ids) << hex;
    }
}

}  // namespace
