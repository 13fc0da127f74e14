// The certificate layer: BER and DER trees, X.509 certificates with RSA keys, and the PEM key file.
//
// Unless it says otherwise an operation gives 0 or a CertError, and CertError_BadArgument for a
// null argument. Those that work with keys pass a failure of the crypto toolkit on unchanged. After
// a failure an output may be partly filled, and is freed as it would be after a success.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "base/bytes.h"
#include "crypto/crypto.h"

enum CertError : int {
    CertError_BadArgument = 3000,  // also a missing element, or one of another type than is read
    CertError_Truncated = 3001,
    CertError_LengthOverflow = 3002,
    CertError_TagOverflow = 3003,
    CertError_NoMemory = 3004,
    CertError_Unsupported = 3005,
    CertError_BadType = 3006,
    CertError_WrongType = 3007,
    CertError_Syntax = 3008,
    CertError_NotFound = 3009,
    CertError_BufferTooSmall = 3010,
    CertError_IntegerRange = 3012,
    CertError_Io = 3013,
    CertError_NameMismatch = 3014,
    CertError_BadSignature = 3015,
};

// Byte strings either own their bytes or are a view of someone else's.

struct ByteString {
    uint32_t length;
    uint8_t* data;
    bool owned;

    ByteView View() const { return {data, length}; }
};

// These two overwrite the string without freeing what it held.
int ByteString_Alloc(ByteString* string, uint32_t length);
int ByteString_Copy(ByteView source, ByteString* target);

// Wipes and frees the bytes when they are owned, and leaves the string empty.
int ByteString_Free(ByteString* string);

// Leaves the string empty without freeing anything.
int ByteString_Clear(ByteString* string);

// Views. Nothing in this layer writes through one.
int ByteString_View(const ByteItem* source, ByteString* target);
ByteString ByteString_Of(ByteView bytes);

// A string that starts empty and is freed at the end of its scope.
struct ScopedByteString : ByteString {
    ScopedByteString() : ByteString() {}
    ScopedByteString(const ScopedByteString&) = delete;
    ScopedByteString& operator=(const ScopedByteString&) = delete;
    ~ScopedByteString() { ByteString_Free(this); }
};

// A tree of BerNodes holds one ASN.1 element and everything inside it.

enum BerClass : uint8_t {
    BerClass_Universal = 0,
    BerClass_Application = 1,
    BerClass_ContextSpecific = 2,
    BerClass_Private = 3,
};

enum BerType : uint32_t {
    BerType_Boolean = 1,
    BerType_Integer = 2,
    BerType_BitString = 3,
    BerType_OctetString = 4,
    BerType_Null = 5,
    BerType_ObjectId = 6,
    BerType_Sequence = 16,
    BerType_Set = 17,
    BerType_UtcTime = 23,
    BerType_GeneralizedTime = 24,
};

struct BerNode {
    ByteString encoding;  // identifier, length and contents: a view set by the decoder or encoder
    ByteString contents;  // a view in a decoded node, owned in one that was built or copied
    uint32_t tag;
    BerClass tagClass;
    bool tagged;              // of a class other than universal, which says nothing of its type
    uint32_t underlyingType;  // of a tagged node, by its form: SEQUENCE or OCTET STRING
    uint32_t contentLength;   // as the encoder measured it
    BerNode* firstChild;
    BerNode* nextSibling;
};

int BerNode_New(BerNode** node);
int BerNode_Free(BerNode* node);  // with its descendants, but not its siblings

struct BerNodeDeleter {
    void operator()(BerNode* node) const { BerNode_Free(node); }
};
using BerTree = std::unique_ptr<BerNode, BerNodeDeleter>;

// Both give empty children to a node that has neither children nor contents.
int BerNode_AddChildren(BerNode* node, uint32_t count);
int BerNode_MakeSequence(BerNode* node, uint32_t count);

int BerNode_Append(BerNode* parent, BerNode* child);

// Fills an empty node with a deep copy that owns its contents and has no encodings.
int BerNode_Copy(const BerNode* source, BerNode* target);

// The queries take null for a node that is missing, so calls can be nested without checks.
BerNode* BerNode_Child(const BerNode* node, int32_t position);  // from 1; null past the last
uint32_t BerNode_ChildCount(const BerNode* node);
// CertError_Syntax when the node has more than `most` children: an element behind the last that a
// structure holds would be read by nobody, yet signed.
int BerNode_CheckChildCount(const BerNode* node, uint32_t most);
uint32_t BerNode_Type(const BerNode* node);          // the underlying type, or else the tag number
bool BerNode_IsConstructed(const BerNode* node);     // a SEQUENCE or a SET
bool BerNode_Is(const BerNode* node, BerType type);  // by class as well as tag: a universal one

// The contents of all leaves as one string, which is how a string in segments is read. The length
// of a missing node has all bits set, and a byte past the end is 0.
uint32_t BerNode_ContentLength(const BerNode* node);
uint8_t BerNode_ByteAt(const BerNode* node, uint32_t offset);
uint8_t BerNode_LeafByteAt(const BerNode* node, uint32_t offset);

// Elements nested deeper than this, and indefinite lengths, are CertError_Unsupported. A universal
// BOOLEAN, INTEGER, NULL or OBJECT IDENTIFIER in constructed form, or a SEQUENCE or SET in
// primitive form, is CertError_BadType; a tag of another class may take either form.
constexpr int kBerMaxDepth = 32;

// Decodes the element at the start of `input` and ignores what follows it. The tree refers into the
// input, which must outlive it.
int Ber_Decode(ByteString input, BerNode* root);

// The same into a new tree, for input that is one whole value: bytes after the element are
// CertError_Syntax.
int Ber_DecodeTree(ByteString input, BerTree& tree);

// Gives a new owned string. Afterwards each node's encoding is a view into it, except inside a SET.
int Der_Encode(BerNode* root, ByteString* output);

// Typed values. Those that give bytes give a view of the node's contents.

// One octet, 00 or FF as DER writes it; any other contents are CertError_Syntax.
int BerNode_GetBoolean(const BerNode* node, uint32_t* value);

int BerNode_GetSmallInteger(const BerNode* node, uint32_t* value);

// An INTEGER as an unsigned big-endian magnitude.
int BerNode_GetIntegerBytes(const BerNode* node, ByteString* magnitude);
int BerNode_GetUnsigned(const BerNode* node, ByteItem* magnitude);
int BerNode_SetIntegerBytes(const ByteString* magnitude, BerNode* node);
int BerNode_SetUnsigned(const ByteItem* magnitude, BerNode* node);

// A BIT STRING in segments is CertError_Unsupported.
int BerNode_GetBitString(const BerNode* node, ByteString* bytes, uint32_t* bitCount);
int BerNode_GetBitStringBytes(const BerNode* node, ByteString* bytes);  // whole bytes only

// Object identifiers are known by a small number. These are the ones that decide something.
enum ObjectId : uint32_t {
    ObjectId_Unknown = 0,
    ObjectId_RsaKey = 4,
    ObjectId_Md2WithRsa = 5,
    ObjectId_Md5WithRsa = 7,
    ObjectId_Sha1WithRsa = 8,
    ObjectId_KeyUsage = 62,
    ObjectId_BasicConstraints = 66,
    ObjectId_ExtKeyUsage = 78,
    ObjectId_ServerAuth = 83,
    ObjectId_ClientAuth = 84,
    ObjectId_StepUp = 91,
    ObjectId_AlternateStepUp = 92,
};

struct ObjectTableEntry {
    uint32_t id;
    uint32_t length;
    uint8_t octets[10];
};

// An identifier that the table lacks is CertError_NotFound, and its id ObjectId_Unknown.
int ObjectTable_Find(const ByteString* octets, const ObjectTableEntry** row);
int BerNode_GetObjectId(const BerNode* node, uint32_t* id);

// The same where an unknown identifier is no failure.
int BerNode_GetAnyObjectId(const BerNode* node, uint32_t* id);

// RSA keys in their PKCS #1 forms. The decoders fill a key object that is still empty.

int Rsa_DecodePublicKey(const BerNode* rsaPublicKey, KeyObject* key);
int Rsa_DecodePublicKeyBits(const BerNode* subjectPublicKey, KeyObject* key);
// A private key whose parts do not fit together (RsaKey_CheckParts) is the toolkit's refusal.
int Rsa_DecodePrivateKey(const BerNode* rsaPrivateKey, KeyObject* key);
int Rsa_EncodePublicKey(KeyObject* key, BerNode* rsaPublicKey);

// A decoded X.509 certificate owns all that it points to and does not refer to its source. Only RSA
// keys, and only UTCTime for the validity, are taken. A version other than v1, v2 and v3 is
// CertError_Unsupported; a field that its version does not have, or bytes after the certificate,
// are CertError_Syntax.

struct CertificateRecord {
    BerNode* certificate;
    BerNode* serialNumber;
    BerNode* subject;
    BerNode* issuer;
    KeyObject* publicKey;
    uint32_t notBefore;  // seconds since 1970-01-01 00:00 UTC
    uint32_t notAfter;
    BerNode* subjectUniqueId;  // these three are null when absent
    BerNode* issuerUniqueId;
    BerNode* extensions;
};

int X509_DecodeDer(const ByteString* der, CertificateRecord* record);
int X509_Decode(const BerNode* certificate, CertificateRecord* record);

// Frees what the record holds and leaves it empty.
int CertificateRecord_Free(CertificateRecord* record);

// Whether `now`, in seconds since 1970, lies in the validity period, both ends included.
bool CertificateRecord_IsValidAt(const CertificateRecord* record, int64_t now);

// 0 when the DER encodings are the same, else CertError_NameMismatch or a failure to encode.
int Name_Compare(BerNode* a, BerNode* b);

// 0 for a good MD2, MD5 or SHA-1 with RSA signature, CertError_BadSignature for a wrong one, and
// another code for one that could not be checked. `certificate` is a record's tree of that name.
int Cert_VerifySignature(BerNode* certificate, KeyObject* issuerKey);
int Signature_Verify(const ByteString* data, KeyObject* key, uint32_t algorithmId,
                     const ByteString* signature);

// The values of the extensions that chain verification tests.

constexpr int32_t kNoPathLength = -1;

struct BasicConstraints {
    uint32_t cA;
    int32_t pathLength;
};

enum KeyUsage : uint32_t {
    KeyUsage_DigitalSignature = 0x80000000,
    KeyUsage_NonRepudiation = 0x40000000,
    KeyUsage_KeyEncipherment = 0x20000000,
    KeyUsage_DataEncipherment = 0x10000000,
    KeyUsage_KeyAgreement = 0x08000000,
    KeyUsage_KeyCertSign = 0x04000000,
    KeyUsage_CrlSign = 0x02000000,
    KeyUsage_EncipherOnly = 0x01000000,
    KeyUsage_DecipherOnly = 0x00800000,
};

int Ext_DecodeBasicConstraints(const ByteString* value, BasicConstraints* constraints);
int Ext_DecodeKeyUsage(const ByteString* value, uint32_t* mask);

// Gives a new owned string with the object id of each purpose as a uint32_t.
int Ext_DecodeExtKeyUsage(const ByteString* value, ByteString* purposes);
bool Ext_ListsPurpose(const ByteString* purposes, uint32_t id);

// The key file is text: PEM blocks, and "name: value" attribute lines around them.

enum KeyFileKind : uint32_t {
    KeyFileKind_Separator = 1,
    KeyFileKind_Block = 2,
    KeyFileKind_Attribute = 3,
};

enum KeyFileLabel : uint32_t {
    KeyFileLabel_Unknown = 0,
    KeyFileLabel_EncryptedPrivateKey = 1,
    KeyFileLabel_PublicKey = 2,
    KeyFileLabel_Certificate = 3,
    KeyFileLabel_CertificateRequest = 4,
    KeyFileLabel_RsaPrivateKey = 5,
};

constexpr uint32_t kUnknownKeyFileAttribute = UINT32_MAX;

struct KeyFileEntry {
    KeyFileEntry* next;
    uint32_t kind;
    uint32_t id;       // a KeyFileLabel, or the number of an attribute
    ByteString value;  // a block's decoded bytes, or an attribute's text without a terminator
};

// Reads the stream to its end and appends to the list, in file order. Other text between the blocks
// is skipped, or becomes separators when the list already ended in a block or an attribute. An
// unknown attribute is reported on the standard error stream.
//
// The reader wipes every copy that it makes. The stream's own buffer is the caller's to wipe: give
// it one with setvbuf.
int KeyFile_Read(std::FILE* stream, KeyFileEntry** list);

// The first match from `start` on, itself included, or null.
KeyFileEntry* KeyFile_Find(KeyFileEntry* start, uint32_t kind, uint32_t id);

// Wipes and frees a list, which may be empty.
int KeyFile_Free(KeyFileEntry* list);
