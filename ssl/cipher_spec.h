// The symmetric ciphers of the record layer, and the protection of one direction of a connection.
#pragma once

#include <array>

#include "ssl/mac_spec.h"
#include "ssl/ssl.h"

enum CipherDirection {
    CipherDirection_Encrypt,
    CipherDirection_Decrypt,
};

// Input and output are either the same bytes or apart.
using CipherOperation = int (*)(uint32_t length, const uint8_t* input, uint32_t capacity,
                                uint8_t* output, AlgorithmObject* cipher, SslContext* context);

struct CipherSpec {
    uint8_t keyLength;
    uint8_t secretLength;  // less than keyLength for export ciphers, whose keys are stretched
    uint8_t ivLength;
    uint8_t blockLength;  // 0 for a stream cipher
    int (*init)(const uint8_t* key, const uint8_t* iv, CipherDirection direction,
                AlgorithmObject** cipher, SslContext* context);
    CipherOperation encrypt;
    CipherOperation decrypt;
    int (*finish)(AlgorithmObject* cipher);
};

extern const CipherSpec kRc2ExportCipherSpec;
extern const CipherSpec kDesCipherSpec;
extern const CipherSpec kDesExportCipherSpec;
extern const CipherSpec kDes3CipherSpec;
extern const CipherSpec kRc4ExportCipherSpec;
extern const CipherSpec kRc4CipherSpec;
extern const CipherSpec kNullCipherSpec;

struct SequenceNumber {
    uint32_t high;
    uint32_t low;
};

struct CipherState {
    const MacSpec* mac;
    const CipherSpec* cipher;
    AlgorithmObject* cipherContext;
    SequenceNumber sequence;
    // A pending state is ready once it has its keys, a current one once its Finished has passed.
    bool ready;
    std::array<uint8_t, kMaxDigestLength> macSecret;

    ByteView MacSecret() const { return {macSecret.data(), mac->digestSize}; }
};

void SequenceNumber_Increment(SequenceNumber* sequence);

// Gives a pending state, whatever it held, the negotiated suite with these keys and sequence number
// 0. The cipher takes as much of `key` and `iv` as it needs. The state is not yet ready.
int CipherState_Start(CipherState* state, CipherDirection direction, ByteView macSecret,
                      ByteView key, ByteView iv, SslContext* context);

// Releases the cipher context, if there is one.
int CipherState_Finish(CipherState* state);

// Finishes `current`, moves `pending` into its place, not ready, and wipes `pending`.
int CipherState_Activate(CipherState* current, CipherState* pending);

// Both work in place.
int CipherState_Encrypt(CipherState* state, ByteSpan bytes, SslContext* context);
int CipherState_Decrypt(CipherState* state, ByteSpan bytes, SslContext* context);
