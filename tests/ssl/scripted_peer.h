// A context whose peer is a script: the test says which bytes arrive and sees which leave.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "ssl/alert.h"
#include "ssl/context.h"
#include "ssl/handshake.h"
#include "ssl/key_derivation.h"
#include "tests/support/hex.h"

// Scripts are written in hex, so that their pieces join with +.

inline std::string HexNumber(size_t value, size_t width) {
    ByteVector bytes(width);
    Bytes_PutBigEndian(bytes.data(), value, width);
    return ToHex(bytes);
}

inline std::string HexVector(size_t width, const std::string& content) {
    const ByteVector bytes = FromHex(content);
    return HexNumber(bytes.size(), width) + ToHex(bytes);
}

inline std::string HexZeros(size_t count) {
    return std::string(2 * count, '0');
}

inline std::string HexRecord(uint8_t contentType, const std::string& body) {
    return HexNumber(contentType, 1) + "0300" + HexVector(2, body);
}

inline std::string HexMessage(uint8_t type, const std::string& body) {
    return HexNumber(type, 1) + HexVector(3, body);
}

inline std::string HexAlert(const std::string& alerts) {
    return HexRecord(ContentType_Alert, alerts);
}

inline std::string HexFatalAlert(AlertDescription description) {
    return HexAlert("02" + HexNumber(description, 1));
}

inline std::string HexData(const std::string& data) {
    return HexRecord(ContentType_ApplicationData, data);
}

class ScriptedPeer {
public:
    explicit ScriptedPeer(uint32_t version = SslVersion_Ssl3, int side = SslSide_Client) {
        SslContext_Init(context);
        SslContext_SetSide(context, side);
        SslContext_SetVersion(context, version);
        SslContext_SetIoHandle(context, this);
        SslContext_SetReadCallback(context, Read);
        SslContext_SetWriteCallback(context, Write);
        SslContext_SetRandomCallback(context, [](uint32_t count, uint8_t* buffer, void*) {
            std::fill_n(buffer, count, 0xAB);
            return 0;
        });
    }
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;
    ~ScriptedPeer() { SslContext_Dispose(context); }

    void Offer(std::vector<uint16_t> suites) {
        const SslBuffer list = {static_cast<uint32_t>(suites.size() * sizeof(uint16_t)),
                                reinterpret_cast<uint8_t*>(suites.data())};
        EXPECT_EQ(SslContext_SetCipherSuites(context, &list), 0);
    }

    // Skips the handshake. Records then travel in the clear.
    void Establish() {
        context->state = SslContext_ReadyState(context);
        SslContext_SetFlag(context, SslFlag_HandshakeDone, true);
    }

    // The secret counts up from 0x00, the client's random from 0x40 and the server's from 0x80.
    void UseKnownSecrets() {
        ByteVector secret(48);
        std::iota(secret.begin(), secret.end(), 0x00);
        std::iota(context->clientRandom.begin(), context->clientRandom.end(), 0x40);
        std::iota(context->serverRandom.begin(), context->serverRandom.end(), 0x80);
        EXPECT_EQ(SslBuffer_Assign(&context->preMasterSecret, secret), 0);
        EXPECT_EQ(Ssl_ComputeMasterSecret(context), 0);
    }

    // Skips the handshake and protects records with the keys of the known secrets.
    void Establish(uint16_t suite) {
        Establish();
        UseKnownSecrets();
        EXPECT_EQ(Ssl_SelectSuite(suite, context), 0);
        EXPECT_EQ(Ssl_ComputeKeyBlock(context), 0);
        CipherState_Activate(&context->readState, &context->pendingReadState);
        CipherState_Activate(&context->writeState, &context->pendingWriteState);
    }

    void Say(const std::string& hex) {
        const ByteVector bytes = FromHex(hex);
        input.insert(input.end(), bytes.begin(), bytes.end());
    }

    // What the context has sent or queued since the last call.
    std::string Heard() {
        EXPECT_EQ(Ssl_FlushWriteQueue(context), 0);
        return ToHex(std::exchange(output, {}));
    }

    // The result of Ssl_Read, and what it delivered.
    using Reading = std::pair<int, std::string>;
    Reading ReadData(uint32_t room) {
        ByteVector data(room);
        const int result = Ssl_Read(data.data(), &room, context);
        data.resize(room);
        return {result, ToHex(data)};
    }

    // The result of Ssl_Write, and how much it accepted.
    using Writing = std::pair<int, uint32_t>;
    Writing WriteData(const std::string& hex) {
        const ByteVector data = FromHex(hex);
        uint32_t count = data.size();
        const int result = Ssl_Write(data.data(), &count, context);
        return {result, count};
    }

    SslContext* const context = &record_;
    ByteVector input;
    ByteVector output;
    int afterInput = SslError_WouldBlock;  // the read callback's answer once the input runs out
    size_t outputRoom = SIZE_MAX;
    int afterRoom = SslError_WouldBlock;  // the write callback's once the room does
    size_t maxMove = SIZE_MAX;            // a callback that is asked for more succeeds with less
    size_t writes = 0;                    // calls of the write callback

private:
    static int Read(uint32_t count, uint8_t* buffer, uint32_t* done, void* handle) {
        auto& peer = *static_cast<ScriptedPeer*>(handle);
        const size_t wanted = std::min<size_t>(count, peer.maxMove);
        *done = std::min(wanted, peer.input.size());
        std::copy_n(peer.input.begin(), *done, buffer);
        peer.input.erase(peer.input.begin(), peer.input.begin() + *done);
        return *done == wanted ? 0 : peer.afterInput;
    }

    static int Write(uint32_t count, const uint8_t* data, uint32_t* done, void* handle) {
        auto& peer = *static_cast<ScriptedPeer*>(handle);
        ++peer.writes;
        const size_t wanted = std::min<size_t>(count, peer.maxMove);
        *done = std::min(wanted, peer.outputRoom);
        peer.outputRoom -= *done;
        peer.output.insert(peer.output.end(), data, data + *done);
        return *done == wanted ? 0 : peer.afterRoom;
    }

    SslContext record_;
};
