// The key exchanges that take a ServerKeyExchange: RSA export and anonymous Diffie-Hellman.
#pragma once

#include "ssl/record.h"
#include "ssl/ssl.h"

int Ssl_ProcessServerKeyExchange(uint32_t length, const uint8_t* body, SslContext* context);
int Ssl_EncodeDhClientKeyExchange(SslRecord* out, SslContext* context);
