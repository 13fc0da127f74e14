// Whole handshakes with one byte changed on the way, each byte in turn.
#include <gtest/gtest.h>

#include <optional>

#include "tests/ssl/endpoint_pair.h"

namespace {

// Calls `judge(pair, offset)` for each change in spite of which the handshake completes.
template <typename Judge>
void CorruptEachByte(uint32_t version, uint16_t suite, const std::string& serverName, Judge judge) {
    for (size_t position = 0; !testing::Test::HasFailure(); ++position) {
        SCOPED_TRACE(position);
        EndpointPair pair(serverName);
        pair.SetVersion(version);
        pair.server.UseEphemeralKeys();
        pair.server.Offer({suite});
        pair.client.Offer({suite});
        pair.client.UseIdentity("server512");
        SslContext_SetFlag(&pair.server.context, SslFlag_RequestClientCertificate, true);

        size_t passed = 0;
        std::optional<size_t> offset;  // in its record
        pair.toServer = pair.toClient = [&](ByteVector& record) {
            if (position >= passed && position < passed + record.size()) {
                offset = position - passed;
                record[*offset] ^= 1 << position % 8;
            }
            passed += record.size();
        };
        const bool completed = pair.Handshake() == kBothSucceed;
        if (!offset) {
            EXPECT_TRUE(completed);
            return;
        }
        if (completed) judge(pair, *offset);
    }
}

// Nothing protects the version in a record's header.
void ExpectOnlyTheVersionChanged(EndpointPair&, size_t offset) {
    EXPECT_TRUE(offset == 1 || offset == 2);
}

TEST(Corruption, EndsAnExportHandshake) {
    CorruptEachByte(SslVersion_Ssl3Only, SslSuite_RsaExportRc4Md5, "step_up_server",
                    ExpectOnlyTheVersionChanged);
}

TEST(Corruption, EndsAnAnonymousHandshake) {
    CorruptEachByte(SslVersion_Ssl3Only, SslSuite_DhAnonRc4Md5, "server512",
                    ExpectOnlyTheVersionChanged);
}

// SSL 2.0 does not protect its hellos, so some changes pass.
TEST(Corruption, EndsAnSsl2HandshakeOrLeavesItSound) {
    CorruptEachByte(SslVersion_Ssl2, SslSuite_RsaExportRc2Md5, "server512",
                    [](EndpointPair& pair, size_t) { EXPECT_TRUE(pair.ExchangeData()); });
}

}  // namespace
