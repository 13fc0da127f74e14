// RSA with the block formats of PKCS #1 version 1.5 (RFC 2313): a cipher handler that gathers one
// message, and pads or unpads it around the raw operation. The results are toolkit codes.
#pragma once

#include "crypto/object/cipher_handler.h"

struct RsaPkcs1Handler;

// Both work in the handler's block. `encode` turns the collected bytes into a whole block, and
// leaves them in place when it fails; `decode` finds the data in the first `length` bytes.
struct Pkcs1Formatter {
    int (*encode)(RsaPkcs1Handler* handler, AlgorithmObject* random, const CancelContext* cancel);
    int (*decode)(const RsaPkcs1Handler* handler, ByteItem* data, uint32_t length);
};

struct RsaPkcs1Handler : CipherHandler {
    uint8_t* block;
    uint32_t blockLength;
    uint32_t collected;  // bytes of input at the start of the block
    uint32_t limit;      // of the input of one operation
    const Pkcs1Formatter* formatter;
};

// Block type 1 is what a private key encrypts: 00 01, FF bytes, 00, the data.
int Pkcs1_EncodeType1(RsaPkcs1Handler* handler, AlgorithmObject* random,
                      const CancelContext* cancel);
int Pkcs1_DecodeType1(const RsaPkcs1Handler* handler, ByteItem* data, uint32_t length);

// Block type 2 is what a public key encrypts: 00 02, random bytes other than 00, 00, the data.
int Pkcs1_EncodeType2(RsaPkcs1Handler* handler, AlgorithmObject* random,
                      const CancelContext* cancel);
int Pkcs1_DecodeType2(const RsaPkcs1Handler* handler, ByteItem* data, uint32_t length);

// These set up the given handler or, for null, a new one; null when memory is out.
RsaPkcs1Handler* RsaPkcs1Handler_CreatePrivate(RsaPkcs1Handler* handler);
RsaPkcs1Handler* RsaPkcs1Handler_CreatePublic(RsaPkcs1Handler* handler);

void RsaPkcs1Handler_Destroy(AlgorithmHandler* handler);
InitOperation RsaPkcs1Handler_EncryptInit;
InitOperation RsaPkcs1Handler_DecryptInit;
UpdateOperation RsaPkcs1Handler_Update;

// A failure keeps the gathered input, so the call can be repeated.
OutputOperation RsaPkcs1Handler_EncryptFinal;

// Uses up the gathered input, unless the room is too small for the data.
OutputOperation RsaPkcs1Handler_DecryptFinal;
