// Our engine as one end of a connection whose transport is two byte queues.
#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

#include "ssl/context.h"
#include "tests/support/hex.h"

// What the cache callbacks keep, by key.
using SessionStore = std::map<ByteVector, ByteVector>;

// Names such as "server" are those of the test certificates.
class Endpoint {
public:
    // Trusts "root" and accepts only chains that lead to it.
    explicit Endpoint(SslSide side);
    Endpoint(const Endpoint&) = delete;
    Endpoint& operator=(const Endpoint&) = delete;
    ~Endpoint() { SslContext_Dispose(&context); }

    void Offer(std::vector<uint16_t> suites);
    void UseIdentity(const std::string& name);
    void AddToChain(const std::string& name);  // in front, as the issuer of those added before
    void UseCache(SessionStore& store);

    // The temporary key and the Diffie-Hellman group that some suites need of a server.
    void UseEphemeralKeys();

    // Makes the connection repeatable.
    void SeedRandom(uint32_t seed) { random_.seed(seed); }

    bool Has(uint32_t flag) const { return SslContext_TestFlag(&context, flag); }

    // Ssl_Handshake, unless a step of the set-up has failed. After a failure the context is
    // flushed, so that its alert is in `outgoing`.
    int Handshake();

    int Write(std::string_view text);

    // Reads all that has come and appends its data to `received`; running dry is no failure.
    int Read();

    SslContext context;
    ByteVector incoming;   // not yet read; when it is empty, a read would block
    ByteVector outgoing;   // not yet taken away
    std::string received;  // application data
    bool trickle = false;  // the transport moves one byte and then answers would-block
    int verdicts = 0;      // how often the verdict hook was asked

private:
    static int Random(uint32_t count, uint8_t* buffer, void* self);
    static int Receive(uint32_t count, uint8_t* buffer, uint32_t* done, void* self);
    static int Send(uint32_t count, const uint8_t* data, uint32_t* done, void* self);
    static int Judge(PeerCertificateInfo* chain, uint32_t trustedIndex, int result, void* self);

    void Note(int result);
    bool CanGoOn(int result) const;

    std::mt19937 random_{std::random_device()()};
    int setUpResult_ = 0;
};
