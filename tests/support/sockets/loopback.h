// TCP on the loopback interface for tests. No call waits for longer than a minute, so a peer that
// hangs fails its test and does not stall the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"

class LoopbackConnection {
public:
    // The result is not open when nobody listens on the port.
    static LoopbackConnection To(uint16_t port);

    LoopbackConnection() = default;
    LoopbackConnection(LoopbackConnection&& other) noexcept;
    LoopbackConnection& operator=(LoopbackConnection&& other) noexcept;
    ~LoopbackConnection() { Close(); }

    bool IsOpen() const { return socket_ != kNoSocket; }
    void Close();

    bool Send(ByteView bytes);
    bool SendLine(std::string_view line);

    // Waits for at least one byte and gives how many came: 0 at the end of the stream, nothing
    // after an error or a time-out.
    std::optional<size_t> Receive(ByteSpan room);

    // The next line without its line feed, or what there was of it. Reads nothing beyond it.
    std::string ReceiveLine();

private:
    friend class LoopbackListener;
    static constexpr intptr_t kNoSocket = -1;

    explicit LoopbackConnection(intptr_t socket) : socket_(socket) {}

    intptr_t socket_ = kNoSocket;
};

// Listens on a free port below 32768, which is where the gateway client wants its port.
class LoopbackListener {
public:
    LoopbackListener();  // with the longest queue that the system allows

    // The system holds about `queueLength` connections that are not yet accepted; once its queue
    // is full, a further caller's connection is never made.
    explicit LoopbackListener(int queueLength);

    uint16_t Port() const { return port_; }

    // The result is not open when nobody came.
    LoopbackConnection Accept();

private:
    LoopbackConnection listening_;
    uint16_t port_ = 0;
};

// The port that a peer announced under this name (see scripts/with-peer), or 0.
uint16_t AnnouncedPort(const char* name);
