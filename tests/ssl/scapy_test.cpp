// SSL 2.0 against Scapy, in both roles. scapy_peer.py describes its orders.
#include <gtest/gtest.h>

#include "tests/ssl/peer_connection.h"

namespace {

constexpr const char* kPort = "SCAPY_PEER_PORT";

const struct {
    uint16_t suite;
    std::string kind;
} kCiphers[] = {
    {SslSuite_RsaRc4Md5, "010080"},
    {SslSuite_RsaExportRc4Md5, "020080"},
    {SslSuite_RsaExportRc2Md5, "040080"},
};

TEST(ScapyServer, SpeaksEachCipher) {
    for (const auto& cipher : kCiphers) {
        SCOPED_TRACE(cipher.kind);
        PeerConnection connection(SslSide_Client, kPort, "server server.pem server.key");
        SslContext_SetVersion(&connection.ours.context, SslVersion_Ssl2);
        connection.ours.Offer({cipher.suite});

        EXPECT_EQ(connection.Handshake(), 0);
        EXPECT_TRUE(connection.Echoes(100));
        EXPECT_TRUE(connection.Echoes(7));
    }
}

// Scapy's client encrypts all sixteen bytes of an export key and sends none in the clear, where
// SSL 2.0 has eleven clear and five secret; our server holds it to that split.
TEST(ScapyClient, SpeaksTheStrongCipherAndIsRefusedAnExportKeyWithoutItsClearPart) {
    for (const auto& cipher : kCiphers) {
        SCOPED_TRACE(cipher.kind);
        PeerConnection connection(SslSide_Server, kPort, "client " + cipher.kind);
        connection.ours.UseIdentity("server");
        connection.ours.UseEphemeralKeys();
        if (cipher.suite != SslSuite_RsaRc4Md5) {
            EXPECT_EQ(connection.Handshake(), SslError_Protocol);
            continue;
        }

        EXPECT_EQ(connection.Handshake(), 0);
        EXPECT_EQ(connection.ours.context.suiteId, cipher.suite);
        EXPECT_EQ(connection.ReceiveLine(), "hello");
        EXPECT_TRUE(connection.Echoes(100));
    }
}

}  // namespace
