/*
 * Runs whole connections while allocations fail in turn, and checks that a connection breaks only
 * when an allocation has failed. The heap probe tells each run whether that has happened yet.
 */
#include <gtest/gtest.h>

#include "tests/ssl/endpoint_pair.h"
#include "tests/support/allocation_sweep.h"

namespace {

// A full handshake and then a resumed one.
void SweepAllocations(uint32_t version, uint16_t suite, const std::string& serverName) {
    FailEachAllocationInTurn([&](const HeapProbe& heap) {
        // The stores live inside the callback, so each run starts without sessions and its first
        // round is a full handshake.
        SessionStore clientSessions, serverSessions;
        // The second round resumes from what the first stored. After a failure the stores may lack
        // the session, so the round is skipped.
        for (int round = 0; round < 2 && !heap.HasFailed(); ++round) {
            EndpointPair pair(serverName);
            pair.SetVersion(version);
            pair.server.UseEphemeralKeys();
            pair.server.Offer({suite});
            pair.client.Offer({suite});
            pair.client.UseCache(clientSessions);
            pair.server.UseCache(serverSessions);
            // SSL 3.0 forbids an anonymous server to ask for a certificate. The client has none to
            // give here.
            SslContext_SetFlag(&pair.server.context, SslFlag_RequestClientCertificate,
                               version != SslVersion_Ssl2 && suite != SslSuite_DhAnonRc4Md5);

            const bool worked = pair.Handshake() == kBothSucceed && pair.ExchangeData();
            // Some failures may be survived, such as one that merely keeps a session out of the
            // cache, so success after a failure is accepted.
            EXPECT_TRUE(worked || heap.HasFailed());
        }
    });
}

TEST(OutOfMemory, LeaksNothingInSsl2) {
    SweepAllocations(SslVersion_Ssl2, SslSuite_RsaExportRc2Md5, "server512");
}

TEST(OutOfMemory, LeaksNothingInAnExportExchange) {
    SweepAllocations(SslVersion_Undetermined, SslSuite_RsaExportDesSha, "step_up_server");
}

TEST(OutOfMemory, LeaksNothingInAnAnonymousExchange) {
    SweepAllocations(SslVersion_Ssl3Only, SslSuite_DhAnonRc4Md5, "server512");
}

TEST(OutOfMemory, LeaksNothingInAnRsaExchangeWithAClientCertificate) {
    FailEachAllocationInTurn([](const HeapProbe& heap) {
        EndpointPair pair;
        pair.SetVersion(SslVersion_Ssl3WithSsl2Hello);
        pair.client.Offer({SslSuite_RsaRc4Sha});
        pair.client.UseIdentity("server512");
        SslContext_SetFlag(&pair.server.context, SslFlag_RequestClientCertificate, true);

        const bool worked = pair.Handshake() == kBothSucceed && pair.ExchangeData();
        // Stricter than the sweep above: without a cache, every failed allocation has to break the
        // connection.
        EXPECT_EQ(worked, !heap.HasFailed());
    });
}

}  // namespace
