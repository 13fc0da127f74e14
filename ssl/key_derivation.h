// From the pre-master secret to the record keys, as in RFC 6101, 6.1 and 6.2.2.
#pragma once

#include "ssl/ssl.h"

int Ssl_ComputeMasterSecret(SslContext* context);

// The first `length` bytes of the key block.
int Ssl_ExpandKeyBlock(uint32_t length, uint8_t* out, SslContext* context);

// Gives both pending states the keys of the negotiated suite and marks them ready.
int Ssl_ComputeKeyBlock(SslContext* context);
