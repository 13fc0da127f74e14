/*
 * Expands a key into 64 words and runs RC2 on blocks of 8 bytes, held as four 16-bit words.
 * Encryption changes the words one after another, each by a term computed from other words and the
 * key; decryption walks the same steps backwards and subtracts the same terms. This works because
 * no term depends on the word that it is added to, which a change to the shared term functions
 * must preserve. Rc2_ExpandKey has to succeed before either block function is used.
 */
#include "crypto/cipher/rc2.h"

#include <bit>

#include "base/result.h"
#include "crypto/object/method.h"
#include "crypto/object/toolkit_memory.h"

namespace {

constexpr size_t kExpansionLength = sizeof(Rc2Key);
constexpr unsigned kMixingRounds = 16;
constexpr int kRotations[] = {1, 2, 3, 5};

constexpr std::array<uint8_t, 256> kPiTable = {
    0xD9, 0x78, 0xF9, 0xC4, 0x19, 0xDD, 0xB5, 0xED, 0x28, 0xE9, 0xFD, 0x79, 0x4A, 0xA0, 0xD8, 0x9D,
    0xC6, 0x7E, 0x37, 0x83, 0x2B, 0x76, 0x53, 0x8E, 0x62, 0x4C, 0x64, 0x88, 0x44, 0x8B, 0xFB, 0xA2,
    0x17, 0x9A, 0x59, 0xF5, 0x87, 0xB3, 0x4F, 0x13, 0x61, 0x45, 0x6D, 0x8D, 0x09, 0x81, 0x7D, 0x32,
    0xBD, 0x8F, 0x40, 0xEB, 0x86, 0xB7, 0x7B, 0x0B, 0xF0, 0x95, 0x21, 0x22, 0x5C, 0x6B, 0x4E, 0x82,
    0x54, 0xD6, 0x65, 0x93, 0xCE, 0x60, 0xB2, 0x1C, 0x73, 0x56, 0xC0, 0x14, 0xA7, 0x8C, 0xF1, 0xDC,
    0x12, 0x75, 0xCA, 0x1F, 0x3B, 0xBE, 0xE4, 0xD1, 0x42, 0x3D, 0xD4, 0x30, 0xA3, 0x3C, 0xB6, 0x26,
    0x6F, 0xBF, 0x0E, 0xDA, 0x46, 0x69, 0x07, 0x57, 0x27, 0xF2, 0x1D, 0x9B, 0xBC, 0x94, 0x43, 0x03,
    0xF8, 0x11, 0xC7, 0xF6, 0x90, 0xEF, 0x3E, 0xE7, 0x06, 0xC3, 0xD5, 0x2F, 0xC8, 0x66, 0x1E, 0xD7,
    0x08, 0xE8, 0xEA, 0xDE, 0x80, 0x52, 0xEE, 0xF7, 0x84, 0xAA, 0x72, 0xAC, 0x35, 0x4D, 0x6A, 0x2A,
    0x96, 0x1A, 0xD2, 0x71, 0x5A, 0x15, 0x49, 0x74, 0x4B, 0x9F, 0xD0, 0x5E, 0x04, 0x18, 0xA4, 0xEC,
    0xC2, 0xE0, 0x41, 0x6E, 0x0F, 0x51, 0xCB, 0xCC, 0x24, 0x91, 0xAF, 0x50, 0xA1, 0xF4, 0x70, 0x39,
    0x99, 0x7C, 0x3A, 0x85, 0x23, 0xB8, 0xB4, 0x7A, 0xFC, 0x02, 0x36, 0x5B, 0x25, 0x55, 0x97, 0x31,
    0x2D, 0x5D, 0xFA, 0x98, 0xE3, 0x8A, 0x92, 0xAE, 0x05, 0xDF, 0x29, 0x10, 0x67, 0x6C, 0xBA, 0xC9,
    0xD3, 0x00, 0xE6, 0xCF, 0xE1, 0x9E, 0xA8, 0x2C, 0x63, 0x16, 0x01, 0x3F, 0x58, 0xE2, 0x89, 0xA9,
    0x0D, 0x38, 0x34, 0x1B, 0xAB, 0x33, 0xFF, 0xB0, 0xBB, 0x48, 0x0C, 0x5F, 0xB9, 0xB1, 0xCD, 0x2E,
    0xC5, 0xF3, 0xDB, 0x47, 0xE5, 0xA5, 0x9C, 0x77, 0x0A, 0xA6, 0x20, 0x68, 0xFE, 0x7F, 0xC1, 0xAD,
};

using Words = std::array<uint16_t, 4>;

Words LoadWords(const uint8_t* in) {
    Words words;
    for (size_t i = 0; i < words.size(); ++i) words[i] = in[2 * i] | in[2 * i + 1] << 8;
    return words;
}

void StoreWords(uint8_t* out, const Words& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        out[2 * i] = static_cast<uint8_t>(words[i]);
        out[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    }
}

// The rounds fall into groups of five, six and five, with a mashing round between the groups.
bool FollowsMashing(unsigned round) {
    // Rounds count from 0, and the mashing comes before the mixing of the named round.
    return round == 5 || round == 11;
}

// What a mixing round and a mashing round add to word i.
uint16_t MixingTerm(const Words& words, size_t i, const Rc2Key& key, unsigned round) {
    const uint16_t selector = words[(i + 3) % 4];
    // A selector bit of 1 takes the bit of word i - 2, a 0 that of word i - 3, counted cyclically.
    // Selector 0xFF00 with the words 0x1234 and 0xABCD gives 0x12CD. The key index ends at 4 * 15
    // + 3 = 63.
    return key[4 * round + i] + (selector & words[(i + 2) % 4]) + (~selector & words[(i + 1) % 4]);
}

uint16_t MashingTerm(const Words& words, size_t i, const Rc2Key& key) {
    return key[words[(i + 3) % 4] % key.size()];
}

}  // namespace

int Rc2_CheckEffectiveBits(uint32_t effectiveBits) {
    const bool supported = effectiveBits != 0 && effectiveBits <= kRc2MaxEffectiveBits;
    return supported ? 0 : MethodError_NotSupported;
}

int Rc2_ExpandKey(Rc2Key* expanded, const ByteItem* key, uint32_t effectiveBits) {
    // An empty key would make the fill below read before the start of the array, and one that is
    // too long would overrun it in the copy.
    if (key->length == 0 || key->length > kExpansionLength) return MethodError_NotSupported;
    RETURN_IF_ERROR(Rc2_CheckEffectiveBits(effectiveBits));

    Wiped<std::array<uint8_t, kExpansionLength>> bytes;
    Toolkit_MemCopy(bytes.data(), key->data, key->length);
    for (size_t i = key->length; i < kExpansionLength; ++i) {
        bytes[i] = kPiTable[(bytes[i - 1] + bytes[i - key->length]) % kPiTable.size()];
    }

    // Everything is derived anew from the last `effectiveBits` bits.
    const size_t effectiveBytes = (effectiveBits + 7) / 8;
    const size_t first = kExpansionLength - effectiveBytes;
    // The shift binds tighter than the & and makes a mask that clears surplus high bits: 63
    // effective bits take 8 bytes and the mask 0x7F, 40 bits take 5 bytes and the full 0xFF.
    bytes[first] = kPiTable[bytes[first] & 0xFF >> (8 * effectiveBytes - effectiveBits)];
    // Runs downwards, since each byte needs two that are already final: for 40 bits, byte 122
    // comes from bytes 123 and 127. With 1024 bits `first` is 0 and the loop does nothing.
    for (size_t i = first; i-- > 0;) bytes[i] = kPiTable[bytes[i + 1] ^ bytes[i + effectiveBytes]];

    for (size_t i = 0; i < expanded->size(); ++i) {
        (*expanded)[i] = bytes[2 * i] | bytes[2 * i + 1] << 8;
    }
    return 0;
}

void Rc2_EncryptBlock(const Rc2Key* key, uint8_t* out, const uint8_t* in) {
    Words words = LoadWords(in);
    for (unsigned round = 0; round < kMixingRounds; ++round) {
        if (FollowsMashing(round)) {
            // Word 0 uses the old word 3, but word 1 the new word 0, so decryption has to go from
            // word 3 down.
            for (size_t i = 0; i < words.size(); ++i) words[i] += MashingTerm(words, i, *key);
        }
        for (size_t i = 0; i < words.size(); ++i) {
            words[i] += MixingTerm(words, i, *key, round);
            words[i] = std::rotl(words[i], kRotations[i]);
        }
    }
    StoreWords(out, words);
}

void Rc2_DecryptBlock(const Rc2Key* key, uint8_t* out, const uint8_t* in) {
    Words words = LoadWords(in);
    for (unsigned round = kMixingRounds; round-- > 0;) {
        for (size_t i = words.size(); i-- > 0;) {
            // Encryption adds and then rotates, so the rotation has to be undone before the term
            // is subtracted.
            words[i] = std::rotr(words[i], kRotations[i]);
            words[i] -= MixingTerm(words, i, *key, round);
        }
        if (FollowsMashing(round)) {
            for (size_t i = words.size(); i-- > 0;) words[i] -= MashingTerm(words, i, *key);
        }
    }
    StoreWords(out, words);
}
