// SSL 3.0 against the JDK, in both roles. JdkPeer.java describes its orders and its greeting.
#include <gtest/gtest.h>

#include <utility>

#include "base/memory.h"
#include "ssl/record.h"
#include "tests/ssl/peer_connection.h"

namespace {

struct Suite {
    uint16_t id;
    std::string name;

    bool IsAnonymous() const { return name.starts_with("SSL_DH_anon"); }
};

const Suite kRc4Sha{SslSuite_RsaRc4Sha, "SSL_RSA_WITH_RC4_128_SHA"};
const Suite kDes3Sha{SslSuite_RsaDes3Sha, "SSL_RSA_WITH_3DES_EDE_CBC_SHA"};
const Suite kAnonymousRc4{SslSuite_DhAnonRc4Md5, "SSL_DH_anon_WITH_RC4_128_MD5"};

// All of ours but the one with RC2, which the JDK lacks.
const Suite kSuites[] = {
    kDes3Sha,
    kRc4Sha,
    {SslSuite_RsaRc4Md5, "SSL_RSA_WITH_RC4_128_MD5"},
    {SslSuite_RsaDesSha, "SSL_RSA_WITH_DES_CBC_SHA"},
    {SslSuite_RsaExportRc4Md5, "SSL_RSA_EXPORT_WITH_RC4_40_MD5"},
    {SslSuite_RsaExportDesSha, "SSL_RSA_EXPORT_WITH_DES40_CBC_SHA"},
    {SslSuite_DhAnonDes3Sha, "SSL_DH_anon_WITH_3DES_EDE_CBC_SHA"},
    kAnonymousRc4,
    {SslSuite_DhAnonDesSha, "SSL_DH_anon_WITH_DES_CBC_SHA"},
    {SslSuite_RsaNullSha, "SSL_RSA_WITH_NULL_SHA"},
    {SslSuite_RsaNullMd5, "SSL_RSA_WITH_NULL_MD5"},
};

constexpr size_t kSeveralRecords = 20000;

// Later words of an order take the place of earlier ones.
struct JdkConnection : PeerConnection {
    JdkConnection(SslSide ourSide, const Suite& suite, const std::string& order = "")
        : PeerConnection(
              ourSide, "JDK_PEER_PORT",
              "trust=root.pem suite=" + suite.name +
                  (ourSide == SslSide_Client ? " role=server identity=server.key,server.pem "
                                             : " role=client ") +
                  order) {
        ours.Offer({suite.id});
        if (ourSide == SslSide_Server) {
            ours.UseIdentity("server");
            ours.UseEphemeralKeys();
        }
    }
};

std::string Greeting(const Suite& suite, const std::string& ourName, int uses = 1) {
    const std::string subject = ourName.empty() ? "anonymous" : "CN=" + ourName + ",O=Test";
    return suite.name + " " + subject + " " + std::to_string(uses);
}

// A full handshake, and then a second connection that both sides take as resumed.
void ConnectAndResume(SslSide ourSide, const Suite& suite) {
    SCOPED_TRACE(suite.name);
    SessionStore sessions;
    const bool known = ourSide == SslSide_Server && !suite.IsAnonymous();
    for (const int uses : {1, 2}) {
        JdkConnection connection(ourSide, suite, "cache=" + suite.name + std::to_string(ourSide));
        connection.ours.UseCache(sessions);
        ASSERT_EQ(connection.Handshake(), 0);
        EXPECT_EQ(connection.ours.Has(SslFlag_Resumed), uses == 2);
        EXPECT_EQ(connection.ReceiveLine(), Greeting(suite, known ? "server" : "", uses));
        EXPECT_TRUE(connection.Echoes(uses == 1 ? kSeveralRecords : 10));
        EXPECT_TRUE(connection.Close());
    }
}

TEST(JdkServer, SpeaksAndResumesEverySuite) {
    for (const Suite& suite : kSuites) ConnectAndResume(SslSide_Client, suite);
}

TEST(JdkClient, SpeaksAndResumesEverySuite) {
    for (const Suite& suite : kSuites) ConnectAndResume(SslSide_Server, suite);
}

// The JDK's client names its session and lists another suite before the session's own; our server
// resumes the session under its own suite, as the client checks.
TEST(JdkClient, ResumesASessionUnderItsOwnSuite) {
    SessionStore sessions;
    for (const int uses : {1, 2}) {
        const std::string suites = uses == 1 ? kRc4Sha.name : kDes3Sha.name + "," + kRc4Sha.name;
        JdkConnection connection(SslSide_Server, kRc4Sha, "cache=own_suite suite=" + suites);
        connection.ours.Offer({kRc4Sha.id, kDes3Sha.id});
        connection.ours.UseCache(sessions);
        ASSERT_EQ(connection.Handshake(), 0);
        EXPECT_EQ(connection.ours.Has(SslFlag_Resumed), uses == 2);
        EXPECT_EQ(connection.ReceiveLine(), Greeting(kRc4Sha, "server", uses));
        EXPECT_TRUE(connection.Close());
    }
}

TEST(JdkServer, TakesEitherHelloWithAndWithoutOurCertificate) {
    for (const Suite& suite : std::span(kSuites).first(4)) {
        for (const uint32_t version : {SslVersion_Ssl3WithSsl2Hello, SslVersion_Ssl3Only}) {
            for (const std::string name : {"client", ""}) {
                SCOPED_TRACE(suite.name + " " + std::to_string(version) + " " + name);
                JdkConnection connection(SslSide_Client, suite, "auth=want");
                SslContext_SetVersion(&connection.ours.context, version);
                if (!name.empty()) connection.ours.UseIdentity(name);

                ASSERT_EQ(connection.Handshake(), 0);
                EXPECT_EQ(connection.ReceiveLine(), Greeting(suite, name));
                EXPECT_TRUE(connection.Echoes(100));
            }
        }
    }
}

TEST(JdkClient, OpensWithEitherHelloWithAndWithoutItsCertificate) {
    for (const std::string hello : {"hello=ssl2 ", ""}) {
        for (const std::string identity : {"identity=client.key,client.pem", ""}) {
            SCOPED_TRACE(hello + identity);
            JdkConnection connection(SslSide_Server, kRc4Sha, hello + identity);
            SslContext_SetFlag(&connection.ours.context, SslFlag_RequestClientCertificate, true);

            ASSERT_EQ(connection.Handshake(), 0);
            EXPECT_EQ(connection.ours.Has(SslFlag_ClientCertificateReceived), !identity.empty());
            EXPECT_EQ(connection.ReceiveLine(), Greeting(kRc4Sha, "server"));
            EXPECT_TRUE(connection.Echoes(100));
        }
    }
}

TEST(JdkServer, IsRefusedWithAForeignChainAndRefusesUsWithNone) {
    JdkConnection foreign(SslSide_Client, kRc4Sha,
                          "identity=other_server.key,other_server.pem,other_root.pem");
    EXPECT_EQ(foreign.Handshake(), SslError_NoRoot);

    JdkConnection strict(SslSide_Client, kRc4Sha, "auth=need");
    EXPECT_NE(strict.Handshake(), 0);
    EXPECT_FALSE(strict.ours.Has(SslFlag_HandshakeDone));
}

TEST(Jdk, IsServedThroughATransportThatMovesSingleBytes) {
    for (const SslSide side : {SslSide_Client, SslSide_Server}) {
        JdkConnection connection(side, kDes3Sha,
                                 side == SslSide_Client ? "auth=need" : "hello=ssl2");
        connection.ours.trickle = true;
        if (side == SslSide_Client) connection.ours.UseIdentity("client");

        ASSERT_EQ(connection.Handshake(), 0);
        EXPECT_EQ(connection.ReceiveLine(),
                  Greeting(kDes3Sha, side == SslSide_Client ? "client" : "server"));
        EXPECT_TRUE(connection.Echoes(1000));
    }
}

// The name of the root, as a CertificateRequest gives it.
const ByteVector kRootName =
    FromHex("301e 310d300b 060355040a 0c0454657374 310d300b 0603550403 0c04726f6f74");

// Our server names the root `count` times before it names its trusted ones.
void NameTheRoot(SslContext& context, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        CaNameNode* node = Mem_New<CaNameNode>();
        ASSERT_NE(node, nullptr);
        node->next = std::exchange(context.caNames, node);
        ASSERT_EQ(SslBuffer_Assign(&node->name, kRootName), 0);
    }
}

// Each row makes one of our handshake messages longer than one record may carry: the Certificate
// with the long_chain, or our server's CertificateRequest with many names.
TEST(Jdk, TakesAMessageLongerThanARecordInEitherRole) {
    struct Row {
        SslSide ourSide;
        std::string ourName;
        size_t namesOfTheRoot;  // when not 0, our server asks the JDK for its certificate
    };
    const Row rows[] = {
        {SslSide_Client, "long_chain", 0},
        {SslSide_Server, "long_chain", 0},
        // Two records' worth: a peer leaves a record some room beyond 2^14 bytes for expansion.
        {SslSide_Server, "server", 2 * kMaxRecordContent / (2 + kRootName.size())},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ourName + " " + std::to_string(row.namesOfTheRoot));
        const bool asks = row.namesOfTheRoot > 0;
        JdkConnection connection(row.ourSide, kRc4Sha,
                                 asks ? "identity=client.key,client.pem" : "auth=need");
        connection.ours.UseIdentity(row.ourName);
        connection.ours.AddToChain("root");
        SslContext_SetFlag(&connection.ours.context, SslFlag_RequestClientCertificate, asks);
        NameTheRoot(connection.ours.context, row.namesOfTheRoot);

        ASSERT_EQ(connection.Handshake(), 0);
        EXPECT_EQ(connection.ours.Has(SslFlag_ClientCertificateReceived), asks);
        EXPECT_EQ(connection.ReceiveLine(), Greeting(kRc4Sha, row.ourName));
        EXPECT_TRUE(connection.Echoes(100));
    }
}

// Our server takes a second handshake only when it asks for one; a server that asks is the JDK's.
TEST(Jdk, RenegotiatesWhenTheServerAsks) {
    for (const SslSide side : {SslSide_Client, SslSide_Server}) {
        SCOPED_TRACE(side);
        JdkConnection connection(side, kRc4Sha, "renegotiate=yes");
        int handshakes = 0;
        connection.ours.context.doneData = &handshakes;
        connection.ours.context.doneCallback = [](uint16_t, void* count) {
            ++*static_cast<int*>(count);
            return 0;
        };
        ASSERT_EQ(connection.Handshake(), 0);
        const auto firstSecret = connection.ours.context.masterSecret;
        if (side == SslSide_Server) {
            EXPECT_EQ(connection.ReceiveLine(), "");
            EXPECT_EQ(connection.ours.context.state, SslState_Failed);
            EXPECT_EQ(handshakes, 1);
            continue;
        }

        // The second handshake runs between the lines.
        EXPECT_NE(connection.ReceiveLine(), "");
        for (int line = 0; line < 4; ++line) EXPECT_TRUE(connection.Echoes(100));
        EXPECT_EQ(handshakes, 2);
        EXPECT_NE(connection.ours.context.masterSecret, firstSecret);
    }
}

// The JDK's HelloRequest comes in the middle of a reply, the rest of which follows it under the
// keys of the first handshake.
TEST(JdkServer, RenegotiatesInTheMiddleOfAReply) {
    for (const Suite& suite : {kRc4Sha, kDes3Sha}) {
        SCOPED_TRACE(suite.name);
        JdkConnection connection(SslSide_Client, suite, "renegotiate=yes reply=50000");
        ASSERT_EQ(connection.Handshake(), 0);
        const auto firstSecret = connection.ours.context.masterSecret;
        EXPECT_EQ(connection.ReceiveLine(), std::string(100000, 'x'));
        EXPECT_EQ(connection.ReceiveLine(), Greeting(suite, ""));
        EXPECT_TRUE(connection.Echoes(kSeveralRecords));
        EXPECT_NE(connection.ours.context.masterSecret, firstSecret);
    }
}

}  // namespace
