// Loads the merchant's key file into an SSL context. The file holds the merchant's certificate,
// then its issuers up to the root, and the merchant's RSA private key. Results are 0, an SslError,
// or the certificate layer's code for a block that is no certificate.
#pragma once

#include "ssl/ssl.h"

// Reads the file once: trusts every certificate of it, numbered from 1, and sets the own chain and
// the private key. A chain that has expired, has no root or is badly signed is taken all the same:
// that is for the gateway to judge.
int Ssl_LoadCredentials(SslContext* context, const char* path);
