// The forms of an RSA key, and the completion of a private key that lacks an exponent.
#pragma once

#include "crypto/object/key_object.h"

extern const KeyInfoType RsaPublicKeyInfoType;
extern const KeyInfoType RsaPrivateCrtKeyInfoType;

// The full private record: an RsaPrivateKeyInfo in which an absent part has no data. The other two
// forms and the private method read it; only RsaKey_BuildPrivateRecord makes it.
extern const KeyInfoType RsaPrivateFullKeyInfoType;

// Files the full private record in a key. Any part may be null; the others must live as long as the
// key. `primes` and `exponents` are pairs. A missing public or private exponent is derived, and a
// failure of that comes back as its method code.
int RsaKey_BuildPrivateRecord(KeyObject* key, const ByteItem* modulus,
                              const ByteItem* publicExponent, const ByteItem* privateExponent,
                              const ByteItem* primes, const ByteItem* exponents,
                              const ByteItem* coefficient);

// These fill one part of the record from its primes and their exponents, with bytes that `memory`
// owns. The results are method codes.
int RsaKey_DerivePublicExponent(RsaPrivateKeyInfo* record, OwnedMemoryList* memory);
int RsaKey_DerivePrivateExponent(RsaPrivateKeyInfo* record, OwnedMemoryList* memory);
