/*
 * Maps the names in a key file to numeric ids. KeyFile_TakeName copies a piece of a line into a
 * fixed, terminated buffer, and KeyFile_LabelId or KeyFile_AttributeId then compares it with its
 * own table row by row. A name has to match a row as a whole, spaces and hyphens included. One
 * that matches no row gets the unknown id instead of an error, which leaves the decision to the
 * caller.
 */
#include "ssl/cert/key_file_names.h"

#include <span>
#include <string_view>

#include "ssl/cert/cert.h"

namespace {

struct NamedId {
    const char* name;
    uint32_t id;
};

constexpr NamedId KeyFileLabelTable[] = {
    {"ENCRYPTED PRIVATE KEY", KeyFileLabel_EncryptedPrivateKey},
    {"PUBLIC KEY", KeyFileLabel_PublicKey},
    {"CERTIFICATE", KeyFileLabel_Certificate},
    {"X.509 CERTIFICATE", KeyFileLabel_Certificate},
    {"NEW CERTIFICATE REQUEST", KeyFileLabel_CertificateRequest},
    {"RSA PRIVATE KEY", KeyFileLabel_RsaPrivateKey},
};

// Spellings of one attribute share an id, so Country and CountryName are both 12. Id 0 is a real
// attribute and cannot stand for a name that was not found.
constexpr NamedId KeyFileAttributeTable[] = {
    {"EmailAddress", 0},
    {"UnstructuredName", 1},
    {"ContentType", 2},
    {"MessageDigest", 3},
    {"SigningTime", 4},
    {"CounterSignature", 5},
    {"ChallengePassword", 6},
    {"UnstructuredAddress", 7},
    {"ExtendedCertificateAttributes", 8},
    {"Common-name", 9},
    {"CommonName", 9},
    {"SurName", 10},
    {"SerialNumber", 11},
    {"Country", 12},
    {"CountryName", 12},
    {"Locality", 13},
    {"LocalityName", 13},
    {"City", 13},
    {"State", 14},
    {"StateProvinceName", 14},
    {"Province", 14},
    {"StreetAddress", 15},
    {"Organization", 16},
    {"OrganizationName", 16},
    {"Organization Unit", 17},
    {"OrganizationalUnitName", 17},
    {"OrganizationalUnit", 17},
    {"Title", 18},
    {"Description", 19},
    {"BusinessCategory", 20},
    {"PostalAddress", 21},
    {"PostalCode", 22},
    {"PostOfficeBox", 23},
    {"POBox", 23},
    {"PhysicalDeliveryOffice", 24},
    {"PhysicalDeliveryOfficeName", 24},
    {"Phone", 25},
    {"TelephoneNumber", 25},
    {"TelexNumber", 26},
    {"TelexTerminalIdentifier", 27},
    {"FacsimileTelephoneNumber", 28},
    {"X_121Address", 29},
    {"InternationalISDNNumber", 30},
    {"RegisteredAddress", 31},
    {"DestinationIndicator", 32},
    {"PreferredDeliveryMethod", 33},
    {"PresentationAddress", 34},
    {"SupportedApplicationContext", 35},
    {"Member", 36},
    {"Owner", 37},
    {"RoleOccupant", 38},
    {"Webmaster", 39},
    {"Server", 40},
    {"StartValidity", 41},
    {"EndValidity", 42},
};

// Changes ASCII letters alone, whatever the locale. The cast keeps bytes from 0x80 up positive
// where char is signed, so they sort after the letters.
int ToUpper(char character) {
    return character >= 'a' && character <= 'z' ? character - 'a' + 'A'
                                                : static_cast<uint8_t>(character);
}

uint32_t FindId(std::span<const NamedId> table, const char* name, uint32_t otherwise) {
    for (const NamedId& row : table) {
        if (Text_CompareNoCase(row.name, name) == 0) return row.id;
    }
    return otherwise;
}

}  // namespace

int Text_CompareNoCase(const char* a, const char* b) {
    return Text_CompareNoCaseN(a, b, UINT32_MAX);
}

int Text_CompareNoCaseN(const char* a, const char* b, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const int difference = ToUpper(a[i]) - ToUpper(b[i]);
        // Without a difference, a zero in `a` is also a zero in `b`, so both texts end here and
        // nothing past a terminator is read. Server against SERVER2 differs at the seventh
        // character and gives 0 - 50 = -50.
        if (difference != 0 || a[i] == '\0') return difference;
    }
    return 0;
}

uint32_t KeyFile_LabelId(const KeyFileName& label) {
    return FindId(KeyFileLabelTable, label.data(), KeyFileLabel_Unknown);
}

uint32_t KeyFile_AttributeId(const KeyFileName& name) {
    return FindId(KeyFileAttributeTable, name.data(), kUnknownKeyFileAttribute);
}

int KeyFile_TakeName(std::string_view text, KeyFileName& name) {
    // One place is for the terminator, so 79 characters fit and 80 are refused.
    if (text.empty() || text.size() >= name.size()) return CertError_Syntax;
    name[text.copy(name.data(), text.size())] = '\0';
    return 0;
}
