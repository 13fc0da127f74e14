// The end of an SSL 3.0 handshake, which takes a peer that has the keys.
#include <gtest/gtest.h>

#include "ssl/handshake.h"
#include "ssl/record.h"
#include "ssl/server.h"
#include "tests/ssl/tampering.h"

namespace {

TEST(Finished, ShowsAChangeToAMessageThatNothingElseChecks) {
    EndpointPair pair;
    pair.toClient = [](ByteVector& record) {
        // Skips the record header, the message's type and length, the version, the random and the
        // session id's length byte, so the change hits the first byte of the id. With no session
        // to resume, the client has nothing to compare it with.
        constexpr size_t kSessionId = kRecordHeaderSize + 4 + 2 + kHelloRandomSize + 1;
        if (CarriesMessage(record, HandshakeType_ServerHello)) record[kSessionId] ^= 1;
    };
    // The two sides have now hashed different hellos. In a full handshake the client's Finished
    // comes first, so it is the server that notices and the client that gets the alert.
    EXPECT_EQ(pair.Handshake(), PairResults(SslError_AlertReceived, SslError_Protocol));
}

TEST(Finished, AClientChecksBothHalves) {
    for (const bool md5 : {true, false}) {
        EndpointPair pair;
        pair.toClient = [&](ByteVector& record) {
            // The record itself passes unchanged. The tap feeds it to one of the client's own
            // running hashes, just before the client reads the server's Finished, so only that
            // half of the expected value is wrong. A client that compared only the other half
            // would accept it.
            if (record[0] != ContentType_ChangeCipherSpec) return;
            HandshakeHashPair& hashes = pair.client.context.peerFinishedHash;
            MacSpec_Update(md5 ? &kMd5MacSpec : &kSha1MacSpec, md5 ? &hashes.md5 : &hashes.sha,
                           {record});
        };
        EXPECT_EQ(pair.Handshake().first, SslError_Protocol);
        EXPECT_FALSE(pair.client.Has(SslFlag_HandshakeDone));
        // The server had finished before the client refused, so the alert shows only when the
        // server reads.
        EXPECT_EQ(pair.server.Read(), SslError_AlertReceived);
    }
}

TEST(Finished, TheDoneCallbackLearnsTheSuiteAndDecidesTheResult) {
    EndpointPair pair;
    pair.client.Offer({SslSuite_RsaRc4Sha});
    std::vector<uint16_t> suites;
    pair.client.context.doneData = &suites;
    pair.client.context.doneCallback = [](uint16_t suiteId, void* data) {
        static_cast<std::vector<uint16_t>*>(data)->push_back(suiteId);
        return 77;
    };
    // The server finishes first and knows nothing of the client's callback, hence its 0.
    EXPECT_EQ(pair.Handshake(), PairResults(77, 0));
    EXPECT_EQ(suites, std::vector<uint16_t>{SslSuite_RsaRc4Sha});
    // The callback's own code is reported once; from then on the connection is simply a failed
    // one.
    EXPECT_EQ(pair.client.Handshake(), SslError_Failed);
}

// All the rest of a sound handshake follows the refusal, and waits for the next call.
TEST(Refusal, IsFinalWhateverFollows) {
    const struct {
        uint32_t version;
        std::string record;
        int result;
    } cases[] = {
        {SslVersion_Ssl3, HexFatalAlert(AlertDescription_HandshakeFailure), SslError_AlertReceived},
        {SslVersion_Ssl3, HexAlert("0128"), SslError_AlertReceived},
        {SslVersion_Ssl3, HexData("01"), SslError_Protocol},
        {SslVersion_Ssl2, "8003 00 0001", SslError_Protocol},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.record);
        EndpointPair pair;
        pair.SetVersion(row.version);
        // The record is queued before the client has run, so the server reads it ahead of the
        // client's hello.
        pair.server.incoming = FromHex(row.record);
        EXPECT_EQ(pair.Handshake().second, row.result);
        EXPECT_EQ(pair.Handshake().second, SslError_Failed);
    }
}

TEST(NoCertificate, TheServersHookMayInsist) {
    EndpointPair pair;
    SslContext_SetFlag(&pair.server.context, SslFlag_RequestClientCertificate, true);
    // Takes the place of the endpoint's own hook. The client has no identity, and the hook learns
    // of that through a null chain.
    SslContext_SetChainVerdictHook(&pair.server.context, [](PeerCertificateInfo* chain, uint32_t,
                                                            int, void*) { return chain ? 0 : 77; });
    EXPECT_EQ(pair.Handshake().second, 77);
    EXPECT_EQ(pair.server.Handshake(), SslError_Failed);
    EXPECT_FALSE(pair.server.Has(SslFlag_HandshakeDone));
}

TEST(NoCertificate, IsIgnoredWhenNoCertificateIsAwaited) {
    EndpointPair pair;
    ASSERT_EQ(pair.Handshake(), kBothSucceed);
    // The alert goes into the client's queue ahead of the data, so the exchange succeeds only if
    // the server reads past it.
    Ssl_SendAlert(AlertLevel_Warning, AlertDescription_NoCertificate, &pair.client.context);
    EXPECT_TRUE(pair.ExchangeData());
    EXPECT_EQ(pair.server.context.state, SslState_ServerReady);
}

TEST(Renegotiation, AFullHandshakeMayFollowAResumedOne) {
    SessionStore clientSessions;
    SessionStore serverSessions;
    EndpointPair pair;
    pair.client.UseCache(clientSessions);
    pair.server.UseCache(serverSessions);
    ASSERT_EQ(pair.Handshake(), kBothSucceed);

    for (const bool resumes : {true, false, true}) {
        // The client still names its session, but the server no longer finds it and falls back to
        // a full handshake. That one stores a new session, which the last round resumes.
        if (!resumes) serverSessions.clear();
        // This only queues the request. The Read that follows carries it over and runs the whole
        // handshake.
        ASSERT_EQ(Ssl_SendHandshakeMessage(Ssl_EncodeHelloRequest, &pair.server.context), 0);
        ASSERT_EQ(pair.Read(), kBothSucceed);
        EXPECT_EQ(pair.client.Has(SslFlag_Resumed), resumes);
        EXPECT_EQ(pair.server.Has(SslFlag_Resumed), resumes);
        EXPECT_TRUE(pair.ExchangeData());
    }
}

// Without RFC 5746 a client's renegotiation could carry a handshake that an attacker ran first.
TEST(Renegotiation, OurServerRefusesOneThatTheClientStarts) {
    EndpointPair pair;
    ASSERT_EQ(pair.Handshake(), kBothSucceed);
    ASSERT_EQ(Ssl_SendHandshakeMessage(Ssl_EncodeHelloRequest, &pair.server.context), 0);
    ASSERT_EQ(pair.Read(), kBothSucceed);
    EXPECT_TRUE(pair.ExchangeData());

    // The request served one handshake only. The refusal is a handshake_failure.
    ASSERT_EQ(Ssl_StartHandshake(&pair.client.context), 0);
    EXPECT_EQ(pair.Read(), PairResults(SslError_AlertReceived, SslError_Negotiation));
    EXPECT_EQ(pair.server.context.state, SslState_Failed);
}

// A server whose chain grants step-up takes the client's renegotiation that brings it, right after
// an export handshake, and no other.
TEST(Renegotiation, AServerThatGrantsStepUpRefusesAnyOtherThatTheClientStarts) {
    const std::pair<const char*, SslExportPolicy> cases[] = {
        {"after a strong handshake", SslExportPolicy_AllSuites},
        {"after data", SslExportPolicy_ExportOnly},
    };
    for (const auto& [name, clientPolicy] : cases) {
        SCOPED_TRACE(name);
        EndpointPair pair("step_up_server");
        pair.server.AddToChain("root");
        pair.server.UseEphemeralKeys();
        SslContext_SetExportPolicy(&pair.server.context, SslExportPolicy_ExportWithStepUp);
        SslContext_SetExportPolicy(&pair.client.context, clientPolicy);
        ASSERT_EQ(pair.Handshake(), kBothSucceed);
        EXPECT_TRUE(pair.ExchangeData());

        ASSERT_EQ(Ssl_StartHandshake(&pair.client.context), 0);
        EXPECT_EQ(pair.Read(), PairResults(SslError_AlertReceived, SslError_Negotiation));
    }
}

// Data that came between the client's hello and its Finished could be a man in the middle's, sent
// before he let a client's handshake through; the step-up would seem to vouch for it.
TEST(Renegotiation, AServerTakesNoDataInsideTheStepUp) {
    EndpointPair pair("step_up_server");
    pair.server.AddToChain("root");
    pair.server.UseEphemeralKeys();
    SslContext_SetExportPolicy(&pair.client.context, SslExportPolicy_ExportWithStepUp);
    SslContext_SetExportPolicy(&pair.server.context, SslExportPolicy_ExportWithStepUp);
    bool injected = false;
    pair.toServer = [&](ByteVector&) {
        SslContext* client = &pair.client.context;
        // The flag tells the second handshake from the first. The tap sees every record from the
        // client, so `injected` limits it to one insertion.
        if (injected || !SslContext_TestFlag(client, SslFlag_SteppedUp)) return;
        // Behind the second hello, under the keys of the export handshake.
        injected = true;
        ASSERT_EQ(Ssl_WriteRecords(ContentType_ApplicationData, SslVersion_Ssl3,
                                   Bytes_OfText("INJECTED-PREFIX;"), 100, client),
                  0);
    };
    // Read, unlike Handshake, would put the injected text into `received` if the server took it,
    // which the check below relies on.
    EXPECT_EQ(pair.Read(), PairResults(SslError_AlertReceived, SslError_Protocol));
    EXPECT_TRUE(injected);
    EXPECT_EQ(pair.server.received, "");
    EXPECT_EQ(pair.server.context.state, SslState_Failed);
}

TEST(Renegotiation, AServerTakesNoHelloRequest) {
    EndpointPair pair;
    ASSERT_EQ(pair.Handshake(), kBothSucceed);
    // Only a server may send this message, so the server must treat it as a protocol error and not
    // as a request.
    ASSERT_EQ(Ssl_SendHandshakeMessage(Ssl_EncodeHelloRequest, &pair.client.context), 0);
    EXPECT_EQ(pair.Read(), PairResults(SslError_AlertReceived, SslError_Protocol));
}

TEST(Renegotiation, ASteppedUpClientRefusesAChainThatDoesNotGrantIt) {
    EndpointPair pair;
    SslContext_SetExportPolicy(&pair.client.context, SslExportPolicy_ExportWithStepUp);
    // Setting the flag by hand puts the client in the position of a second handshake without
    // running the first. The default server's chain does not grant step-up.
    SslContext_SetFlag(&pair.client.context, SslFlag_SteppedUp, true);
    // The server gets no alert here and is left waiting.
    EXPECT_EQ(pair.Handshake(), PairResults(SslError_Protocol, SslError_WouldBlock));
    EXPECT_EQ(pair.client.Handshake(), SslError_Failed);
}

}  // namespace
