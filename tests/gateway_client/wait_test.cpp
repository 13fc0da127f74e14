// A gateway that takes too long ends the exchange once the wait runs out: with 2501 while there is
// no connection, with 2502 once there is one. This program links a wait of a few seconds in place
// of the product's two minutes.
#include <gtest/gtest.h>

#include <chrono>

#include "gateway_client/exchange/wait_limit.h"
#include "tests/gateway_client/fixture.h"
#include "tests/support/sockets/loopback.h"

namespace {

using Clock = std::chrono::steady_clock;

const auto kWait = std::chrono::milliseconds(kGatewayWaitMilliseconds);

class Waiting : public GatewayTest {
protected:
    // Sends the order and checks that it took one wait, give or take the handshake.
    int ProcessAndTime() {
        const Clock::time_point start = Clock::now();
        const int result = Process();
        const Clock::duration taken = Clock::now() - start;
        EXPECT_GE(taken, kWait);
        EXPECT_LT(taken, 2 * kWait);
        return result;
    }
};

// The wait bounds the whole exchange, so a gateway that sends its answer a byte at a time, each
// well within the wait, is cut off all the same.
TEST_F(Waiting, AGatewayThatFallsSilentOrTricklesIsACutLine) {
    const uint32_t pauseMs = kGatewayWaitMilliseconds / 20;
    const struct {
        TransportMode mode;
        GatewayScript script;
    } cases[] = {
        {TransportMode_Ssl, {.hangUp = GatewayHangUp::AfterHandshake}},
        {TransportMode_Clear, {.hangUp = GatewayHangUp::AfterRequest, .staysOpen = true}},
        {TransportMode_Ssl, {.trickleMs = pauseMs}},
        {TransportMode_Clear, {.trickleMs = pauseMs}},
    };
    for (const auto& [mode, script] : cases) {
        SCOPED_TRACE(mode);
        connection_->transportMode = mode;
        gateway_.Script(script);
        EXPECT_EQ(ProcessAndTime(), GatewayCode_ConnectionFailed);
        EXPECT_TRUE(gateway_.OnlyVisit().closed);
    }
}

// A listener that never accepts still takes the connection, but the handshake never ends, and the
// request never leaves.
TEST_F(Waiting, AHandshakeThatTheGatewayNeverAnswersSendsNothing) {
    const LoopbackListener listener;
    SetPort(listener.Port());
    EXPECT_EQ(ProcessAndTime(), GatewayCode_ConnectionFailed);
    EXPECT_EQ(Order_RequestLeft(order_), 0);
}

// A listener whose queue is full lets further callers' requests go unanswered.
TEST_F(Waiting, AConnectionThatIsNeverTakenIsNone) {
    const LoopbackListener listener(0);
    ASSERT_NE(listener.Port(), 0);
    const LoopbackConnection queued = LoopbackConnection::To(listener.Port());
    ASSERT_TRUE(queued.IsOpen());

    SetPort(listener.Port());
    EXPECT_EQ(ProcessAndTime(), GatewayCode_CannotConnect);
}

}  // namespace
