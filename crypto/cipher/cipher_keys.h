// The forms of a symmetric key. Every such key is also held as plain bytes, through which the forms
// convert to one another.
#pragma once

#include "crypto/object/key_object.h"

extern const KeyInfoType KeyBytesInfoType;      // a ByteItem
extern const KeyInfoType DesKeyInfoType;        // 8 bytes of any parity
extern const KeyInfoType DesParityKeyInfoType;  // 8 bytes of odd parity
extern const KeyInfoType Des3KeyInfoType;       // 24 bytes

// Files bytes that the key already owns under KeyBytesInfoType.
int KeyBytes_Record(KeyObject* key, const uint8_t* bytes, uint32_t length);
