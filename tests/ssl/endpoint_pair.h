// Our client and our server, joined in memory.
#pragma once

#include <functional>

#include "tests/ssl/endpoint.h"

// The client's result and the server's. A side that still waits has SslError_WouldBlock.
using PairResults = std::pair<int, int>;
constexpr PairResults kBothSucceed{0, 0};

struct EndpointPair {
    // Sees, and may change, each record on its way, header included.
    using Tap = std::function<void(ByteVector& record)>;

    // The server has the named key and certificate; the default is the quickest.
    explicit EndpointPair(const std::string& serverName = "server512");

    void SetVersion(uint32_t version);

    // Both run the two sides in turn until no more bytes move. Read also completes a renegotiation.
    PairResults Handshake() { return Run(&Endpoint::Handshake); }
    PairResults Read() { return Run(&Endpoint::Read); }

    // Sends `length` bytes each way and tells whether they all arrived.
    bool ExchangeData(size_t length = 100);

    Endpoint client{SslSide_Client};
    Endpoint server{SslSide_Server};
    Tap toServer;
    Tap toClient;

private:
    PairResults Run(int (Endpoint::*step)());
};

// Cuts bytes into whole records of either form.
std::vector<ByteVector> SplitRecords(ByteView bytes);
