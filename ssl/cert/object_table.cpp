/*
 * Finds the table row, and with it the numeric id, for the encoded octets of an object identifier.
 * Row builds those octets from a readable list of arcs through PutArc. As ObjectTable is
 * constexpr, this happens during the build, and a list that outgrows the octets of a row does not
 * compile. ObjectTable_Find compares bytes and does not decode what it is given.
 */
#include <initializer_list>

#include "ssl/cert/ber.h"

namespace {

// An arc is written like a large tag number: in groups of seven bits, the highest first.
constexpr void PutArc(ObjectTableEntry& row, uint32_t arc, uint8_t mark = 0) {
    // The higher groups go first, by recursion, each marked to say that more octets follow. 840 is
    // 6 * 128 + 72, so the inner call writes 0x86 and this one 0x48. 113549 takes two inner calls
    // and becomes 0x86 0xF7 0x0D.
    if (arc > kBerTagGroup) PutArc(row, arc >> kBerTagGroupBits, kBerTagContinues);
    row.octets[row.length++] = (arc & kBerTagGroup) | mark;
}

// The list needs at least two arcs, as the first two are read without a check.
constexpr ObjectTableEntry Row(uint32_t id, std::initializer_list<uint32_t> list) {
    const std::span arcs(list.begin(), list.size());
    ObjectTableEntry row = {.id = id};
    // The first two arcs share one number: 1.2 gives 42, or 0x2A, and 2.5 gives 85, or 0x55. It
    // goes through PutArc like the other arcs, so a sum above 127 takes two octets: 2.100 would
    // give 180, written 0x81 0x34.
    PutArc(row, 40 * arcs[0] + arcs[1]);
    for (const uint32_t arc : arcs.subspan(2)) PutArc(row, arc);
    return row;
}

// The order of the rows does not change what a search finds, since no two hold the same arcs. The
// id of a new row must differ from the plain numbers here and from the ObjectId_ constants, or
// code that compares ids, as FindSignatureAlgorithm does, would take two identifiers for one.
constexpr ObjectTableEntry ObjectTable[] = {
    // Digests.
    Row(1, {1, 2, 840, 113549, 2, 2}),  // md2
    Row(2, {1, 2, 840, 113549, 2, 4}),  // md4
    Row(3, {1, 2, 840, 113549, 2, 5}),  // md5

    // PKCS #1, #3 and #5.
    Row(ObjectId_RsaKey, {1, 2, 840, 113549, 1, 1, 1}),
    Row(ObjectId_Md2WithRsa, {1, 2, 840, 113549, 1, 1, 2}),
    Row(6, {1, 2, 840, 113549, 1, 1, 3}),  // md4WithRSAEncryption
    Row(ObjectId_Md5WithRsa, {1, 2, 840, 113549, 1, 1, 4}),
    Row(ObjectId_Sha1WithRsa, {1, 2, 840, 113549, 1, 1, 5}),
    Row(9, {1, 2, 840, 113549, 1, 3, 1}),   // dhKeyAgreement
    Row(10, {1, 2, 840, 113549, 1, 5, 1}),  // pbeWithMD2AndDES-CBC
    Row(11, {1, 2, 840, 113549, 1, 5, 3}),  // pbeWithMD5AndDES-CBC

    // PKCS #9 attributes.
    Row(12, {1, 2, 840, 113549, 1, 9, 1}),  // emailAddress
    Row(13, {1, 2, 840, 113549, 1, 9, 2}),  // unstructuredName
    Row(14, {1, 2, 840, 113549, 1, 9, 3}),  // contentType
    Row(15, {1, 2, 840, 113549, 1, 9, 4}),  // messageDigest
    Row(16, {1, 2, 840, 113549, 1, 9, 5}),  // signingTime
    Row(17, {1, 2, 840, 113549, 1, 9, 6}),  // countersignature
    Row(18, {1, 2, 840, 113549, 1, 9, 7}),  // challengePassword
    Row(19, {1, 2, 840, 113549, 1, 9, 8}),  // unstructuredAddress
    Row(20, {1, 2, 840, 113549, 1, 9, 9}),  // extendedCertificateAttributes

    // The attributes of a name.
    Row(21, {2, 5, 4, 3}),   // commonName
    Row(22, {2, 5, 4, 4}),   // surname
    Row(23, {2, 5, 4, 5}),   // serialNumber
    Row(24, {2, 5, 4, 6}),   // countryName
    Row(25, {2, 5, 4, 7}),   // localityName
    Row(26, {2, 5, 4, 8}),   // stateOrProvinceName
    Row(27, {2, 5, 4, 9}),   // streetAddress
    Row(28, {2, 5, 4, 10}),  // organizationName
    Row(29, {2, 5, 4, 11}),  // organizationalUnitName
    Row(30, {2, 5, 4, 12}),  // title
    Row(31, {2, 5, 4, 13}),  // description
    Row(32, {2, 5, 4, 15}),  // businessCategory
    Row(33, {2, 5, 4, 16}),  // postalAddress
    Row(34, {2, 5, 4, 17}),  // postalCode
    Row(35, {2, 5, 4, 18}),  // postOfficeBox
    Row(36, {2, 5, 4, 19}),  // physicalDeliveryOfficeName
    Row(37, {2, 5, 4, 20}),  // telephoneNumber
    Row(38, {2, 5, 4, 21}),  // telexNumber
    Row(39, {2, 5, 4, 22}),  // teletexTerminalIdentifier
    Row(40, {2, 5, 4, 23}),  // facsimileTelephoneNumber
    Row(41, {2, 5, 4, 24}),  // x121Address
    Row(42, {2, 5, 4, 25}),  // internationalISDNNumber
    Row(43, {2, 5, 4, 26}),  // registeredAddress
    Row(44, {2, 5, 4, 27}),  // destinationIndicator
    Row(45, {2, 5, 4, 28}),  // preferredDeliveryMethod
    Row(46, {2, 5, 4, 29}),  // presentationAddress
    Row(47, {2, 5, 4, 30}),  // supportedApplicationContext
    Row(48, {2, 5, 4, 31}),  // member
    Row(49, {2, 5, 4, 32}),  // owner
    Row(50, {2, 5, 4, 33}),  // roleOccupant

    // PKCS #7.
    Row(51, {1, 2, 840, 113549, 1, 7, 8}),

    // Private extensions.
    Row(52, {2, 16, 840, 1, 113730, 1, 1}),
    Row(53, {2, 16, 840, 1, 113730, 1, 2}),
    Row(54, {2, 16, 840, 1, 113730, 1, 3}),
    Row(55, {2, 16, 840, 1, 113730, 1, 4}),
    Row(56, {2, 16, 840, 1, 113730, 1, 7}),
    Row(57, {2, 16, 840, 1, 113730, 1, 8}),
    Row(58, {2, 16, 840, 1, 113730, 1, 12}),
    Row(59, {2, 16, 840, 1, 113730, 1, 13}),

    // Standard extensions.
    Row(60, {2, 5, 29, 9}),   // subjectDirectoryAttributes
    Row(61, {2, 5, 29, 14}),  // subjectKeyIdentifier
    Row(ObjectId_KeyUsage, {2, 5, 29, 15}),
    Row(63, {2, 5, 29, 16}),  // privateKeyUsagePeriod
    Row(64, {2, 5, 29, 17}),  // subjectAltName
    Row(65, {2, 5, 29, 18}),  // issuerAltName
    Row(ObjectId_BasicConstraints, {2, 5, 29, 19}),
    Row(67, {2, 5, 29, 20}),  // cRLNumber
    Row(68, {2, 5, 29, 21}),  // reasonCode
    Row(69, {2, 5, 29, 23}),  // holdInstructionCode
    Row(70, {2, 5, 29, 24}),  // invalidityDate
    Row(71, {2, 5, 29, 27}),  // deltaCRLIndicator
    Row(72, {2, 5, 29, 28}),  // issuingDistributionPoint
    Row(73, {2, 5, 29, 30}),  // nameConstraints
    Row(74, {2, 5, 29, 32}),  // certificatePolicies
    Row(75, {2, 5, 29, 33}),  // policyMappings
    Row(77, {2, 5, 29, 35}),  // authorityKeyIdentifier
    Row(76, {2, 5, 29, 36}),  // policyConstraints
    Row(ObjectId_ExtKeyUsage, {2, 5, 29, 37}),

    // PKIX arcs.
    Row(79, {1, 3, 6, 1, 5, 5, 7, 1}),
    Row(80, {1, 3, 6, 1, 5, 5, 7, 2}),
    Row(81, {1, 3, 6, 1, 5, 5, 7, 4}),
    Row(82, {1, 3, 6, 1, 5, 5, 7, 5}),

    // Key purposes.
    Row(ObjectId_ServerAuth, {1, 3, 6, 1, 5, 5, 7, 3, 1}),
    Row(ObjectId_ClientAuth, {1, 3, 6, 1, 5, 5, 7, 3, 2}),
    Row(85, {1, 3, 6, 1, 5, 5, 7, 3, 3}),  // codeSigning
    Row(86, {1, 3, 6, 1, 5, 5, 7, 3, 4}),  // emailProtection
    Row(87, {1, 3, 6, 1, 5, 5, 7, 3, 5}),  // ipsecEndSystem
    Row(88, {1, 3, 6, 1, 5, 5, 7, 3, 6}),  // ipsecTunnel
    Row(89, {1, 3, 6, 1, 5, 5, 7, 3, 7}),  // ipsecUser
    Row(90, {1, 3, 6, 1, 5, 5, 7, 3, 8}),  // timeStamping
    Row(ObjectId_StepUp, {2, 16, 840, 1, 113730, 4, 1}),
    Row(ObjectId_AlternateStepUp, {1, 3, 6, 1, 4, 1, 311, 10, 3, 2}),
};

}  // namespace

// `octets` are the contents alone, without tag and length: 55 1D 0F finds the row of
// ObjectId_KeyUsage. The row belongs to the table and must not be freed. When nothing matches,
// *row is left as it was.
int ObjectTable_Find(const ByteString* octets, const ObjectTableEntry** row) {
    if (!octets || !row) return CertError_BadArgument;
    for (const ObjectTableEntry& entry : ObjectTable) {
        // The whole identifier has to match, so 55 1D finds nothing although many rows begin with
        // it. An arc padded with a leading 0x80 finds nothing either, because PutArc writes no
        // empty leading group.
        if (Bytes_Equal(octets->View(), {entry.octets, entry.length})) {
            *row = &entry;
            return 0;
        }
    }
    return CertError_NotFound;
}
