// The SSL context as the gateway wants it: SSL 3.0 opened with an SSL 2.0 hello, RC4 with SHA-1,
// over a socket, with a server whose chain must reach a trusted certificate. Results are 0 or an
// SslError.
#pragma once

#include <memory>

#include "ssl/ssl.h"

// The context still needs a SocketRef as its I/O handle, and the contents of the key file.
int Ssl_CreateClientContext(SslContext** out, int side);
int Ssl_DestroyContext(SslContext* context);

struct SslContextDeleter {
    void operator()(SslContext* context) const { Ssl_DestroyContext(context); }
};
using SslContextPtr = std::unique_ptr<SslContext, SslContextDeleter>;

int Ssl_SetGatewayCipherSuite(SslContext* context);

// An SslRandomCallback; SslError_Io when the system's source fails.
int Random_FillCallback(uint32_t count, uint8_t* buffer, void* randomData);

// An SslChainVerdictHook. The gateway's host name is not compared with its certificate.
int Gateway_ChainVerdict(PeerCertificateInfo* chain, uint32_t lastTrustedIndex, int chainResult,
                         void* hookData);
