// What the engine asks of the crypto toolkit, each as one step.
#pragma once

#include "base/bytes.h"
#include "crypto/crypto.h"
#include "ssl/ssl.h"

// Whatever goes wrong in the toolkit, the engine reports SslError_Toolkit.
constexpr int Ssl_CheckToolkit(int result) {
    return result == 0 ? 0 : SslError_Toolkit;
}

// These three create an object and set it up. The caller destroys it, also after a failure.
int Ssl_NewAlgorithm(AlgorithmObject** object, AlgInfoAccessor algorithm, const void* parameters);
int Ssl_NewKey(KeyObject** key, KeyInfoAccessor form, const void* info);
int Ssl_NewRandomObject(AlgorithmObject** random, SslContext* context);  // seeded

// In bytes; SslError_BadArgument for anything but an RSA key.
int Rsa_ModulusLength(KeyObject* key, uint32_t* length);

enum RsaOperation {
    RsaOperation_Encrypt,  // public key, PKCS #1 block type 2
    RsaOperation_Decrypt,
    RsaOperation_Sign,  // private key, block type 1 without a DigestInfo
    RsaOperation_Recover,
    RsaOperation_RawEncrypt,  // public key, a whole block as it is
    RsaOperation_RawDecrypt,
};

// Fills an empty buffer with the result. A failure is SslError_Toolkit, SslError_NoMemory or the
// random callback's code.
int Ssl_RunRsa(RsaOperation operation, KeyObject* key, ByteView input, SslBuffer* output,
               SslContext* context);
