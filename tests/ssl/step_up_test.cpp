// Step-up between our own client and server over a socket. In this program "root" is a step-up
// root.
#include <gtest/gtest.h>

#include <thread>

#include "ssl/handshake.h"
#include "tests/ssl/peer_connection.h"

namespace {

struct ServerOutcome {
    int handshakeResult = SslError_WouldBlock;
    int handshakes = 0;
    uint16_t suite = 0;
    uint32_t state = SslState_Idle;
};

// An export server whose chain grants step-up, which echoes lines until the connection fails or
// ends.
ServerOutcome ServeStepUp(LoopbackConnection socket) {
    ServerOutcome outcome;
    PeerConnection connection(SslSide_Server, std::move(socket));
    Endpoint& ours = connection.ours;
    ours.UseIdentity("step_up_server");
    ours.AddToChain("root");
    ours.UseEphemeralKeys();
    SslContext_SetExportPolicy(&ours.context, SslExportPolicy_ExportWithStepUp);
    ours.context.doneData = &outcome.handshakes;
    ours.context.doneCallback = [](uint16_t, void* count) {
        ++*static_cast<int*>(count);
        return 0;
    };

    outcome.handshakeResult = connection.Handshake();
    for (std::string line; !(line = connection.ReceiveLine()).empty();) {
        connection.Send(line + '\n');
    }
    outcome.suite = ours.context.suiteId;
    outcome.state = ours.context.state;
    return outcome;
}

// The client steps up at once, unasked, and the server takes that renegotiation; it refuses the
// next one that the client starts.
TEST(StepUp, RunsBetweenOurClientAndServer) {
    LoopbackListener listener;
    ServerOutcome server;
    std::jthread serving([&] { server = ServeStepUp(listener.Accept()); });
    {
        PeerConnection client(SslSide_Client, LoopbackConnection::To(listener.Port()));
        SslContext_SetExportPolicy(&client.ours.context, SslExportPolicy_ExportWithStepUp);
        ASSERT_EQ(client.Handshake(), 0);
        EXPECT_TRUE(client.ours.Has(SslFlag_SteppedUp));
        EXPECT_EQ(client.ours.context.suiteId, SslSuite_RsaDes3Sha);
        EXPECT_EQ(client.ours.verdicts, 2);
        EXPECT_TRUE(client.Echoes(100));

        ASSERT_EQ(Ssl_StartHandshake(&client.ours.context), 0);
        EXPECT_EQ(client.ReceiveLine(), "");
        EXPECT_EQ(client.ours.context.state, SslState_Failed);
    }
    serving.join();
    EXPECT_EQ(server.handshakeResult, 0);
    EXPECT_EQ(server.handshakes, 2);
    EXPECT_EQ(server.suite, SslSuite_RsaDes3Sha);
    EXPECT_EQ(server.state, SslState_Failed);
}

}  // namespace
