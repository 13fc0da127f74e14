// The server's side of the SSL 3.0 handshake.
#pragma once

#include "ssl/record.h"
#include "ssl/ssl.h"

int Ssl_ProcessClientHello(uint32_t length, const uint8_t* body, SslContext* context);
int Ssl_ProcessClientKeyExchange(uint32_t length, const uint8_t* body, SslContext* context);
int Ssl_ProcessCertificateVerify(uint32_t length, const uint8_t* body, SslContext* context);

// The events of Ssl_AdvanceHandshake that follow a client's ClientHello, Certificate (or its
// no_certificate warning), ClientKeyExchange and CertificateVerify.
int Ssl_AdvanceServerHandshake(uint32_t event, SslContext* context);
