/*
 * Copies a symmetric key into memory that belongs to the key object and files that one copy both
 * as plain bytes and under its specific form, if it has one. The getters derive a form that was
 * not set: the fixed-length ones from the plain bytes, the odd-parity one from the fixed-length
 * DES form. They hand out pointers to stored bytes and alter nothing in them.
 */
#include "crypto/cipher/cipher_keys.h"

#include "crypto/cipher/des.h"

namespace {

int CopyAsKeyBytes(KeyObject* key, uint8_t** copy, const void* bytes, uint32_t length) {
    RETURN_IF_ERROR(
        OwnedMemory_AllocCopy(&key->memory, copy, {static_cast<const uint8_t*>(bytes), length}));
    return KeyBytes_Record(key, *copy, length);
}

int SetKeyBytes(KeyObject* key, const void* info) {
    const auto* bytes = static_cast<const ByteItem*>(info);
    uint8_t* copy = nullptr;
    return CopyAsKeyBytes(key, &copy, bytes->data, bytes->length);
}

template <const KeyInfoType* kType, uint32_t kLength>
int SetFixedLengthKey(KeyObject* key, const void* info) {
    uint8_t* copy = nullptr;
    RETURN_IF_ERROR(CopyAsKeyBytes(key, &copy, info, kLength));
    return InfoList_Add(key, kType, copy);
}

template <uint32_t kLength>
int GetFixedLengthKey(const void** info, KeyObject* key) {
    const void* found = nullptr;
    RETURN_IF_ERROR(KeyObject_GetInfoInternal(&found, key, &KeyBytesInfoType));
    const auto* bytes = static_cast<const ByteItem*>(found);
    // Readers of the form take its length for granted: 16 plain bytes are refused as a DES key, 8
    // are accepted.
    if (bytes->length != kLength) return ToolkitError_WrongKeyInfo;
    *info = bytes->data;
    return 0;
}

int SetDesParityKey(KeyObject* key, const void* info) {
    uint8_t* copy = nullptr;
    RETURN_IF_ERROR(CopyAsKeyBytes(key, &copy, info, kDesKeyLength));
    // Works on the shared copy, so the plain bytes filed above change too: 0x03 has two bits set
    // and becomes 0x02.
    Des_SetOddParity(copy);
    return InfoList_Add(key, &DesParityKeyInfoType, copy);
}

int GetDesParityKey(const void** info, KeyObject* key) {
    const void* found = nullptr;
    RETURN_IF_ERROR(KeyObject_GetInfoInternal(&found, key, &DesKeyInfoType));
    // Even parity is refused here, not repaired as in the setter.
    RETURN_IF_ERROR(Des_CheckOddParity(static_cast<const uint8_t*>(found)));
    *info = found;
    return 0;
}

}  // namespace

// The extern declarations in the header give these constants external linkage, which constexpr
// alone would not.
constexpr KeyInfoType KeyBytesInfoType = {SetKeyBytes, KeyInfo_GetUnavailable};
constexpr KeyInfoType DesKeyInfoType = {SetFixedLengthKey<&DesKeyInfoType, kDesKeyLength>,
                                        GetFixedLengthKey<kDesKeyLength>};
constexpr KeyInfoType DesParityKeyInfoType = {SetDesParityKey, GetDesParityKey};
constexpr KeyInfoType Des3KeyInfoType = {SetFixedLengthKey<&Des3KeyInfoType, kDes3KeyLength>,
                                         GetFixedLengthKey<kDes3KeyLength>};

int KeyBytes_Record(KeyObject* key, const uint8_t* bytes, uint32_t length) {
    ByteItem* item = nullptr;
    RETURN_IF_ERROR(OwnedMemory_Alloc(&key->memory, &item));
    *item = {bytes, length};
    return InfoList_Add(key, &KeyBytesInfoType, item);
}

int KeyInfo_KeyBytes(const KeyInfoType** type) {
    return KeyInfo_Yield(type, KeyBytesInfoType);
}

int KeyInfo_DesKey(const KeyInfoType** type) {
    return KeyInfo_Yield(type, DesParityKeyInfoType);
}

int KeyInfo_Des3Key(const KeyInfoType** type) {
    return KeyInfo_Yield(type, Des3KeyInfoType);
}
