// ServerKeyExchange and ClientKeyExchange on both sides. The client's RSA one, which every plain
// handshake needs, is with its other messages in ssl/messages.h.
#pragma once

#include "ssl/handshake_hash.h"
#include "ssl/record.h"
#include "ssl/ssl.h"

// These go by the suite's key exchange to its RSA or Diffie-Hellman form, or give
// SslError_Unsupported.
int Ssl_EncodeServerKeyExchange(SslRecord* out, SslContext* context);
int Ssl_ProcessServerKeyExchange(uint32_t length, const uint8_t* body, SslContext* context);
int Ssl_EncodeClientKeyExchange(SslRecord* out, SslContext* context);
int Ssl_ProcessClientKeyExchange(uint32_t length, const uint8_t* body, SslContext* context);

int Ssl_EncodeRsaServerKeyExchange(SslRecord* out, SslContext* context);
int Ssl_ProcessRsaServerKeyExchange(uint32_t length, const uint8_t* body, SslContext* context);
int Ssl_ProcessRsaClientKeyExchange(uint32_t length, const uint8_t* body, SslContext* context);

int Ssl_EncodeDhServerKeyExchange(SslRecord* out, SslContext* context);
int Ssl_ProcessDhServerKeyExchange(uint32_t length, const uint8_t* body, SslContext* context);
int Ssl_EncodeDhClientKeyExchange(SslRecord* out, SslContext* context);
int Ssl_ProcessDhClientKeyExchange(uint32_t length, const uint8_t* body, SslContext* context);

// Makes a client's `ownDhPublic` and its pre-master secret.
int Ssl_ComputeDhSecret(SslContext* context);

// Whether the suite is an export one and the server's own key too long to serve it.
bool Ssl_UsesTempKey(const SslContext* context);

// Fills an empty buffer with the key's ServerRSAParams.
int Ssl_EncodeRsaParams(SslBuffer* out, KeyObject* key);

// SslError_Protocol unless the block is as long as the key's modulus.
int Ssl_CheckRsaBlockSize(ByteView block, KeyObject* key);

// SslError_Protocol unless the peer's key signed exactly `expected`, whatever is wrong with the
// signature: its length, its size as a number, its padding or what it signs.
int Ssl_CheckPeerSignature(ByteView signature, const FinishedHash& expected, SslContext* context);

// Fills `secret` with `decrypted`, or with random bytes if that has another length, as it has after
// a failure to decrypt. The handshake then fails at its finished messages, and the peer cannot tell
// a well-padded block from any other (RFC 5246, 7.4.7.1).
int Ssl_TakeSecretOrRandom(ByteSpan secret, ByteView decrypted, SslContext* context);
