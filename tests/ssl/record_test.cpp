/*
 * Drives the record layer through scripted transports and checks what it accepts, what it sends
 * and what state a failure leaves behind. Input is queued with Say(), output is collected with
 * Heard(), and both are hex. Tests of protected records use two peers with matching keys, where
 * one makes the records and reads the alerts that the other sends back. Their sequence numbers and
 * cipher states move with each record, so records have to be delivered in the order they were made
 * unless a test sets the numbers itself.
 */
#include "ssl/record.h"

#include <set>

#include "tests/ssl/scripted_peer.h"
#include "tests/support/heap_probe.h"

namespace {

using Reading = ScriptedPeer::Reading;

// For tests that need only the result; the record is dropped on return.
int ReadRecord(ScriptedPeer& peer) {
    SslRecord record;
    return Ssl_ReadRecord(&record, peer.context);
}

// A client under test, and a server with the same keys that makes its input and reads its alerts.
struct ProtectedLink {
    explicit ProtectedLink(uint16_t suite) {
        client.Establish(suite);
        server.Establish(suite);
    }

    // Each call uses up one of the server's sequence numbers, so a record that is made but never
    // given to the client puts the two out of step.
    std::string Protect(const std::string& data) {
        server.WriteData(data);
        return server.Heard();
    }

    // The alert is protected like any other record, so the server has to decrypt it before its two
    // bytes can be compared: level, then description. "0214" is a fatal bad_record_mac and "020a"
    // a fatal unexpected_message.
    void ExpectRejected(const std::string& records, const std::string& alert) {
        client.Say(records);
        EXPECT_EQ(client.ReadData(1), Reading(SslError_Protocol, ""));
        server.Say(client.Heard());
        SslRecord answer;
        EXPECT_EQ(Ssl_ReadRecord(&answer, server.context), 0);
        EXPECT_EQ(answer.contentType, ContentType_Alert);
        EXPECT_EQ(ToHex(answer.body.Bytes()), alert);
    }

    ScriptedPeer client;
    ScriptedPeer server{SslVersion_Ssl3, SslSide_Server};
};

TEST(MacSpec, RefusesTooLittleRoomAndAFreedHash) {
    const MacSpec& sha = kSha1MacSpec;
    const ByteView text = Bytes_OfText("abc");
    ByteVector cell(sha.contextSize);
    ByteVector digest(sha.digestSize);
    EXPECT_EQ(sha.init(cell.size() - 1, cell.data()), SslError_BadArgument);
    ASSERT_EQ(sha.init(cell.size(), cell.data()), 0);
    EXPECT_EQ(sha.update(cell.size(), cell.data(), text.size(), text.data()), 0);
    // A refused final must leave the hash as it was: the call after it still yields the known
    // SHA-1 of "abc".
    EXPECT_EQ(sha.final(cell.size(), cell.data(), digest.size() - 1, digest.data()),
              SslError_BadArgument);

    EXPECT_EQ(sha.finalAndFree(cell.size(), cell.data(), digest.size(), digest.data()), 0);
    EXPECT_EQ(ToHex(digest), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The hash went with finalAndFree, so a second release has to be noticed and refused.
    EXPECT_EQ(sha.free(cell.size(), cell.data()), SslError_BadArgument);
}

TEST(Record, ResumesAfterAWouldBlockAtEveryByte) {
    for (const uint32_t version : {SslVersion_Ssl3, SslVersion_Ssl3WithSsl2Hello}) {
        ScriptedPeer peer(version);
        SslRecord record;
        for (const uint8_t byte : FromHex(HexData("010203"))) {
            // Eight would-blocks in all, one before each of the five header bytes and three body
            // bytes. What has arrived must be kept between calls, or the record would never be
            // complete.
            ASSERT_EQ(Ssl_ReadRecord(&record, peer.context), SslError_WouldBlock);
            peer.input.push_back(byte);
        }
        ASSERT_EQ(Ssl_ReadRecord(&record, peer.context), 0);
        EXPECT_EQ(ToHex(record.body.Bytes()), "010203");
    }
}

TEST(Record, GoesOnAfterCallbacksThatSucceedWithLessThanAsked) {
    ScriptedPeer peer;
    peer.Establish();
    // With two bytes a call, the five-byte header alone takes three calls, so reading and writing
    // both have to loop until they have moved everything.
    peer.maxMove = 2;
    peer.Say(HexData("010203"));
    EXPECT_EQ(peer.ReadData(3), Reading(0, "010203"));
    peer.WriteData("040506");
    EXPECT_EQ(peer.Heard(), HexData("040506"));

    // Once the input is used up the callback now reports success with no bytes. That counts as a
    // broken transport; asking again could go on forever.
    peer.afterInput = 0;
    EXPECT_EQ(peer.ReadData(1), Reading(SslError_Io, ""));
}

TEST(Record, JudgesTheHeaderAndTheEndOfTheTransport) {
    const std::string ownTrouble = HexFatalAlert(AlertDescription_CloseNotify);
    const struct {
        const char* name;
        uint32_t version;
        std::string input;
        // What the input callback returns when the row's bytes are used up. With SslError_Io it
        // also catches reading too far: "too long" announces 0x5dc1 = 24001 bytes and must be
        // refused from its header, since asking for the body would give SslError_Io instead.
        int afterInput;
        int result;
        // An unknown content type is refused without failing the connection at this level, whereas
        // an excessive length fails it and sends an alert at once.
        SslState state;
        // A clean end between records is answered with a close_notify warning. An end inside a
        // record, or a broken transport, gets close_notify at fatal level, and a peer that leaves
        // before any record in the mixed hello mode gets nothing.
        std::string answer;
    } cases[] = {
        {"longest", SslVersion_Ssl3, HexData(HexZeros(24000)), SslError_Io, 0, SslState_Idle, ""},
        {"too long", SslVersion_Ssl3, "1703005dc1", SslError_Io, SslError_Protocol, SslState_Failed,
         HexFatalAlert(AlertDescription_UnexpectedMessage)},
        {"type 19", SslVersion_Ssl3, "1303000000", SslError_Io, SslError_Protocol, SslState_Idle,
         ""},
        {"type 24", SslVersion_Ssl3, "1803000000", SslError_Io, SslError_Protocol, SslState_Idle,
         ""},
        {"SSL 2.0 form too late", SslVersion_Ssl3, "8003010203", SslError_Io, SslError_Protocol,
         SslState_Idle, ""},
        {"SSL 2.0 form in time", SslVersion_Undetermined, "8003010203", SslError_Io, 0,
         SslState_Idle, ""},
        {"closed between records", SslVersion_Ssl3, "", SslError_PeerClosed, SslError_Closed,
         SslState_Closed, HexAlert("0100")},
        {"closed before any record", SslVersion_Ssl3WithSsl2Hello, "", SslError_PeerClosed,
         SslError_PeerClosed, SslState_Failed, ""},
        {"closed in the header", SslVersion_Ssl3, "1703", SslError_PeerClosed, SslError_PeerClosed,
         SslState_Failed, ownTrouble},
        {"closed before the body", SslVersion_Ssl3, "1703000001", SslError_PeerClosed,
         SslError_PeerClosed, SslState_Failed, ownTrouble},
        {"broken", SslVersion_Ssl3, "", SslError_Io, SslError_Io, SslState_Failed, ownTrouble},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ScriptedPeer peer(test.version);
        peer.Say(test.input);
        peer.afterInput = test.afterInput;
        EXPECT_EQ(ReadRecord(peer), test.result);
        EXPECT_EQ(peer.context->state, test.state);
        EXPECT_EQ(peer.Heard(), test.answer);
    }
}

TEST(Record, RejectsABodyOfImpossibleShape) {
    // An empty body, 25 bytes that are no multiple of the 8-byte block, and 15 bytes that cannot
    // hold a 16-byte MD5 MAC. Lengths are public, so these get unexpected_message rather than the
    // answer to a wrong MAC.
    ProtectedLink(SslSuite_RsaDesSha).ExpectRejected(HexData(""), "020a");
    ProtectedLink(SslSuite_RsaDesSha).ExpectRejected(HexData(HexZeros(25)), "020a");
    ProtectedLink(SslSuite_RsaRc4Md5).ExpectRejected(HexData(HexZeros(15)), "020a");

    // Two blocks leave no room for the MAC and the pad count, whatever the last byte holds.
    for (const uint8_t last : {0, 255}) {
        ProtectedLink link(SslSuite_RsaDesSha);
        // Sixteen bytes, where SHA-1 and the count need at least 21. Encrypting them with the
        // server's real state makes the client decrypt exactly these values, so 0 and 255 do reach
        // it as the pad count.
        ByteVector body(2 * kCbcBlockLength, last);
        SslContext* server = link.server.context;
        ASSERT_EQ(CipherState_Encrypt(&server->writeState, body, server), 0);
        link.ExpectRejected(HexData(ToHex(body)), "020a");
    }
}

// A record of `content` with its MAC, or that MAC with a bit changed, and then `padding`, all
// protected by the sender's write state.
std::string ProtectByHand(const std::string& content, bool rightMac, const std::string& padding,
                          SslContext* sender) {
    // A reference, so the encryption and the increment below advance the sender's real state.
    CipherState& state = sender->writeState;
    const ByteVector data = FromHex(content);
    ByteVector body(data.size() + state.mac->digestSize);
    EXPECT_EQ(
        Ssl_ComputeRecordMac(ContentType_ApplicationData, data, ByteSpan(body).subspan(data.size()),
                             state.sequence, state.MacSecret(), state.mac),
        0);
    std::ranges::copy(data, body.begin());
    // The padding is not appended yet, so the last byte here belongs to the MAC.
    body.back() ^= rightMac ? 0 : 0x01;
    const ByteVector pad = FromHex(padding);
    body.insert(body.end(), pad.begin(), pad.end());
    EXPECT_EQ(CipherState_Encrypt(&state, body, sender), 0);
    // Counts the record by hand, so that one protected after it takes the next number.
    SequenceNumber_Increment(&state.sequence);
    return HexData(ToHex(body));
}

// SSL 3.0's MAC does not cover the pad bytes, so the count in the last of them is all that can be
// wrong about them. Either role, under every CBC suite, answers a count that cannot be right as it
// answers a wrong MAC, and after the same work: the MAC's hashes are made either way.
TEST(Record, AnswersAWrongPadCountAsAWrongMac) {
    const struct {
        const char* name;
        bool rightMac;
        const char* count;  // in the last byte, or null for the right count
        const char* pad;    // the byte of each pad byte before it
        std::string alert;  // empty when the record is taken
    } cases[] = {
        {"right, the pad bytes' value left open", true, nullptr, "aa", ""},
        {"right count, wrong MAC", false, nullptr, "00", "0214"},
        {"count 200", true, "c8", "00", "0214"},
        {"count of a whole block", true, "08", "00", "0214"},
        {"count of a block less one, more than the pad", true, "07", "00", "0214"},
    };
    const std::string content = "0102";
    for (const uint16_t suite : {SslSuite_RsaDes3Sha, SslSuite_RsaDesSha, SslSuite_RsaExportDesSha,
                                 SslSuite_RsaExportRc2Md5}) {
        for (const SslSide side : {SslSide_Client, SslSide_Server}) {
            // Stands in for the work done: had one refusal skipped the MAC's hashes, it would
            // allocate a different number of times and the set would hold two values.
            std::set<size_t> allocationsOfARefusal;
            for (const auto& row : cases) {
                SCOPED_TRACE(testing::Message()
                             << row.name << ", suite " << suite << ", read by side " << side);
                ScriptedPeer reader(SslVersion_Ssl3, side);
                ScriptedPeer sender(SslVersion_Ssl3,
                                    side == SslSide_Client ? SslSide_Server : SslSide_Client);
                reader.Establish(suite);
                sender.Establish(suite);

                // The pad bytes that fill the last block after the content, the MAC and the count.
                const size_t filled =
                    content.size() / 2 + sender.context->writeState.mac->digestSize;
                // With SHA-1, 2 + 20 = 22 bytes leave 6 in the last block, so one pad byte and the
                // count fill it. With MD5, 18 bytes leave 2, which takes five pad bytes. A count
                // of 7 then leaves 24 - 8 = 16 bytes: too few for a SHA-1 MAC, and for MD5 a MAC
                // with no content.
                const size_t padBytes = kCbcBlockLength - filled % kCbcBlockLength - 1;
                std::string padding;
                for (size_t i = 0; i < padBytes; ++i) padding += row.pad;
                padding += row.count ? row.count : HexNumber(padBytes, 1);
                reader.Say(ProtectByHand(content, row.rightMac, padding, sender.context));
                if (row.alert.empty()) {
                    EXPECT_EQ(reader.ReadData(2), Reading(0, content));
                    continue;
                }
                {
                    // The inner scope limits the count to the read and its check; passing on the
                    // alert afterwards must not add to it.
                    const HeapProbe heap;
                    EXPECT_EQ(reader.ReadData(2), Reading(SslError_Protocol, ""));
                    allocationsOfARefusal.insert(heap.allocations);
                }
                sender.Say(reader.Heard());
                SslRecord answer;
                ASSERT_EQ(Ssl_ReadRecord(&answer, sender.context), 0);
                EXPECT_EQ(answer.contentType, ContentType_Alert);
                EXPECT_EQ(ToHex(answer.body.Bytes()), row.alert);
            }
            EXPECT_EQ(allocationsOfARefusal.size(), 1u) << suite << " " << side;
        }
    }
}

TEST(Record, RejectsAChangedRetypedOrReplayedRecord) {
    // RC4 adds no padding, so the body is two content bytes and the 20 of the MAC. A flipped bit
    // in any of them decrypts to the same flipped bit and must fail the MAC.
    for (size_t position = kRecordHeaderSize; position < kRecordHeaderSize + 2 + 20; ++position) {
        ProtectedLink link(SslSuite_RsaRc4Sha);
        ByteVector record = FromHex(link.Protect("0100"));
        record.at(position) ^= 0x01;
        link.ExpectRejected(ToHex(record), "0214");
    }

    ProtectedLink retyped(SslSuite_RsaRc4Sha);
    // Replaces the type 17, application data, with 15, alert. The content 0100 would then read as
    // a valid close_notify, so only a MAC that covers the type can expose the change.
    retyped.ExpectRejected("15" + retyped.Protect("0100").substr(2), "0214");

    ProtectedLink replayed(SslSuite_RsaNullMd5);
    const std::string record = replayed.Protect("01");
    replayed.client.Say(record);
    EXPECT_EQ(replayed.client.ReadData(1), Reading(0, "01"));
    // Without a cipher the same bytes arrive unchanged both times, so it is the sequence number in
    // the MAC that tells the second delivery from the first.
    replayed.ExpectRejected(record, "0214");
}

TEST(Record, PadsEveryLengthToTheNextBlock) {
    ProtectedLink link(SslSuite_RsaDes3Sha);
    for (size_t length = 1; length <= 12; ++length) {
        const std::string record = link.Protect(HexZeros(length));
        // Content and MAC are rounded down to whole blocks and one more is added, since the count
        // always needs a byte. Three bytes make 23 and fill 24 with the count alone; four make 24
        // and need 32. Lengths 1 to 12 cross that edge twice.
        EXPECT_EQ(record.size() / 2, kRecordHeaderSize + (length + 20) / 8 * 8 + 8);
        link.client.Say(record);
        EXPECT_EQ(link.client.ReadData(length), Reading(0, HexZeros(length)));
    }
}

TEST(Record, CountsInSixtyFourBits) {
    ProtectedLink link(SslSuite_RsaNullMd5);
    const std::string first = link.Protect("01");
    // The high half comes first. The next record uses {0, UINT32_MAX} and the one after it {1, 0}.
    // If the carry were lost, that one would use {0, 0} again and equal the first, as neither the
    // content nor the null cipher differs.
    link.server.context->writeState.sequence = {0, UINT32_MAX};
    link.Protect("01");
    const std::string carried = link.Protect("01");
    EXPECT_NE(carried, first);

    // The client has seen none of the earlier records, so its count is set to the one the carried
    // record was made with.
    link.client.context->readState.sequence = {1, 0};
    link.client.Say(carried);
    EXPECT_EQ(link.client.ReadData(1), Reading(0, "01"));
}

TEST(Record, RefusesABodyTooLongForItsLengthField) {
    // The length field holds at most 65535, less the 20 bytes of the MAC. For a block cipher the
    // largest whole number of blocks is 65528, and the pad count takes one byte more: 65507 fits,
    // while 65508 would be padded to 65536.
    for (const auto& [suite, longest] :
         {std::pair{SslSuite_RsaRc4Sha, 65535 - 20}, {SslSuite_RsaDesSha, 65528 - 20 - 1}}) {
        ScriptedPeer peer;
        peer.Establish(suite);
        const auto write = [&](size_t length) {
            return Ssl_WriteRecord(ContentType_Handshake, SslVersion_Ssl3, ByteVector(length),
                                   peer.context);
        };
        EXPECT_EQ(write(longest + 1), SslError_BadArgument);
        // Cut to sixteen bits this length would look like 5, so it has to be checked before it is
        // narrowed.
        EXPECT_EQ(write(65536 + 5), SslError_BadArgument);
        EXPECT_EQ(peer.Heard(), "");
        EXPECT_EQ(write(longest), 0);
    }
}

TEST(Record, AWriteWithoutMemoryLeavesTheDirectionAsItWas) {
    const ByteVector data = {0x01};
    // Each round fails a later allocation on a fresh link, until the write needs fewer than that
    // and succeeds. This reaches every allocation without a number that must be kept up to date.
    for (size_t failing = 0;; ++failing) {
        ProtectedLink link(SslSuite_RsaDesSha);
        {
            const HeapProbe heap(failing);
            if (Ssl_WriteRecord(ContentType_ApplicationData, SslVersion_Ssl3, data,
                                link.server.context) == 0) {
                // Success must mean that no allocation failed, not that a failure was passed over.
                EXPECT_FALSE(heap.HasFailed());
                break;
            }
            // A failed write has to release all that it allocated.
            EXPECT_EQ(heap.liveBlocks, 0);
        }
        // The client has not seen the failed write. Had it moved the sequence number or the CBC
        // chain, this next record would not verify.
        link.client.Say(link.Protect("02"));
        EXPECT_EQ(link.client.ReadData(1), Reading(0, "02"));
    }
}

}  // namespace
