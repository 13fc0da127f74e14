// SSL 2.0 records and handshakes that go wrong.
#include "ssl/v2/v2.h"

#include <gtest/gtest.h>

#include "ssl/toolkit.h"
#include "ssl/v2/messages.h"
#include "tests/ssl/endpoint_pair.h"
#include "tests/ssl/scripted_peer.h"
#include "tests/support/certificates/certificates.h"

namespace {

// Frames a message with the two-byte header, whose top bit says that no padding follows and whose
// other 15 bits hold the length. The three bytes of "00 0001" become 8003 000001. A body above
// 0x7FFF bytes would not fit this form.
std::string V2Record(const std::string& body) {
    const ByteVector bytes = FromHex(body);
    return HexNumber(0x8000 + bytes.size(), 2) + ToHex(bytes);
}

// The lengths of the fields, and then the fields.
std::string Fields(const std::vector<std::string>& fields) {
    // Lengths count bytes, not hex digits, and all of them come before the first field.
    // Fields({"010080", "", kNonce}) gives 0003 0000 0010, then 010080, then the 16 bytes of the
    // nonce; an empty field leaves only its zero length.
    std::string lengths, contents;
    for (const std::string& field : fields) {
        lengths += HexNumber(FromHex(field).size(), 2);
        contents += field;
    }
    return lengths + contents;
}

// Sixteen bytes is the shortest challenge or connection ID that is accepted: the tables below
// expect 15 to be refused, and 33 as too long.
const std::string kNonce = HexZeros(16);
const std::string kNoCipherError = V2Record("00 0001");

TEST(V2Record, IsReadByItsHeader) {
    // A header without the top bit has a third byte for the padding, which counts towards the
    // length: 000502 announces 5 bytes of which the last 2 are dropped, leaving 040506. An empty
    // padded record is skipped, but padding beyond the length (3 of 2), the 0x40 bit and a length
    // of zero are protocol errors. A connection that ends between records reads as closed, while
    // one that ends inside a record keeps its own error.
    const struct {
        std::string input;
        int afterInput;
        ScriptedPeer::Reading expected;
    } cases[] = {
        {"8003 010203  000502 0405060000",
         SslError_WouldBlock,
         {SslError_WouldBlock, "010203040506"}},
        {"000202 0000  8001 07", SslError_WouldBlock, {SslError_WouldBlock, "07"}},
        {"000203 0000", SslError_WouldBlock, {SslError_Protocol, ""}},
        {"400200 0000", SslError_WouldBlock, {SslError_Protocol, ""}},
        {"8000 8001", SslError_WouldBlock, {SslError_Protocol, ""}},
        {"8001 07", SslError_PeerClosed, {SslError_Closed, "07"}},
        {"", SslError_Io, {SslError_Closed, ""}},
        {"80", SslError_PeerClosed, {SslError_PeerClosed, ""}},
        {"ffff 0102", SslError_Io, {SslError_Io, ""}},
    };
    for (const auto& row : cases) {
        ScriptedPeer peer(SslVersion_Ssl2);
        peer.Establish();
        peer.Say(row.input);
        peer.afterInput = row.afterInput;
        EXPECT_EQ(peer.ReadData(100), row.expected) << row.input;
        // Even a protocol error is answered with silence here.
        EXPECT_EQ(peer.Heard(), "");
    }
}

struct V2Pair : EndpointPair {
    explicit V2Pair(uint16_t suite = SslSuite_RsaRc4Md5) {
        SetVersion(SslVersion_Ssl2);
        client.Offer({suite});
    }
};

TEST(V2Record, IsRefusedWhenChangedCutOrReplayed) {
    // With either header form, byte 4 lies in the MAC. "pay 10" makes 22 bytes with its MAC, which
    // RC2 pads to 24, so the last byte is data under RC4 and padding under RC2. A length of 8 is a
    // whole RC2 block but too short for the 16-byte MAC. In the doubled record the first copy is
    // good, and the second fails because the sequence number has moved on.
    const EndpointPair::Tap attacks[] = {
        [](ByteVector& record) { record[4] ^= 1; },
        [](ByteVector& record) { record.back() ^= 1; },
        [](ByteVector& record) { --record[1]; },
        [](ByteVector& record) { record[1] = 8; },
        [](ByteVector& record) { record = FromHex(ToHex(record) + ToHex(record)); },
    };
    for (const uint16_t suite : {SslSuite_RsaRc4Md5, SslSuite_RsaExportRc2Md5}) {
        for (const auto& attack : attacks) {
            V2Pair pair(suite);
            ASSERT_EQ(pair.Handshake(), kBothSucceed);
            // Set only after the handshake, so that the change meets the data record and not the
            // messages before it.
            pair.toServer = attack;
            pair.client.Write("pay 10");
            // The reference points into the array, so the difference is the index of the change
            // that failed.
            EXPECT_EQ(pair.Read().second, SslError_Protocol) << &attack - attacks;
        }
    }
}

TEST(V2Record, IsNotWrittenWhenTooLongForItsHeader) {
    // Both limits leave 16 bytes for the MAC. The two-byte header counts up to 0x7FFF. The padded
    // form counts up to 0x3FFF, of which 0x3FF8 is the last multiple of 8; that leaves 16360 bytes
    // of data, and one more would be padded to 0x4000.
    const std::pair<uint16_t, size_t> longest[] = {{SslSuite_RsaRc4Md5, 0x7FFF - 16},
                                                   {SslSuite_RsaExportRc2Md5, 0x3FF8 - 16}};
    for (const auto& [suite, length] : longest) {
        V2Pair pair(suite);
        ASSERT_EQ(pair.Handshake(), kBothSucceed);
        SslContext* client = &pair.client.context;
        // The refused write comes first on purpose: if it had moved the cipher or the sequence
        // number on, the server could not read the record that follows.
        EXPECT_EQ(SslV2_WriteRecord(ByteVector(length + 1), client), SslError_BadArgument);
        EXPECT_EQ(SslV2_WriteRecord(ByteVector(length), client), 0);
        EXPECT_EQ(pair.Read(), kBothSucceed);
        EXPECT_EQ(pair.server.received.size(), length);
    }
}

// The message is hex without its record header. A row that gives nothing else expects a protocol
// error and no answer at all.
struct Refusal {
    std::string message;
    int result = SslError_Protocol;
    std::string answer;
};

void ExpectRefusal(Endpoint& endpoint, const Refusal& row) {
    SCOPED_TRACE(row.message);
    ASSERT_EQ(endpoint.Handshake(), SslError_WouldBlock);
    // The first call may have sent a hello of the endpoint's own. Dropping it leaves only the
    // reply to the message for the comparison below.
    endpoint.outgoing.clear();
    endpoint.incoming = FromHex(V2Record(row.message));
    EXPECT_EQ(endpoint.Handshake(), row.result);
    EXPECT_EQ(ToHex(endpoint.outgoing), row.answer);
}

TEST(V2Server, RefusesABadFirstMessage) {
    // A cipher takes 3 bytes, so a list of 4 is malformed, as is an empty list. A session ID of 15
    // bytes, a challenge outside 16 to 32 bytes and a byte left over are refused too. The last row
    // is well formed but has no cipher in common, so it alone gets an error message in reply.
    const Refusal cases[] = {
        {"01"},
        {"08 0000"},
        {"00 0001"},
        {"03" + kNonce},
        {"01 0002" + Fields({"", "", HexZeros(18)})},
        {"01 0002" + Fields({"01008000", "", kNonce})},
        {"01 0002" + Fields({"010080", HexZeros(15), kNonce})},
        {"01 0002" + Fields({"010080 020080", "", HexZeros(15)})},
        {"01 0002" + Fields({"010080", "", HexZeros(33)})},
        {"01 0002" + Fields({"010080", "", kNonce}) + "00"},
        {"01 0002" + Fields({"030080 050080 000005", "", kNonce}), SslError_Negotiation,
         kNoCipherError},
    };
    for (const Refusal& row : cases) {
        // A failed handshake stays failed, so each row needs a fresh pair.
        EndpointPair pair;
        ExpectRefusal(pair.server, row);
    }
}

TEST(V2Server, SettlesOnAProtocolWhateverNumberTheHelloHas) {
    // A cipher of three bytes that starts with 00 holds an SSL 3.0 suite in the other two. The
    // first row settles on 000009; the second falls back on 010080, which names an RC4 and MD5
    // suite in SSL 3.0 as well. The number 0064 is below 0300 and leads to SSL 2.0, where 000009
    // does not count.
    const struct {
        std::string version, specs;
        uint32_t agreed;
        uint16_t suite;
    } cases[] = {
        {"0301", "010080 000009", SslVersion_Ssl3, SslSuite_RsaDesSha},
        {"0300", "010080 00002f", SslVersion_Ssl3, SslSuite_RsaRc4Md5},
        {"0064", "020080 010080 000009", SslVersion_Ssl2, SslSuite_RsaRc4Md5},
    };
    for (const auto& row : cases) {
        EndpointPair pair;
        const std::string challenge = std::string(40, 'c');
        pair.server.incoming =
            FromHex(V2Record("01" + row.version + Fields({row.specs, "", challenge})));
        EXPECT_EQ(pair.server.Handshake(), SslError_WouldBlock);
        EXPECT_EQ(pair.server.context.version, row.agreed);
        EXPECT_EQ(pair.server.context.suiteId, row.suite);
        // The client random has 32 bytes and the challenge only 20 (40 hex digits), so the
        // challenge goes to the end, after 12 zero bytes.
        EXPECT_EQ(ToHex(pair.server.context.clientRandom), HexZeros(12) + challenge);
    }
}

TEST(V2Client, RefusesABadFirstMessage) {
    const std::string good = ToHex(TestCertificateBytes("server512.der"));
    const std::string foreign = ToHex(TestCertificateBytes("other_server.der"));
    const std::string signing = ToHex(TestCertificateBytes("signing_only.der"));
    // After the type come the hit flag, the certificate type and the version, then three lengths.
    // The first rows break that layout, the middle ones bring a certificate that the client does
    // not accept, and two offer nothing that it can use. The last row is no refusal: asked for a
    // certificate, the client says that it has none and waits for more.
    const Refusal cases[] = {
        {"05" + kNonce},
        {"04 00 01 0002 0000 0000 00"},
        {"04 00 01 0300" + Fields({good, "010080", kNonce})},
        {"04 00 01 0002" + Fields({good, "0100", kNonce})},
        {"04 00 01 0002" + Fields({good, "010080", HexZeros(15)})},
        {"04 00 01 0002" + Fields({good, "010080", HexZeros(33)})},
        {"04 00 01 0002" + Fields({good, "010080", kNonce}) + "00"},
        {"04 01 00 0002" + Fields({"", "", kNonce})},  // a hit on a session that was not offered
        {"04 00 01 0002" + Fields({foreign, "010080", kNonce}), SslError_NoRoot},
        {"04 00 01 0002" + Fields({signing, "010080", kNonce}), SslError_KeyUsage},
        {"04 00 02 0002" + Fields({good, "010080", kNonce}), SslError_Negotiation, kNoCipherError},
        {"04 00 01 0002" + Fields({good, "0700c0", kNonce}), SslError_Negotiation, kNoCipherError},
        {"07 01" + kNonce, SslError_WouldBlock, V2Record("00 0002")},
    };
    for (const Refusal& row : cases) {
        Endpoint client(SslSide_Client);
        ExpectRefusal(client, row);
    }
}

TEST(V2Client, RefusesAHitThatBringsACertificateOrCiphers) {
    for (const std::string& fields : {Fields({"30", "", kNonce}), Fields({"", "010080", kNonce})}) {
        SessionStore sessions;
        V2Pair first, second;
        // The shared cache makes the second client offer the first one's session. Without it the
        // hit itself would be refused, whatever the fields held.
        first.client.UseCache(sessions);
        second.client.UseCache(sessions);
        ASSERT_EQ(first.Handshake(), kBothSucceed);
        ExpectRefusal(second.client, {"04 01 00 0002" + fields});
    }
}

EndpointPair::Tap ReplaceMasterKey(const std::string& fields) {
    // The tap outlives the call, so it keeps its own copy of the fields. Its counter lets the
    // hello pass and replaces the second record, the client's master key.
    return [fields, sent = 0](ByteVector& record) mutable {
        if (++sent == 2) record = FromHex(V2Record("02 010080" + fields));
    };
}

TEST(V2MasterKey, IsRefusedAtOnceForAFaultThatAnyoneCanSee) {
    // In turn: a clear part longer than the 16-byte key, an encrypted part a byte short of the
    // 64-byte modulus, an argument for RC4, which takes none, and a byte left over. None of these
    // needs the private key to be noticed, so the server can stop at once.
    for (const std::string& fields :
         {Fields({HexZeros(17), HexZeros(64), ""}), Fields({"", HexZeros(63), ""}),
          Fields({"", HexZeros(64), HexZeros(8)}), Fields({"", HexZeros(64), ""}) + "00"}) {
        V2Pair pair;
        pair.toServer = ReplaceMasterKey(fields);
        EXPECT_EQ(pair.Handshake(), PairResults(SslError_WouldBlock, SslError_Protocol)) << fields;
    }
}

// A strong cipher's key is all secret; what a client sent in the clear, anyone would know.
TEST(V2MasterKey, HasNoClearPartUnlessTheCipherIsExport) {
    for (const size_t clearSize : {16, 1}) {
        SCOPED_TRACE(clearSize);
        V2Pair pair;
        pair.toServer = [&, sent = 0](ByteVector& record) mutable {
            if (++sent != 2) return;
            const ByteView key = SslV2_MasterKey(&pair.client.context);
            const std::string secret = ToHex(key.subspan(clearSize));
            // Sizes are in hex digits: the 64-byte block has 128, and the leading 0002 and the 00
            // before the secret take 6. With one clear byte the secret has 30 digits, which leaves
            // 92 for the padding.
            const std::string padding(128 - 6 - secret.size(), '7');
            ScopedBuffer encrypted;
            Ssl_RunRsa(RsaOperation_RawEncrypt, pair.server.context.privateKey,
                       FromHex("0002" + padding + "00" + secret), &encrypted, &pair.server.context);
            // The parts add up to the key that the client really uses and the block is well
            // formed, so nothing but the clear part can cause the refusal.
            record = FromHex(V2Record(
                "02 010080" + Fields({ToHex(key.first(clearSize)), ToHex(encrypted.Bytes()), ""})));
        };
        EXPECT_EQ(pair.Handshake(), PairResults(SslError_WouldBlock, SslError_Protocol));
    }
}

// Each block ends with the client's own key, so only the fault keeps the handshake from working.
TEST(V2MasterKey, ABadBlockFailsOnlyAtTheFinishedMessages) {
    // The good block is 0002, padding without zeros, 00 and the key. The others have a wrong
    // second byte, a wrong first byte, no 00 before the key, a 00 one byte early so that 17 bytes
    // follow it, and a 00 after a single byte of padding where at least eight are due.
    const struct {
        std::string start, beforeKey;
        bool works;
    } cases[] = {
        {"0002", "00", true}, {"0001", "00", false},   {"0102", "00", false},
        {"0002", "", false},  {"0002", "0011", false}, {"00027700", "00", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.start + "..." + row.beforeKey);
        V2Pair pair;
        pair.toServer = [&, sent = 0](ByteVector& record) mutable {
            if (++sent != 2) return;
            const std::string end = row.beforeKey + ToHex(SslV2_MasterKey(&pair.client.context));
            const std::string padding(128 - row.start.size() - end.size(), '7');
            ScopedBuffer encrypted;
            Ssl_RunRsa(RsaOperation_RawEncrypt, pair.server.context.privateKey,
                       FromHex(row.start + padding + end), &encrypted, &pair.server.context);
            // RC4 has no key argument, so the encrypted key ends the record. Writing over the last
            // 64 bytes leaves the header, the cipher and the lengths as the client sent them.
            std::ranges::copy_backward(encrypted.Bytes(), record.end());
        };
        const int result = row.works ? 0 : SslError_Protocol;
        EXPECT_EQ(pair.Handshake(), PairResults(result, result));
        // The count is the same for the good block and the bad ones, so it does not tell them
        // apart.
        EXPECT_EQ(pair.server.context.writeState.sequence.low, 3u);  // it answered as usual
    }
}

TEST(V2MasterKey, ShowsAServerThatTheHelloWasRolledBack) {
    EndpointPair pair;
    SslContext* server = &pair.server.context;
    ScopedBuffer block;
    pair.toServer = [&, sent = 0](ByteVector& record) mutable {
        // Bytes 3 and 4 follow the two-byte header and the message type: they are the version in
        // the hello. The server now believes that the client knows no better than SSL 2.0.
        if (++sent == 1) Bytes_PutBigEndian(&record[3], SslVersion_Ssl2, 2);
        if (sent != 2) return;
        // Only looks into the block; the record goes on unchanged.
        Ssl_RunRsa(RsaOperation_RawDecrypt, server->privateKey, ByteView(record).last(64), &block,
                   server);
    };
    EXPECT_EQ(pair.Handshake(), PairResults(SslError_Protocol, SslError_Protocol));
    // A client that can speak SSL 3.0 ends its padding with eight bytes of 03 before the 00 and
    // the key. A server that can speak it too takes them as proof that the hello was changed.
    EXPECT_TRUE(
        ToHex(block.Bytes())
            .ends_with("030303030303030300" + ToHex(SslV2_MasterKey(&pair.client.context))));
    EXPECT_EQ(pair.server.context.writeState.sequence.low, 3u);  // it answered as usual
    // The failure is final: a further call does not start over.
    EXPECT_EQ(pair.server.Handshake(), SslError_Failed);
}

TEST(V2Finished, MustCarryExactlyTheNonce) {
    V2Pair pair;
    ASSERT_EQ(pair.Handshake(), kBothSucceed);
    SslContext* context = &pair.client.context;
    const std::pair<HandshakeProcessor, ByteView> checks[] = {
        {SslV2_ProcessServerVerify, SslV2_Challenge(context)},
        {SslV2_ProcessClientFinished, SslV2_ConnectionId(context)}};
    for (const auto& [process, nonce] : checks) {
        ByteVector body = ToVector(nonce);
        // The extra byte keeps the 17-byte call inside the buffer.
        body.push_back(0);
        EXPECT_EQ(process(15, body.data(), context), SslError_Protocol);
        EXPECT_EQ(process(16, body.data(), context), 0);
        EXPECT_EQ(process(17, body.data(), context), SslError_Protocol);
        // The last byte of the nonce is changed, which a comparison that stopped early would miss.
        body[15] ^= 1;
        EXPECT_EQ(process(16, body.data(), context), SslError_Protocol);
    }
    // This message brings a session ID, not a nonce, so only its length can be at fault here.
    EXPECT_EQ(SslV2_ProcessServerFinished(33, ByteVector(33).data(), context), SslError_Protocol);
}

}  // namespace
