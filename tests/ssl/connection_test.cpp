// The rules of the public operations, and alerts.
#include "ssl/record.h"
#include "tests/ssl/scripted_peer.h"
#include "tests/support/heap_probe.h"

namespace {

using Reading = ScriptedPeer::Reading;
using Writing = ScriptedPeer::Writing;

// Level 01, a warning, with description 00. The same description at level 02 does not count as an
// orderly close.
const std::string kCloseNotify = HexAlert("0100");

// GoogleTest builds a new fixture for each test, so each one starts with an established
// connection, no queued output and no handshake traffic to skip.
struct Connection : testing::Test {
    Connection() { peer.Establish(); }

    // Fits only final states, where no call changes what the next one returns. The zero count and
    // the empty string matter as much as the code: a dead connection neither accepts nor delivers
    // data.
    void ExpectAllOperationsGive(int result) {
        EXPECT_EQ(Ssl_Handshake(peer.context), result);
        EXPECT_EQ(Ssl_HandshakeStep(peer.context), result);
        EXPECT_EQ(peer.WriteData("01"), Writing(result, 0));
        EXPECT_EQ(peer.ReadData(1), Reading(result, ""));
    }

    ScriptedPeer peer;
};

TEST_F(Connection, WriteCutsDataIntoRecords) {
    // An empty write succeeds without producing an empty record.
    EXPECT_EQ(peer.WriteData(""), Writing(0, 0));
    EXPECT_EQ(peer.Heard(), "");

    // 40,000 bytes make two full records of 16,300 and one of 7,400. The 01 at the very end shows
    // that the tail is neither lost nor moved.
    EXPECT_EQ(peer.WriteData(HexZeros(39999) + "01"), Writing(0, 40000));
    const std::string full = HexData(HexZeros(16300));
    // EXPECT_TRUE keeps a failure from printing two strings of some 80,000 characters.
    EXPECT_TRUE(peer.Heard() == full + full + HexData(HexZeros(7399) + "01"));
}

TEST_F(Connection, ABlockedWriteKeepsWhatItAcceptedAndTakesNoMore) {
    // Room for the 5-byte record header and one byte of data, so the transport blocks in the
    // middle of the record.
    peer.outputRoom = 6;
    // The count is of bytes accepted, not of bytes sent: all 3 are in the queued record and must
    // not be written again. The next write accepts none, so its data has to be offered once more
    // after the queue has drained.
    EXPECT_EQ(peer.WriteData("010203"), Writing(SslError_WouldBlock, 3));
    EXPECT_EQ(peer.WriteData("04"), Writing(SslError_WouldBlock, 0));
    EXPECT_EQ(Ssl_Handshake(peer.context), SslError_WouldBlock);
    peer.Say(HexData("0a"));
    // A blocked output does not hold up reading.
    EXPECT_EQ(peer.ReadData(1), Reading(0, "0a"));

    peer.outputRoom = SIZE_MAX;
    EXPECT_EQ(peer.WriteData("04"), Writing(0, 1));
    EXPECT_EQ(peer.Heard(), HexData("010203") + HexData("04"));
}

TEST_F(Connection, ABrokenTransportFailsAWriteForGood) {
    peer.outputRoom = 0;
    peer.afterRoom = SslError_Io;
    // The byte counts as accepted although it never left, because its record was queued before the
    // transport failed.
    EXPECT_EQ(peer.WriteData("01"), Writing(SslError_Io, 1));
    ExpectAllOperationsGive(SslError_Failed);

    // Closing a failed connection succeeds, and from then on the state reported is Closed instead
    // of Failed.
    EXPECT_EQ(Ssl_Close(peer.context), 0);
    ExpectAllOperationsGive(SslError_Closed);
}

// ssl.h promises all or none. A first record left queued would go out, and a close_notify after it
// would tell the peer that the cut message was whole.
TEST(Write, ThatFailsPartWayLeavesNothingToSend) {
    // Two full records and one byte more, so an allocation can fail after earlier records have
    // already been built.
    const std::string data = HexZeros(2 * 16300 + 1);
    // Each round makes a later allocation fail. The loop has no bound of its own: it ends with the
    // first write that finishes before reaching the chosen allocation.
    for (size_t failing = 0;; ++failing) {
        ScriptedPeer peer;
        peer.Establish();
        peer.outputRoom = 0;  // so that nothing leaves before the write is judged
        int result = 0;
        {
            // The inner block ends the probe before the checks, so Ssl_Close and the test's own
            // strings can allocate freely.
            const HeapProbe heap(failing);
            result = peer.WriteData(data).first;
            if (!heap.HasFailed()) break;
        }
        EXPECT_EQ(result, SslError_NoMemory);
        peer.outputRoom = SIZE_MAX;
        EXPECT_EQ(Ssl_Close(peer.context), 0);
        // Nothing at all may come out: no record of the cut message, and no close_notify either.
        EXPECT_EQ(peer.Heard(), "") << failing;
    }
}

// A flight of small records costs the transport one write, and a write that takes only part of it
// is resumed at the byte where it stopped, whichever record that lies in.
TEST_F(Connection, QueuedRecordsLeaveInOneWrite) {
    const std::vector<std::string> pieces = {"01", "0203", "040506"};
    // The records take 6, 7 and 8 bytes with their headers. Moves of 3 stop inside a record as
    // well as at the end of the first. Moves of 7 stop at bytes 7 and 14, one byte into the second
    // record and one into the third, so each of the first two crosses a boundary.
    for (const size_t maxMove : {SIZE_MAX, size_t{3}, size_t{7}}) {
        peer.maxMove = maxMove;
        std::string records;
        for (const std::string& piece : pieces) {
            // Called directly because it only queues the record, whereas WriteData would also send
            // it. Heard() below then flushes all three together.
            ASSERT_EQ(Ssl_WriteRecord(ContentType_ApplicationData, SslVersion_Ssl3, FromHex(piece),
                                      peer.context),
                      0);
            records += HexData(piece);
        }
        // Reset in each round, since the peer and its counter are shared by the three.
        peer.writes = 0;
        EXPECT_EQ(peer.Heard(), records) << maxMove;
        if (maxMove == SIZE_MAX) {
            EXPECT_EQ(peer.writes, 1u);
        }
    }
}

// The read side gives up likewise.
TEST_F(Connection, AWriteCallbackThatTakesNothingEndsTheFlush) {
    int calls = 0;
    SslContext_SetIoHandle(peer.context, &calls);
    SslContext_SetWriteCallback(
        peer.context, [](uint32_t, const uint8_t*, uint32_t* done, void* handle) {
            *done = 0;
            // A flush that kept trying after no progress would never end. The limit of 100 calls
            // turns such a loop into a failed check of `calls` and not a test that hangs.
            return ++*static_cast<int*>(handle) < 100 ? 0 : SslError_WouldBlock;
        });
    EXPECT_EQ(peer.WriteData("01"), Writing(SslError_Io, 1));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(peer.context->state, SslState_Failed);
}

TEST_F(Connection, ReadSplitsAndJoinsRecords) {
    // The third read of 2 bytes takes 05 from the first record and 06 from the third, passing over
    // the empty one between them.
    peer.Say(HexData("0102030405") + HexData("") + HexData("0607") + HexData("08"));
    EXPECT_EQ(peer.ReadData(2), Reading(0, "0102"));
    EXPECT_EQ(peer.ReadData(0), Reading(0, ""));
    EXPECT_EQ(peer.ReadData(2), Reading(0, "0304"));
    EXPECT_EQ(peer.ReadData(2), Reading(0, "0506"));
    // A read that runs out of input returns the bytes it has together with WouldBlock, so callers
    // must look at the count even when the result isn't 0.
    EXPECT_EQ(peer.ReadData(5), Reading(SslError_WouldBlock, "0708"));

    peer.Say(HexData("09") + HexData("0a"));
    ASSERT_EQ(SslContext_SetReadMode(peer.context, SslReadMode_OneRecord), 0);
    // In this mode the read stops at the end of the record and succeeds, although 0a is already
    // waiting.
    EXPECT_EQ(peer.ReadData(1000), Reading(0, "09"));
}

// Before and after a handshake data flows. Inside one it is refused, but where a client may still
// get it under the keys that the last handshake confirmed: after a HelloRequest, a server may go on
// sending until its ChangeCipherSpec.
TEST(Data, IsRefusedInsideAHandshakeWhereThePeerMayNotSendIt) {
    const struct {
        int side;
        SslState state;
        bool taken;
    } cases[] = {
        {SslSide_Server, SslState_ServerReady, true},
        {SslSide_Server, SslState_AwaitClientCertificate, false},
        {SslSide_Server, SslState_AwaitClientKeyExchange, false},
        {SslSide_Server, SslState_AwaitCertificateVerify, false},
        {SslSide_Server, SslState_AwaitChangeCipherSpec, false},
        {SslSide_Server, SslState_AwaitFinished, false},
        {SslSide_Client, SslState_ClientReady, true},
        {SslSide_Client, SslState_AwaitServerHello, true},
        {SslSide_Client, SslState_AwaitServerHelloDone, true},
        {SslSide_Client, SslState_AwaitChangeCipherSpec, true},
        {SslSide_Client, SslState_AwaitFinished, false},
    };
    for (const auto& [side, state, taken] : cases) {
        SCOPED_TRACE(testing::Message() << side << " " << state);
        ScriptedPeer peer(SslVersion_Ssl3, side);
        peer.Establish();
        // Only the state is changed, so the data always arrives under the same conditions and the
        // state alone decides. Two records are sent to show that taking the first doesn't alter
        // the answer for the second.
        peer.context->state = state;
        peer.Say(HexData("0102") + HexData("03"));
        EXPECT_EQ(peer.ReadData(3), taken ? Reading(0, "010203") : Reading(SslError_Protocol, ""));
        EXPECT_EQ(peer.Heard(), taken ? "" : HexFatalAlert(AlertDescription_UnexpectedMessage));
    }
}

TEST_F(Connection, CloseNotifyIsAnsweredAndShowsAsAShortRead) {
    // The second close_notify in the same record and the data after it must both be ignored. The
    // read still returns 0 with the byte that came before; the close shows in the next call.
    peer.Say(HexData("01") + HexAlert("0100 0100") + HexData("02"));
    EXPECT_EQ(peer.ReadData(2), Reading(0, "01"));
    EXPECT_EQ(peer.Heard(), kCloseNotify);
    ExpectAllOperationsGive(SslError_Closed);
    EXPECT_EQ(Ssl_Close(peer.context), 0);
    EXPECT_EQ(peer.Heard(), "");  // once is enough
}

TEST_F(Connection, APeerNeedNotStayForTheAnswerToItsCloseNotify) {
    peer.outputRoom = 0;
    peer.afterRoom = SslError_Io;
    peer.Say(HexData("01") + kCloseNotify);
    // The answer can't be sent, but that must not turn an orderly close into an error: the read
    // succeeds and the state becomes Closed, not Failed.
    EXPECT_EQ(peer.ReadData(2), Reading(0, "01"));
    ExpectAllOperationsGive(SslError_Closed);
}

TEST_F(Connection, CloseIsFinalEvenWhenItBlocks) {
    peer.outputRoom = 0;
    // The close_notify stays queued while the connection already counts as closed. It leaves
    // later, when there is room.
    EXPECT_EQ(Ssl_Close(peer.context), SslError_WouldBlock);
    ExpectAllOperationsGive(SslError_Closed);
    peer.outputRoom = SIZE_MAX;
    EXPECT_EQ(peer.Heard(), kCloseNotify);
}

TEST(Alert, DecidesTheResultOfARead) {
    const struct {
        const char* alerts;
        int result;
        std::string answer;
    } cases[] = {
        {"", 0, ""},
        {"0129 012a 012b 012c 012d 012e 0163", 0, ""},
        {"010a", SslError_AlertReceived, ""},
        {"0114", SslError_AlertReceived, ""},
        {"011e", SslError_AlertReceived, ""},
        {"0128", SslError_AlertReceived, ""},
        {"012f", SslError_AlertReceived, ""},
        {"0200", SslError_AlertReceived, ""},
        {"012a 022a 0100", SslError_AlertReceived, ""},
        {"0128 012a", SslError_AlertReceived, ""},
        {"0128 0100", SslError_AlertReceived, kCloseNotify},
        {"010000", SslError_Protocol, HexFatalAlert(AlertDescription_IllegalParameter)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.alerts);
        ScriptedPeer peer;
        peer.Establish();
        peer.Say(HexAlert(test.alerts) + HexData("01"));
        // The data record behind the alerts is delivered only if none of them ended the
        // connection.
        EXPECT_EQ(peer.ReadData(1), Reading(test.result, test.result == 0 ? "01" : ""));
        EXPECT_EQ(peer.context->state, test.result == 0 ? SslState_ClientReady : SslState_Failed);
        EXPECT_EQ(peer.Heard(), test.answer);
    }
}

TEST(Alert, CloseNotifyEndsAHandshakeWhicheverOperationRunsIt) {
    int (*const operations[])(ScriptedPeer&) = {
        [](ScriptedPeer& peer) { return Ssl_Handshake(peer.context); },
        [](ScriptedPeer& peer) { return peer.ReadData(1).first; },
        [](ScriptedPeer& peer) { return peer.WriteData("01").first; },
    };
    for (const auto operation : operations) {
        ScriptedPeer peer;
        // Establish() is not called, so reading and writing have to run the handshake first. Each
        // must report the close as SslError_Closed and not as a failed handshake.
        peer.Say(kCloseNotify);
        EXPECT_EQ(operation(peer), SslError_Closed);
        EXPECT_EQ(peer.context->state, SslState_Closed);
    }
}

// Notes in `dropped` the keys of the sessions that the peer drops from its cache: "gateway" for a
// client, "session" for a server.
void WatchCache(ScriptedPeer& peer, std::string& dropped) {
    peer.context->cacheData = &dropped;
    // Keys are appended, so dropping the same session twice would give "gatewaygateway" and fail
    // the comparisons.
    peer.context->cacheDeleteCallback = [](uint32_t length, const uint8_t* key, void* data) {
        *static_cast<std::string*>(data) += Bytes_AsText({key, length});
        return 0;
    };
    // Both keys are set whichever side the peer plays, so a drop under the wrong one shows up.
    ASSERT_EQ(SslBuffer_Assign(&peer.context->peerId, Bytes_OfText("gateway")), 0);
    ASSERT_EQ(SslBuffer_Assign(&peer.context->sessionId, Bytes_OfText("session")), 0);
    SslContext_SetFlag(peer.context, SslFlag_Resumable, true);
}

TEST(Alert, AFailureOrAFatalAlertDropsTheCachedSession) {
    // A fatal alert, a warning that isn't passed over, and half an alert, which is a protocol
    // error found on this side.
    for (const char* alerts : {"0228", "0128", "01"}) {
        ScriptedPeer peer;
        peer.Establish();
        std::string dropped;
        WatchCache(peer, dropped);
        peer.Say(HexAlert(alerts));
        peer.ReadData(1);
        EXPECT_EQ(dropped, "gateway") << alerts;
    }
}

// RFC 6101, 5.4.1: without a close_notify the data may have been cut, so the session may not be
// resumed; and what follows a close_notify is not looked at.
TEST(Alert, OnlyACloseNotifyEndsAConnectionWhoseSessionStays) {
    const struct {
        const char* name;
        std::string input;
        Reading reading;
        bool stays;
    } cases[] = {
        {"closed", kCloseNotify, {0, "01"}, true},
        {"closed, then a fatal alert", HexAlert("0100 0228"), {0, "01"}, true},
        {"closed, then a record", HexAlert("0100") + HexData("02"), {0, "01"}, true},
        {"the stream ended", "", {SslError_Closed, "01"}, false},
        {"a record was cut", "1703000002 02", {SslError_PeerClosed, "01"}, false},
    };
    for (const int side : {SslSide_Client, SslSide_Server}) {
        for (const auto& test : cases) {
            SCOPED_TRACE(testing::Message() << side << " " << test.name);
            ScriptedPeer peer(SslVersion_Ssl3, side);
            peer.Establish();
            std::string dropped;
            WatchCache(peer, dropped);
            peer.Say(HexData("01") + test.input);
            // What the transport reports once the input is used up. Between records the read turns
            // it into SslError_Closed; inside a record PeerClosed comes through. The last case
            // announces 2 bytes and supplies 1. Either way the byte read earlier is delivered, but
            // the session is dropped.
            peer.afterInput = SslError_PeerClosed;
            EXPECT_EQ(peer.ReadData(2), test.reading);
            EXPECT_EQ(dropped, test.stays ? "" : side == SslSide_Client ? "gateway" : "session");
        }
    }

    // Nor does a connection whose data could not all go out.
    ScriptedPeer peer;
    peer.Establish();
    std::string dropped;
    WatchCache(peer, dropped);
    // One byte leaves and the rest fails, so the peer has a cut record and the session must go.
    peer.outputRoom = 1;
    peer.afterRoom = SslError_Io;
    EXPECT_EQ(peer.WriteData("0102").first, SslError_Io);
    EXPECT_EQ(dropped, "gateway");
}

}  // namespace
