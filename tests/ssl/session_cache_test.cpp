/*
 * Connects pairs of a client and a server one after another over two shared stores and checks when
 * a stored session is resumed, refused or dropped. NextPair puts a new pair on the stores as they
 * are; StartOver empties them first and fills them with a full handshake. Between two pairs the
 * tests change settings or edit the stored bytes through HeaderOf, which works on an entry in
 * place. The client's store files its session under the text "peer", the server's under the
 * session id, so the client has one entry at a time.
 */
#include "ssl/session_cache.h"

#include <gtest/gtest.h>

#include "tests/ssl/endpoint_pair.h"
#include "tests/ssl/scripted_peer.h"
#include "tests/support/certificates/certificates.h"

namespace {

// Connections that share their sessions.
struct SessionCache : testing::Test {
    // Replaces the pair by a new one, ready for its handshake.
    EndpointPair& NextPair(uint32_t version = SslVersion_Undetermined) {
        pair = std::make_unique<EndpointPair>();
        pair->SetVersion(version);
        pair->client.UseCache(clientSessions);
        pair->server.UseCache(serverSessions);
        return *pair;
    }

    void StartOver(uint32_t version = SslVersion_Undetermined) {
        clientSessions.clear();
        serverSessions.clear();
        EXPECT_EQ(NextPair(version).Handshake(), kBothSucceed);
    }

    // Completes the pair's handshake, which must work, and tells how it went.
    bool Resumes() {
        // This runs the handshake, so it is called once for a pair. The data exchange shows that
        // both sides derived the same keys, and the two sides must agree on whether they resumed.
        EXPECT_EQ(pair->Handshake(), kBothSucceed);
        EXPECT_TRUE(pair->ExchangeData());
        EXPECT_EQ(pair->client.Has(SslFlag_Resumed), pair->server.Has(SslFlag_Resumed));
        return pair->client.Has(SslFlag_Resumed);
    }

    ByteVector& ClientEntry() { return clientSessions.at(ToVector(Bytes_OfText("peer"))); }

    static SessionHeader& HeaderOf(ByteVector& entry) {
        // The entry must hold at least a whole header, and the reference dies when the vector is
        // resized or replaced.
        return *reinterpret_cast<SessionHeader*>(entry.data());
    }

    // What the client of the current pair finds when its cache holds this entry.
    int Fetch(const ByteVector& entry) {
        clientSessions[ToVector(Bytes_OfText("peer"))] = entry;
        ScopedBuffer found;
        const int result = SessionCache_Fetch(&found, &pair->client.context);
        // A refused entry must also be gone from the cache, while a good one stays.
        EXPECT_EQ(clientSessions.empty(), result != 0);
        return result;
    }

    // The stores are declared before pair and so outlive it, since its endpoints use them.
    SessionStore clientSessions;
    SessionStore serverSessions;
    std::unique_ptr<EndpointPair> pair;
};

TEST_F(SessionCache, ResumesInEitherProtocolWithThePeersChain) {
    for (const uint32_t version : {SslVersion_Ssl3WithSsl2Hello, SslVersion_Ssl2}) {
        SCOPED_TRACE(version);
        clientSessions.clear();
        // The first round has nothing to offer, because the client's store was just cleared. The
        // third shows that resuming leaves the session fit to be resumed again.
        for (const bool resumed : {false, true, true}) {
            // An SSL 2.0 session has to bring its IV along.
            NextPair(version).client.Offer({SslSuite_RsaExportRc2Md5});
            EXPECT_EQ(Resumes(), resumed);

            const CertificateNode* chain = pair->client.context.peerChain;
            // The root comes first and the server's own certificate second. A resumed handshake
            // carries no certificates, so there the chain is rebuilt from the entry.
            ASSERT_EQ(CertificateList_Count(chain), 2u);
            EXPECT_EQ(chain->trustedIndex, 1u);
            EXPECT_EQ(ToVector(chain->next->der.View()), TestCertificateBytes("server512.der"));
            EXPECT_EQ(pair->client.verdicts, 1);
        }
    }
}

TEST_F(SessionCache, AServerRemembersWhoItsClientWas) {
    for (const bool resumed : {false, true}) {
        NextPair().client.UseIdentity("step_up_server");
        SslContext_SetFlag(&pair->server.context, SslFlag_RequestClientCertificate, true);
        EXPECT_EQ(Resumes(), resumed);
        ASSERT_EQ(CertificateList_Count(pair->server.context.peerChain), 2u);
        EXPECT_EQ(ToVector(pair->server.context.peerChain->next->der.View()),
                  TestCertificateBytes("step_up_server.der"));
    }
}

TEST_F(SessionCache, AnEntryHasItsFixedLayout) {
    const int64_t start = Clock_Now();
    StartOver();
    const SslContext& client = pair->client.context;
    const uint32_t created = HeaderOf(ClientEntry()).created;
    EXPECT_TRUE(created >= start && created <= Clock_Now());

    const ByteVector der = TestCertificateBytes("server512.der");
    const auto host = [](uint32_t number) {
        return ToHex({reinterpret_cast<const uint8_t*>(&number), sizeof number});
    };
    const uint8_t derLength[] = {0, 0, static_cast<uint8_t>(der.size() >> 8),
                                 static_cast<uint8_t>(der.size())};
    // Header numbers are in host order, and literals such as 0a00 assume a little-endian host. The
    // 14 is the size of the seven suites at the end. The certificates take 12 + der.size() bytes:
    // a big-endian length of 4, the trusted index 1 that stands for the root, then the length and
    // bytes of the server's certificate.
    const std::string expected = host(16) + ToHex(client.sessionId.Bytes()) + std::string(32, '0') +
                                 host(created) + host(768) + "0a00" + ToHex(client.masterSecret) +
                                 "0000" + host(0) + std::string(40, '0') + host(2) + host(14) +
                                 host(12 + der.size()) + host(0) + "0000000400000001" +
                                 ToHex(derLength) + ToHex(der) + "0a00050004000900030008000600";
    EXPECT_EQ(ToHex(ClientEntry()), expected);
}

TEST_F(SessionCache, AServerWithOtherSettingsDropsTheSession) {
    // The first change still allows the session's own suite, 000a in the layout above, so the
    // changed list is enough to lose the session. The last one makes the stored id differ from the
    // key it is filed under.
    const std::function<void(Endpoint&)> changes[] = {
        [](Endpoint& server) { server.Offer({SslSuite_RsaDes3Sha}); },
        [](Endpoint& server) {
            server.UseIdentity("step_up_server");
            server.UseEphemeralKeys();
        },
        [](Endpoint& server) {
            SslContext_SetFlag(&server.context, SslFlag_RequestClientCertificate, true);
        },
        [&](Endpoint&) { HeaderOf(serverSessions.begin()->second).sessionId[0] ^= 1; },
    };
    for (const auto& change : changes) {
        StartOver();
        const ByteVector oldId = serverSessions.begin()->first;
        change(NextPair().server);
        EXPECT_FALSE(Resumes());
        EXPECT_FALSE(serverSessions.contains(oldId));
        EXPECT_EQ(serverSessions.size(), 1u);
    }
}

TEST_F(SessionCache, ASessionDoesNotChangeTheProtocolThatWasAskedFor) {
    const std::pair<uint32_t, uint32_t> cases[] = {{SslVersion_Ssl2, SslVersion_Ssl3WithSsl2Hello},
                                                   {SslVersion_Ssl2, SslVersion_Ssl3Only},
                                                   {SslVersion_Ssl3Only, SslVersion_Ssl2}};
    for (const auto& [stored, asked] : cases) {
        StartOver(stored);
        // Copied now, because the full handshake below replaces the client's entry. The copy is
        // then handed to Ssl_RestoreSession directly, past the cache, and must be refused there
        // too.
        const ByteVector entry = ClientEntry();
        NextPair(asked);
        EXPECT_FALSE(Resumes());
        EXPECT_EQ(pair->client.context.version == SslVersion_Ssl2, asked == SslVersion_Ssl2);
        EXPECT_EQ(Ssl_RestoreSession(entry.size(), entry.data(), &pair->client.context),
                  SslError_Protocol);
    }
}

TEST_F(SessionCache, AnEntryLastsForOneDay) {
    StartOver();
    ByteVector entry = ClientEntry();
    for (const int age : {86400, 86401}) {
        int64_t now = 0;
        int result = 0;
        // If the clock ticks between the stamp and the fetch, an entry of 86400 seconds may be
        // judged as 86401, so the round is repeated until both fall in the same second.
        do {
            now = Clock_Now();
            HeaderOf(entry).created = now - age;
            result = Fetch(entry);
        } while (Clock_Now() != now);
        EXPECT_EQ(result, age == 86400 ? 0 : SslError_NoSession);
    }
}

TEST_F(SessionCache, ResumingDoesNotProlongASession) {
    StartOver();
    // Moving the time back by 1000 seconds makes a renewed stamp visible even when the test runs
    // within one second.
    const uint32_t created = HeaderOf(ClientEntry()).created -= 1000;
    NextPair();
    EXPECT_TRUE(Resumes());
    EXPECT_EQ(HeaderOf(ClientEntry()).created, created);
}

TEST_F(SessionCache, AShortOrDamagedEntryIsAMiss) {
    StartOver(SslVersion_Ssl2);
    const ByteVector good = ClientEntry();
    // Without this check the misses below could all have some other cause.
    ASSERT_EQ(Fetch(good), 0);

    for (size_t length = 0; length <= good.size() + 1; ++length) {
        ByteVector entry = good;
        entry.resize(length);
        EXPECT_EQ(Fetch(entry), length == good.size() ? 0 : SslError_NoSession) << length;
    }

    // The stored chain has two certificates, so a count of 1 is wrong as well. Adding 0x80000000
    // to both lengths leaves their 32-bit sum unchanged, so a check of the total alone would pass.
    // The last two damages turn the first certificate's big-endian length from 4 into 0xFF000004
    // and 0.
    const std::function<void(ByteVector&)> damages[] = {
        [](ByteVector& entry) { HeaderOf(entry).sessionIdLength = 33; },
        [](ByteVector& entry) { HeaderOf(entry).version = 100; },
        [](ByteVector& entry) { HeaderOf(entry).suiteId = SslSuite_RsaDes3Sha; },
        [](ByteVector& entry) { HeaderOf(entry).suiteId = 0xFF80; },
        [](ByteVector& entry) { HeaderOf(entry).certificateCount = 1; },
        [](ByteVector& entry) { HeaderOf(entry).certificateCount = UINT32_MAX; },
        [](ByteVector& entry) {
            HeaderOf(entry).certificatesLength += 0x80000000;
            HeaderOf(entry).offeredSuitesLength += 0x80000000;
        },
        [](ByteVector& entry) { entry[sizeof(SessionHeader)] = 0xFF; },
        [](ByteVector& entry) { entry[sizeof(SessionHeader) + 3] = 0; },
    };
    for (const auto& damage : damages) {
        ByteVector entry = good;
        damage(entry);
        EXPECT_EQ(Fetch(entry), SslError_NoSession) << &damage - damages;
    }
}

TEST_F(SessionCache, ResumptionFailsOnAChainThatNoLongerHolds) {
    // The entry names its root by index 1, which the client no longer has once its root is
    // renumbered to 2. Offset 12 is the first byte of the server's certificate, after 4 + 4 bytes
    // for the root and a 4-byte length.
    const std::pair<std::function<void()>, int> cases[] = {
        {[&] { pair->client.context.trustedList->trustedIndex = 2; }, SslError_NoSession},
        {[&] { ClientEntry()[sizeof(SessionHeader) + 12] ^= 0xFF; }, SslError_NoSession},
        {[&] { HeaderOf(ClientEntry()).chainResult = SslError_BadChain; }, SslError_BadChain},
    };
    for (const auto& [change, result] : cases) {
        StartOver();
        // The new pair must exist before the change, since the first case edits its client.
        NextPair();
        change();
        EXPECT_EQ(pair->Handshake(), PairResults(result, SslError_AlertReceived));
        EXPECT_TRUE(clientSessions.empty() && serverSessions.empty());
    }
}

// RFC 6101, 5.6.1.3: a resumed session keeps its suite. Here the server keeps it and the client's
// entry names another.
TEST_F(SessionCache, AClientRefusesAResumptionWithAnotherSuite) {
    StartOver(SslVersion_Ssl3Only);
    const uint16_t suite = pair->client.context.suiteId;
    HeaderOf(ClientEntry()).suiteId =
        suite == SslSuite_RsaRc4Md5 ? SslSuite_RsaRc4Sha : SslSuite_RsaRc4Md5;
    NextPair(SslVersion_Ssl3Only);
    EXPECT_EQ(pair->Handshake(), PairResults(SslError_Protocol, SslError_AlertReceived));
    EXPECT_TRUE(clientSessions.empty());
}

// RFC 6101, 5.6.1.3: a server resumes a session under its own suite, which the client must list.
TEST_F(SessionCache, AServerResumesASessionOnlyUnderItsOwnSuite) {
    const struct {
        std::vector<uint16_t> first;
        std::vector<uint16_t> then;  // as many as first
        bool resumed;
        uint16_t suite;
    } cases[] = {
        {{SslSuite_RsaRc4Md5, SslSuite_RsaRc4Sha},
         {SslSuite_RsaRc4Sha, SslSuite_RsaRc4Md5},
         true,
         SslSuite_RsaRc4Md5},
        {{SslSuite_RsaRc4Md5}, {SslSuite_RsaRc4Sha}, false, SslSuite_RsaRc4Sha},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.resumed);
        clientSessions.clear();
        serverSessions.clear();
        NextPair(SslVersion_Ssl3Only).client.Offer(row.first);
        ASSERT_EQ(pair->Handshake(), kBothSucceed);

        // Our client offers a session only with the suites that it was made with.
        ByteVector& entry = ClientEntry();
        const ByteView listed(reinterpret_cast<const uint8_t*>(row.then.data()),
                              row.then.size() * sizeof(uint16_t));
        // The suites are the entry's last bytes, so a list of equal size overwrites them in place.
        // A longer one would run into the certificate.
        std::ranges::copy(listed, entry.end() - listed.size());

        NextPair(SslVersion_Ssl3Only).client.Offer(row.then);
        EXPECT_EQ(Resumes(), row.resumed);
        EXPECT_EQ(pair->server.context.suiteId, row.suite);
        EXPECT_EQ(pair->client.context.suiteId, row.suite);
    }
}

// The same through an SSL 2.0-form hello, which our client does not send with a session. Such a
// hello leaves the choice of a new session's suite to the server's order.
TEST_F(SessionCache, AServerResumesASessionOnlyUnderItsOwnSuiteAfterAnSsl2Hello) {
    const std::vector<uint16_t> kServerSuites = {SslSuite_RsaRc4Md5, SslSuite_RsaRc4Sha};
    // In the first case the server's order would give the same suite to a new session, so only the
    // Resumed flag tells them apart.
    const std::pair<std::string, uint16_t> cases[] = {
        {"000005 000004", SslSuite_RsaRc4Md5},
        {"000005", SslSuite_RsaRc4Sha},
    };
    for (const auto& [specs, suite] : cases) {
        SCOPED_TRACE(specs);
        clientSessions.clear();
        serverSessions.clear();
        NextPair(SslVersion_Ssl3WithSsl2Hello).server.Offer(kServerSuites);
        ASSERT_EQ(pair->Handshake(), kBothSucceed);
        ASSERT_EQ(pair->server.context.suiteId, SslSuite_RsaRc4Md5);

        const std::string sessionId = ToHex(serverSessions.begin()->first);
        // Type 1, version 3.0, the three lengths, then three-byte specs, the 16-byte id and a
        // 16-byte challenge. With two specs that is 9 + 6 + 32 = 47 bytes, and the record header,
        // whose top bit means no padding, is 802f.
        const std::string hello = "01 0300" + HexNumber(FromHex(specs).size(), 2) + "0010 0010" +
                                  specs + sessionId + std::string(32, '7');
        Endpoint& server = NextPair(SslVersion_Ssl3WithSsl2Hello).server;
        server.Offer(kServerSuites);
        server.incoming = FromHex(HexNumber(0x8000 | FromHex(hello).size(), 2) + hello);
        EXPECT_EQ(server.Handshake(), SslError_WouldBlock);
        EXPECT_EQ(server.Has(SslFlag_Resumed), suite == SslSuite_RsaRc4Md5);
        EXPECT_EQ(server.context.suiteId, suite);
    }
}

TEST_F(SessionCache, TheIdAloneDoesNotResumeASession) {
    for (const uint32_t version : {SslVersion_Ssl3Only, SslVersion_Ssl2}) {
        StartOver(version);
        // The id still matches on both sides, but one changed bit gives the client other keys than
        // the server's.
        HeaderOf(ClientEntry()).masterSecret[0] ^= 1;
        EXPECT_EQ(NextPair(version).Handshake().first, SslError_Protocol);
        EXPECT_FALSE(pair->server.Has(SslFlag_HandshakeDone));
    }
}

}  // namespace
