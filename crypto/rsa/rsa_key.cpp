/*
 * Moves RSA keys between the callers' key structures and the records kept on a key object. Setting
 * a key copies its parts into the key's own memory and adds the copy to the key's info list. A
 * private key also gets a full record, in which exponents that were not given are derived, and
 * both getters answer from that record. A getter fails when a part it needs is absent, which a
 * null data pointer marks.
 */
#include "crypto/rsa/rsa_key.h"

namespace {

using Private = RsaPrivateKeyInfo;

constexpr std::initializer_list<ByteItem Private::*> kPrivateParts = {
    &Private::modulus, &Private::publicExponent, &Private::privateExponent, &Private::prime1,
    &Private::prime2,  &Private::exponent1,      &Private::exponent2,       &Private::coefficient,
};

// The key's full private record, provided that it has these parts.
int FindPrivateRecord(const Private** record, KeyObject* key,
                      std::initializer_list<ByteItem Private::*> needed) {
    // A full record need not be complete: RsaKey_BuildPrivateRecord stores whatever parts it was
    // given, so each caller names the ones it relies on.
    const void* found = nullptr;
    RETURN_IF_ERROR(KeyObject_GetInfoInternal(&found, key, &RsaPrivateFullKeyInfoType));
    *record = static_cast<const Private*>(found);
    for (const auto part : needed) {
        if (!((*record)->*part).data) return ToolkitError_WrongKeyInfo;
    }
    return 0;
}

int SetPublic(KeyObject* key, const void* info) {
    RsaPublicKeyInfo* copy = nullptr;
    RETURN_IF_ERROR(OwnedMemory_Alloc(&key->memory, &copy));
    RETURN_IF_ERROR(ByteItems_CopyStripped(
        copy, static_cast<const RsaPublicKeyInfo*>(info),
        {&RsaPublicKeyInfo::modulus, &RsaPublicKeyInfo::publicExponent}, &key->memory));
    // Added last, so a failed copy never shows up in the list.
    return InfoList_Add(key, &RsaPublicKeyInfoType, copy);
}

int GetPublic(const void** info, KeyObject* key) {
    const Private* record = nullptr;
    RETURN_IF_ERROR(FindPrivateRecord(&record, key, {&Private::modulus, &Private::publicExponent}));

    // Only the structure is new. Its items share their bytes with the private record, and both
    // belong to the key's memory.
    RsaPublicKeyInfo* publicKey = nullptr;
    RETURN_IF_ERROR(OwnedMemory_Alloc(&key->memory, &publicKey));
    *publicKey = {record->modulus, record->publicExponent};
    *info = publicKey;
    return 0;
}

int SetPrivateCrt(KeyObject* key, const void* info) {
    Private* copy = nullptr;
    RETURN_IF_ERROR(OwnedMemory_Alloc(&key->memory, &copy));
    RETURN_IF_ERROR(ByteItems_CopyStripped(copy, static_cast<const Private*>(info), kPrivateParts,
                                           &key->memory));

    const ByteItem primes[] = {copy->prime1, copy->prime2};
    const ByteItem exponents[] = {copy->exponent1, copy->exponent2};
    // The part pointers passed here are never null, so nothing is derived on this path; the full
    // record shares the bytes of `copy`.
    RETURN_IF_ERROR(RsaKey_BuildPrivateRecord(key, &copy->modulus, &copy->publicExponent,
                                              &copy->privateExponent, primes, exponents,
                                              &copy->coefficient));
    return InfoList_Add(key, &RsaPrivateCrtKeyInfoType, copy);
}

int GetPrivateCrt(const void** info, KeyObject* key) {
    const Private* record = nullptr;
    RETURN_IF_ERROR(FindPrivateRecord(&record, key, kPrivateParts));
    *info = record;
    return 0;
}

int RefuseSet(KeyObject*, const void*) {
    return ToolkitError_WrongOperation;
}

// For a null array every index gives an absent part; otherwise the array must reach as far as
// `index`.
ByteItem PartOrAbsent(const ByteItem* parts, size_t index = 0) {
    return parts ? parts[index] : ByteItem{};
}

}  // namespace

constexpr KeyInfoType RsaPublicKeyInfoType = {SetPublic, GetPublic};
constexpr KeyInfoType RsaPrivateCrtKeyInfoType = {SetPrivateCrt, GetPrivateCrt};
// Setting is refused because this record comes only from RsaKey_BuildPrivateRecord; code here
// reads it through KeyObject_GetInfoInternal.
constexpr KeyInfoType RsaPrivateFullKeyInfoType = {RefuseSet, KeyInfo_GetUnavailable};

int KeyInfo_RsaPublic(const KeyInfoType** type) {
    return KeyInfo_Yield(type, RsaPublicKeyInfoType);
}

int KeyInfo_RsaPrivateCrt(const KeyInfoType** type) {
    return KeyInfo_Yield(type, RsaPrivateCrtKeyInfoType);
}

int RsaKey_BuildPrivateRecord(KeyObject* key, const ByteItem* modulus,
                              const ByteItem* publicExponent, const ByteItem* privateExponent,
                              const ByteItem* primes, const ByteItem* exponents,
                              const ByteItem* coefficient) {
    RsaPrivateKeyInfo* record = nullptr;
    RETURN_IF_ERROR(OwnedMemory_Alloc(&key->memory, &record));
    *record = {
        .modulus = PartOrAbsent(modulus),
        .publicExponent = PartOrAbsent(publicExponent),
        .privateExponent = PartOrAbsent(privateExponent),
        .prime1 = PartOrAbsent(primes, 0),
        .prime2 = PartOrAbsent(primes, 1),
        .exponent1 = PartOrAbsent(exponents, 0),
        .exponent2 = PartOrAbsent(exponents, 1),
        .coefficient = PartOrAbsent(coefficient),
    };
    // Needs both primes and both their exponents. Primes 11 and 3 with exponents 7 and 1 give e =
    // 3.
    if (!publicExponent) RETURN_IF_ERROR(RsaKey_DerivePublicExponent(record, &key->memory));
    // Comes second because it works from the public exponent: for the same primes, the inverse of
    // 3 modulo 10 * 2 is 7.
    if (!privateExponent) RETURN_IF_ERROR(RsaKey_DerivePrivateExponent(record, &key->memory));
    return InfoList_Add(key, &RsaPrivateFullKeyInfoType, record);
}
