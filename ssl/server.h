// The server's side of the SSL 3.0 handshake.
#pragma once

#include "ssl/record.h"
#include "ssl/ssl.h"
#include "ssl/suite_choice.h"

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

// Sets SslFlag_Resumed if the cache holds the session that the client named and the client's hello
// lists that session's suite; the session's suite then replaces the one chosen for a new session.
// A session resumes under the suite that made it (RFC 6101, 5.6.1.3), so without it the handshake
// is a full one.
int Ssl_LookUpSession(ByteView list, const SuiteListForm& form, SslContext* context);

// The events of Ssl_AdvanceHandshake that follow a client's ClientHello, Certificate (or its
// no_certificate warning), ClientKeyExchange and CertificateVerify.
int Ssl_AdvanceServerHandshake(uint32_t event, SslContext* context);
