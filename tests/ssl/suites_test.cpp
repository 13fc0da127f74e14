// Our client against our server, over every suite and every way to open a connection.
#include <gtest/gtest.h>

#include "ssl/handshake.h"
#include "ssl/server.h"
#include "tests/ssl/endpoint_pair.h"

namespace {

const std::vector<uint16_t> kAllSuites = {
    SslSuite_RsaDes3Sha,      SslSuite_RsaRc4Sha,       SslSuite_RsaRc4Md5,
    SslSuite_RsaDesSha,       SslSuite_RsaExportRc4Md5, SslSuite_RsaExportDesSha,
    SslSuite_RsaExportRc2Md5, SslSuite_DhAnonDes3Sha,   SslSuite_DhAnonRc4Md5,
    SslSuite_DhAnonDesSha,    SslSuite_RsaNullSha,      SslSuite_RsaNullMd5,
};

// An SSL 3.0 record holds at most 16384 bytes of data, so 17000 bytes need at least two of them.
constexpr size_t kSeveralRecords = 17000;

// The client offers a single suite and the server the whole list, so a handshake that succeeds can
// only have settled on the suite under test.
TEST(Suites, EachSsl3SuiteCarriesData) {
    for (const uint16_t suite : kAllSuites) {
        SCOPED_TRACE(suite);
        EndpointPair pair("chained_server");
        pair.server.AddToChain("intermediate");
        pair.server.UseEphemeralKeys();
        pair.server.Offer(kAllSuites);
        pair.client.Offer({suite});

        ASSERT_EQ(pair.Handshake(), kBothSucceed);
        EXPECT_EQ(pair.client.context.suiteId, suite);
        // Ephemeral keys are on for the whole loop, yet a temporary key may reach the client only
        // with an RSA export suite. With the strong, null and anonymous suites the pointer must
        // stay null.
        EXPECT_EQ(pair.client.context.peerTempKey != nullptr,
                  pair.client.context.suite->keyExchange == KeyExchangeKind_RsaExport);
        EXPECT_TRUE(pair.ExchangeData(kSeveralRecords));
    }
}

TEST(Suites, EachSsl2CipherCarriesData) {
    for (const uint16_t suite :
         {SslSuite_RsaRc4Md5, SslSuite_RsaExportRc4Md5, SslSuite_RsaExportRc2Md5}) {
        SCOPED_TRACE(suite);
        EndpointPair pair;
        pair.SetVersion(SslVersion_Ssl2);
        pair.client.Offer({suite});

        ASSERT_EQ(pair.Handshake(), kBothSucceed);
        EXPECT_EQ(pair.server.context.suiteId, suite);
        EXPECT_TRUE(pair.ExchangeData(kSeveralRecords));

        pair.client.trickle = pair.server.trickle = true;
        // Export RC2 works in blocks of 8 bytes, and a record carries a 16-byte MD5 MAC besides
        // the data. These lengths therefore need each amount of padding from 7 down to 0: 1 byte
        // makes 17 and takes 7 more, 8 bytes make 24 and take none, and 9 start again at 7.
        for (size_t length = 1; length <= 9; ++length) EXPECT_TRUE(pair.ExchangeData(length));
    }
}

TEST(Suites, ExportNeedsAShortKeyOnTheServer) {
    EndpointPair shortKey("server512");
    shortKey.client.Offer({SslSuite_RsaExportRc4Md5});
    EXPECT_EQ(shortKey.Handshake(), kBothSucceed);
    // The certificate's own key is short enough for export, so no temporary key is sent.
    EXPECT_EQ(shortKey.client.context.peerTempKey, nullptr);

    EndpointPair longKey("server");
    // This server has a long certificate key and was given no ephemeral ones, so it has nothing to
    // serve an export suite with. Its own first call reports that, before the client has taken a
    // step.
    SslContext_SetExportPolicy(&longKey.server.context, SslExportPolicy_ExportOnly);
    EXPECT_EQ(longKey.server.Handshake(), SslError_Negotiation);
}

TEST(Suites, TheClientsOrderWinsOnlyInAnSsl3Hello) {
    for (const uint32_t version : {SslVersion_Ssl3Only, SslVersion_Ssl3WithSsl2Hello}) {
        EndpointPair pair;
        pair.SetVersion(version);
        pair.client.Offer({SslSuite_RsaDesSha, SslSuite_RsaRc4Md5, SslSuite_RsaRc4Sha});
        pair.server.Offer({SslSuite_RsaDes3Sha, SslSuite_RsaRc4Sha, SslSuite_RsaRc4Md5});
        ASSERT_EQ(pair.Handshake(), kBothSucceed);
        // Each order skips the suite that the other side lacks. In the client's order RsaDesSha
        // drops out and RsaRc4Md5 comes next; in the server's order RsaDes3Sha drops out and
        // RsaRc4Sha comes next.
        EXPECT_EQ(pair.client.context.suiteId,
                  version == SslVersion_Ssl3Only ? SslSuite_RsaRc4Md5 : SslSuite_RsaRc4Sha);
    }
}

TEST(Versions, SettleOnTheBestProtocolInCommon) {
    constexpr uint32_t kRefused = UINT32_MAX;
    // An undetermined client opens with an SSL 2.0 hello. That is why a server that takes nothing
    // but SSL 3.0 hellos refuses it, although both could speak SSL 3.0.
    const struct {
        uint32_t client, server, agreed;
    } cases[] = {
        {SslVersion_Undetermined, SslVersion_Undetermined, SslVersion_Ssl3},
        {SslVersion_Undetermined, SslVersion_Ssl2, SslVersion_Ssl2},
        {SslVersion_Undetermined, SslVersion_Ssl3WithSsl2Hello, SslVersion_Ssl3},
        {SslVersion_Undetermined, SslVersion_Ssl3Only, kRefused},
        {SslVersion_Ssl2, SslVersion_Undetermined, SslVersion_Ssl2},
        {SslVersion_Ssl2, SslVersion_Ssl3WithSsl2Hello, kRefused},
        {SslVersion_Ssl3WithSsl2Hello, SslVersion_Ssl2, kRefused},
        {SslVersion_Ssl3Only, SslVersion_Undetermined, SslVersion_Ssl3},
        {SslVersion_Ssl3Only, SslVersion_Ssl3WithSsl2Hello, SslVersion_Ssl3},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.client << " against " << row.server);
        EndpointPair pair;
        SslContext_SetVersion(&pair.client.context, row.client);
        SslContext_SetVersion(&pair.server.context, row.server);
        pair.client.trickle = pair.server.trickle = row.agreed != kRefused;

        const PairResults results = pair.Handshake();
        if (row.agreed == kRefused) {
            // Either side may be the one that meets the protocol error, so the result of the other
            // is left open.
            EXPECT_TRUE(results.first == SslError_Protocol || results.second == SslError_Protocol);
            EXPECT_FALSE(pair.client.Has(SslFlag_HandshakeDone));
            continue;
        }
        ASSERT_EQ(results, kBothSucceed);
        EXPECT_EQ(pair.client.context.version, row.agreed);
        EXPECT_TRUE(pair.ExchangeData());
    }
}

TEST(Renegotiation, MakesNewKeysAndForgetsTheEarlierHandshake) {
    EndpointPair pair("step_up_server");
    pair.server.UseEphemeralKeys();
    pair.client.UseIdentity("server512");
    pair.client.Offer({SslSuite_RsaExportRc4Md5});
    SslContext_SetFlag(&pair.server.context, SslFlag_RequestClientCertificate, true);
    ASSERT_EQ(pair.Handshake(), kBothSucceed);
    ASSERT_TRUE(pair.server.Has(SslFlag_ClientCertificateReceived));
    const auto firstSecret = pair.server.context.masterSecret;

    // The server asks, and the new temporary key is again signed by its certificate's.
    ASSERT_EQ(Ssl_SendHandshakeMessage(Ssl_EncodeHelloRequest, &pair.server.context), 0);
    // Neither side calls Handshake again: reading alone has to carry the whole new handshake, in
    // both directions.
    ASSERT_EQ(pair.Read(), kBothSucceed);
    EXPECT_NE(pair.server.context.masterSecret, firstSecret);
    EXPECT_TRUE(pair.ExchangeData());

    // The server asks again, and the client answers with another suite and without its certificate.
    pair.client.Offer({SslSuite_RsaDes3Sha});
    // The exchange clears the context's pointer before the list is freed, so the context never
    // points at a freed chain and has no certificate to send when the server asks.
    CertificateList_Free(std::exchange(pair.client.context.localChain, nullptr));
    ASSERT_EQ(Ssl_SendHandshakeMessage(Ssl_EncodeHelloRequest, &pair.server.context), 0);
    ASSERT_EQ(pair.Read(), kBothSucceed);
    EXPECT_EQ(pair.server.context.suiteId, SslSuite_RsaDes3Sha);
    // The server still requests a certificate but goes on without one. The chain and the flag of
    // the earlier handshake must be gone by then, or the server would credit the new handshake
    // with an identity that the client did not show in it.
    EXPECT_EQ(pair.server.context.peerChain, nullptr);
    EXPECT_FALSE(pair.server.Has(SslFlag_ClientCertificateReceived));
    EXPECT_TRUE(pair.ExchangeData());
}

TEST(Suites, AnExportServerTakesAStrongOneOnlyUnderASoundChainThatGrantsStepUp) {
    const std::pair<const char*, int> cases[] = {
        {"step_up_server", 0},
        {"server512", SslError_Negotiation},
        {"other_step_up_server", SslError_Negotiation},
    };
    for (const auto& [name, result] : cases) {
        EndpointPair pair(name);
        pair.server.AddToChain("root");
        pair.server.UseEphemeralKeys();
        SslContext_SetExportPolicy(&pair.server.context, SslExportPolicy_ExportWithStepUp);
        pair.client.Offer({SslSuite_RsaRc4Sha});
        // The second result is the server's; what the client reports is not compared.
        EXPECT_EQ(pair.Handshake().second, result) << name;
    }
}

TEST(Renegotiation, StepsUpOnlyUnderACertificateThatGrantsIt) {
    for (const std::string name : {"step_up_server", "server512"}) {
        SCOPED_TRACE(name);
        // Declared before the pair, so that the stores are destroyed after the endpoints that use
        // them.
        SessionStore clientSessions, serverSessions;
        EndpointPair pair(name);
        pair.server.AddToChain("root");
        pair.server.UseEphemeralKeys();
        pair.client.UseCache(clientSessions);
        pair.server.UseCache(serverSessions);
        SslContext_SetExportPolicy(&pair.client.context, SslExportPolicy_ExportWithStepUp);
        SslContext_SetExportPolicy(&pair.server.context, SslExportPolicy_ExportWithStepUp);
        // The server's own Ssl_Handshake would stop after the first handshake.
        ASSERT_EQ(pair.Read(), kBothSucceed);
        // The loop variable is a std::string, so this compares text; with a plain const char* it
        // would compare addresses.
        const bool grants = name == "step_up_server";
        // One Read covers the export handshake and, if the certificate grants it, the strong one
        // that follows, so the suite seen here is that of the last handshake.
        EXPECT_EQ(pair.client.context.suiteId,
                  grants ? SslSuite_RsaDes3Sha : SslSuite_RsaExportRc4Md5);
        // Stepping up must have the certificate judged a second time, even though both sides have
        // a session cache.
        EXPECT_EQ(pair.client.verdicts, grants ? 2 : 1);
        EXPECT_TRUE(pair.ExchangeData());
    }
}

}  // namespace
