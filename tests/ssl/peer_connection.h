// Our engine at one end of a socket, and at the other one of tests/support/ssl_peers/ or our
// engine again.
#pragma once

#include <utility>

#include "tests/ssl/endpoint.h"
#include "tests/support/sockets/loopback.h"

class PeerConnection {
public:
    // Connects to the peer that announced `portName`, and sends it the line that says what to do.
    PeerConnection(SslSide ourSide, const char* portName, const std::string& order)
        : ours(ourSide), socket_(LoopbackConnection::To(AnnouncedPort(portName))) {
        socket_.SendLine(order);
    }

    PeerConnection(SslSide ourSide, LoopbackConnection socket)
        : ours(ourSide), socket_(std::move(socket)) {}

    int Handshake() {
        int result = ours.Handshake();
        while (result == SslError_WouldBlock) result = Pump() ? ours.Handshake() : SslError_Io;
        Flush();
        return result;
    }

    bool Send(const std::string& text) { return ours.Write(text) == 0 && Flush(); }

    // The next line without its line feed, or what came of it before a failure.
    std::string ReceiveLine() {
        std::string& text = ours.received;
        while (ours.Read() == 0 && text.find('\n') == text.npos && Pump()) continue;
        Flush();

        const std::string line = text.substr(0, text.find('\n'));
        text.erase(0, line.size() + 1);
        return line;
    }

    // Whether a line of this length comes back from the peer.
    bool Echoes(size_t length) {
        std::string line(length, 0);
        for (size_t i = 0; i < length; ++i) line[i] = static_cast<char>('a' + i % 23);
        return Send(line + '\n') && ReceiveLine() == line;
    }

    // Says goodbye and waits for the peer to hang up, so that it keeps the session.
    bool Close() {
        const int result = Ssl_Close(&ours.context);
        Ssl_FlushWriteQueue(&ours.context);
        while (Pump()) continue;
        return result == 0;
    }

    Endpoint ours;

private:
    bool Flush() { return socket_.Send(std::exchange(ours.outgoing, {})); }

    // Sends what we have and waits for more; false when no more will come.
    bool Pump() {
        std::array<uint8_t, 4096> buffer;
        const size_t count = Flush() ? socket_.Receive(buffer).value_or(0) : 0;
        ours.incoming.insert(ours.incoming.end(), buffer.begin(), buffer.begin() + count);
        return count > 0;
    }

    LoopbackConnection socket_;
};
