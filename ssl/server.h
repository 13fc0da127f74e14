// The server's side of the SSL 3.0 handshake.
#pragma once

#include "ssl/record.h"
#include "ssl/ssl.h"

int Ssl_ProcessClientHello(uint32_t length, const uint8_t* body, SslContext* context);
int Ssl_ProcessCertificateVerify(uint32_t length, const uint8_t* body, SslContext* context);

int Ssl_EncodeServerHello(SslRecord* out, SslContext* context);
int Ssl_EncodeCertificateRequest(SslRecord* out, SslContext* context);
int Ssl_EncodeServerHelloDone(SslRecord* out, SslContext* context);

// A server asks for a new handshake by giving this to Ssl_SendHandshakeMessage.
int Ssl_EncodeHelloRequest(SslRecord* out, SslContext* context);

// Takes in a hello of either form: forgets the previous handshake, keeps the session id if the
// cache is usable, and stores `random` right-aligned as the client's.
int Ssl_TakeClientHello(ByteView sessionId, ByteView random, SslContext* context);

// The events of Ssl_AdvanceHandshake that follow a client's ClientHello, Certificate (or its
// no_certificate warning), ClientKeyExchange and CertificateVerify.
int Ssl_AdvanceServerHandshake(uint32_t event, SslContext* context);
