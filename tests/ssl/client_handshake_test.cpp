// A client's handshake against a scripted server, up to the point where the server needs its key.
#include "base/byte_reader.h"
#include "tests/ssl/scripted_peer.h"
#include "tests/support/certificates/certificates.h"
#include "tests/support/heap_probe.h"

namespace {

std::string Handshake(const std::string& messages) {
    // Several messages may be concatenated in `messages`; they then share one record, and the
    // client has to split them apart itself.
    return HexRecord(ContentType_Handshake, messages);
}

// `rest` is the session id, the suite and the compression method.
std::string ServerHello(const std::string& rest = "00 0005 00", const char* version = "0300") {
    // The body is the version, a random value of zeros, then `rest`. The default `rest` is an
    // empty session id, suite 0005 and compression method 00. Tests put broken tails into `rest`
    // to reach the checks behind the random value.
    return HexMessage(HandshakeType_ServerHello, version + HexZeros(kHelloRandomSize) + rest);
}

// Each certificate gets a 3-byte length, and the list gets another around all of them. Names go in
// chain order, the server's own first and the root last. An empty list of names gives a
// well-formed message with a total of 0, which is refused for its chain and not for its syntax.
std::string Certificate(std::initializer_list<std::string> names = {"server", "root"}) {
    std::string list;
    for (const std::string& name : names) {
        list += HexVector(3, ToHex(TestCertificateBytes(name + ".der")));
    }
    return HexMessage(HandshakeType_Certificate, HexVector(3, list));
}

// The default body asks for one certificate type, 01, and gives an empty list of authority names
// (0000).
std::string CertificateRequest(const std::string& body = "01 01 0000") {
    return HexMessage(HandshakeType_CertificateRequest, body);
}

const std::string kHelloRequest = HexMessage(HandshakeType_HelloRequest, "");
const std::string kServerHelloDone = HexMessage(HandshakeType_ServerHelloDone, "");
const std::string kChangeCipherSpec = HexRecord(ContentType_ChangeCipherSpec, "01");

// A client that has sent its hello.
struct Client : ScriptedPeer {
    // The hello must be taken out with Heard() here, so that the next Heard() in a test returns
    // just what the client sent in answer to the server. The three suites offered are the ones
    // that the tests let the server pick: 0005, the export suite 0003 and the anonymous 0018.
    explicit Client(uint32_t version = SslVersion_Ssl3WithSsl2Hello) : ScriptedPeer(version) {
        Offer({SslSuite_RsaRc4Sha, SslSuite_RsaExportRc4Md5, SslSuite_DhAnonRc4Md5});
        EXPECT_EQ(Ssl_Handshake(context), SslError_WouldBlock);
        Heard();
    }

    // Queues the records and runs the handshake as far as they allow. WouldBlock therefore means
    // that all of the input was accepted and the client waits for more. An empty string adds no
    // input and just processes what earlier Say() calls queued.
    int Hear(const std::string& records) {
        Say(records);
        return Ssl_Handshake(context);
    }

    // ASSERT_EQ returns from the enclosing function, so this has to be a void method. A failure
    // here leaves the method but does not stop the test that called it.
    void AddCertificate() {
        const ByteVector der = TestCertificateBytes("client.der");
        ASSERT_EQ(SslContext_AddLocalCertificate(context, der.size(), der.data(), true, false), 0);
    }

    // The content type and the first byte of each record sent, up to the ChangeCipherSpec.
    std::string Flight() {
        const ByteVector bytes = FromHex(Heard());
        std::string outline;
        // What follows the ChangeCipherSpec is encrypted, so its first byte would tell nothing
        // about the message. The loop stops there and leaves the Finished out of the outline.
        for (ByteReader records(bytes); !records.AtEnd() && !outline.ends_with("1401 ");) {
            outline += ToHex(records.Bytes(1));
            records.U16();
            outline += ToHex(records.Vector16().first(1)) + " ";
        }
        return outline;
    }
};

TEST(ClientHandshake, OpensWithTheHelloOfItsVersion) {
    // The peer's random source is expected to yield 0xAB for each byte, which makes the hellos
    // predictable apart from the clock.
    const auto random = [](size_t count) { return ToHex(ByteVector(count, 0xAB)); };

    ScriptedPeer compatible(SslVersion_Ssl3WithSsl2Hello);
    compatible.Offer({SslSuite_RsaRc4Sha});
    EXPECT_EQ(Ssl_Handshake(compatible.context), SslError_WouldBlock);
    // The hello in SSL 2.0 form. The header 801c announces 28 bytes: 1 for the type, 2 for the
    // version, 3 times 2 for the lengths, 3 for the single suite and 16 for the challenge. The
    // challenge holds random bytes alone, with no time in it.
    EXPECT_EQ(compatible.Heard(), "801c010300000300000010000005" + random(16));

    ScriptedPeer plain(SslVersion_Ssl3Only);
    plain.Offer({SslSuite_RsaRc4Sha, SslSuite_RsaDes3Sha});
    // The first four bytes of the client's random value are the current time, which the test can't
    // fix. It reads the clock before and after to bound the value, then puts the value actually
    // used into the expected hello.
    const int64_t before = Clock_Now();
    EXPECT_EQ(Ssl_Handshake(plain.context), SslError_WouldBlock);
    const uint32_t time = Bytes_GetBigEndian(plain.context->clientRandom.data(), 4);
    EXPECT_TRUE(before <= time && time <= Clock_Now());
    // The 4 bytes of time and 28 random ones make up the 32-byte random value. An empty session id
    // follows, then 4 bytes of suites in the order they were offered, and one compression method,
    // 00.
    EXPECT_EQ(plain.Heard(), Handshake(HexMessage(HandshakeType_ClientHello,
                                                  "0300" + HexNumber(time, 4) + random(28) +
                                                      "00 0004 0005000a 0100")));
}

TEST(ClientHandshake, AnswersTheSameHoweverTheMessagesAreCutIntoRecords) {
    const std::string messages =
        ServerHello("20" + HexZeros(32) + "0005 00") + Certificate() + kServerHelloDone;
    Client whole;
    EXPECT_EQ(whole.Hear(Handshake(messages)), SslError_WouldBlock);
    EXPECT_EQ(whole.context->state, SslState_AwaitChangeCipherSpec);
    // The server's hello gave a 32-byte session id, yet the context must show none while the
    // handshake still waits for the ChangeCipherSpec. The pre-master secret has served its purpose
    // by now and must not stay in memory.
    EXPECT_TRUE(whole.context->sessionId.Bytes().empty());
    EXPECT_TRUE(whole.context->preMasterSecret.Bytes().empty());
    const std::string answer = whole.Heard();

    // The ServerHello takes 74 bytes: 4 of header, 2 of version, 32 random, 33 for the session id
    // with its length, and 3 for suite and compression. So 73 cuts it one byte before its end, and
    // 77 cuts the 4-byte header of the Certificate after its third byte. Sizes 1 and 3 also split
    // the first header.
    for (const size_t size : {1, 3, 73, 77, 1000}) {
        Client client;
        // The string holds two hex digits to a byte, so both the step and the length are 2 * size.
        // An empty handshake record after each piece checks that such a record neither ends a
        // message nor counts as an error.
        for (size_t start = 0; start < messages.size(); start += 2 * size) {
            client.Say(Handshake(messages.substr(start, 2 * size)) + Handshake(""));
        }
        EXPECT_EQ(client.Hear(""), SslError_WouldBlock);
        // The answers can be compared byte for byte because the compatible hello carries no time
        // and the random bytes are fixed. Otherwise the keys, and with them the encrypted
        // Finished, would differ between two clients.
        EXPECT_EQ(client.Heard(), answer) << size;
    }
}

TEST(ClientHandshake, PutsALongMessageTogetherInLinearTime) {
    constexpr size_t kPieces = 1000;
    constexpr size_t kPieceSize = 100;
    const std::string piece = Handshake(HexZeros(kPieceSize));
    Client client;
    // This header announces a message of 16,777,215 bytes. The 100,000 that follow can't complete
    // it, so each piece just adds to the buffer and the client keeps returning WouldBlock.
    client.Hear(Handshake("02 ffffff"));

    // Bytes are copied only into a new block, and the old one is then released.
    size_t released = 0;
    // Made after `released`, which its callback refers to, so the probe is destroyed first.
    HeapProbe heap;
    heap.onRelease = [&](ByteView block) { released += block.size(); };
    for (size_t i = 0; i < kPieces; ++i) ASSERT_EQ(client.Hear(piece), SslError_WouldBlock);
    // Reallocating for each piece would release about 100 * (1 + 2 + ... + 999), some 50 million
    // bytes. Growth by a constant factor stays within the 500,000 allowed here. The limit on the
    // peak also keeps the buffer from growing to the announced size while the pieces arrive.
    EXPECT_LT(released, 5 * kPieces * kPieceSize);
    EXPECT_LT(static_cast<size_t>(heap.peakBytes), 5 * kPieces * kPieceSize);
}

struct Refusal {
    const char* name;
    // Complete records, not bare messages, so that a case can also hold a ChangeCipherSpec.
    std::string records;
    int result;
    AlertDescription alert;
};

// Each case gets a new client, because a refusal ends the connection. The alert is compared with
// everything sent since the hello, so a client that answered part of the flight before refusing
// would fail too. The specific error is reported once; later calls return SslError_Failed.
void ExpectRefused(const Refusal& refusal) {
    SCOPED_TRACE(refusal.name);
    Client client;
    EXPECT_EQ(client.Hear(refusal.records), refusal.result);
    EXPECT_EQ(client.Heard(), HexFatalAlert(refusal.alert));
    EXPECT_EQ(Ssl_Handshake(client.context), SslError_Failed);
}

TEST(ClientHandshake, RefusesWhatComesOutOfTurn) {
    // After these two messages the client may get a CertificateRequest or the ServerHelloDone.
    // Most of the cases below send something else at this point.
    const std::string opening = ServerHello() + Certificate();
    // Suite 0018 is anonymous: the server has no certificate, and its key exchange parameters must
    // come instead.
    const std::string anonymous = ServerHello("00 0018 00");
    const std::pair<const char*, std::string> cases[] = {
        {"unknown type", Handshake(HexMessage(3, ""))},
        {"a client's message", Handshake(HexMessage(HandshakeType_ClientHello, ""))},
        {"no hello", Handshake(Certificate())},
        {"two hellos", Handshake(ServerHello() + ServerHello())},
        {"no certificate", Handshake(ServerHello() + kServerHelloDone)},
        {"two certificates", Handshake(opening + Certificate())},
        {"temporary key in a strong suite",
         Handshake(opening + HexMessage(HandshakeType_ServerKeyExchange, ""))},
        {"two requests", Handshake(opening + CertificateRequest() + CertificateRequest())},
        {"anonymous with a certificate", Handshake(anonymous + Certificate())},
        {"anonymous without parameters", Handshake(anonymous + kServerHelloDone)},
        {"early Finished", Handshake(opening + HexMessage(HandshakeType_Finished, HexZeros(36)))},
        {"ChangeCipherSpec after the hello", Handshake(ServerHello()) + kChangeCipherSpec},
        {"ChangeCipherSpec before the keys", Handshake(opening) + kChangeCipherSpec},
    };
    for (const auto& [name, records] : cases) {
        ExpectRefused({name, records, SslError_Protocol, AlertDescription_UnexpectedMessage});
    }
    // Stands apart from the table because its alert differs: SSL 3.0 prescribes handshake_failure
    // when an anonymous server asks for the client's identity. The result is still
    // SslError_Protocol.
    ExpectRefused({"anonymous with a request", Handshake(anonymous + CertificateRequest()),
                   SslError_Protocol, AlertDescription_HandshakeFailure});
}

TEST(ClientHandshake, RefusesMalformedMessages) {
    const std::string opening = ServerHello() + Certificate();
    // Takes the body as it is, so that the lengths inside can contradict each other while the
    // message around them stays well formed.
    const auto certificate = [](const char* body) {
        return ServerHello() + HexMessage(HandshakeType_Certificate, body);
    };
    // The inner lengths are wrong by small amounts. Session id length 21 is 33, one over the
    // maximum, although the bytes are there. In "000004 000002 30" the total is right, but the
    // certificate claims 2 bytes where 1 is left. In "01 01 0004 0001 30 00" the first name uses 3
    // of the 4 bytes, and the last one is too short for another 2-byte length.
    const std::pair<const char*, std::string> cases[] = {
        {"HelloRequest with a body", HexMessage(HandshakeType_HelloRequest, "00")},
        {"short hello", ServerHello("00 0005")},
        {"long session id", ServerHello("21" + HexZeros(33) + "0005 00")},
        {"session id past the end", ServerHello("20 0005 00")},
        {"bytes after the hello", ServerHello("00 0005 00 00")},
        {"no total", certificate("0000")},
        {"wrong total", certificate("000000 00")},
        {"cut length", certificate("000002 0000")},
        {"certificate past the total", certificate("000004 000002 30")},
        {"empty request", opening + CertificateRequest("")},
        {"no types", opening + CertificateRequest("00 0000")},
        {"types past the end", opening + CertificateRequest("05 01 0000")},
        {"bytes after the names", opening + CertificateRequest("01 01 0000 00")},
        {"cut name length", opening + CertificateRequest("01 01 0004 0001 30 00")},
        {"name past the end", opening + CertificateRequest("01 01 0003 0002 30")},
        {"ServerHelloDone with a body", opening + HexMessage(HandshakeType_ServerHelloDone, "00")},
    };
    for (const auto& [name, messages] : cases) {
        ExpectRefused(
            {name, Handshake(messages), SslError_Protocol, AlertDescription_IllegalParameter});
    }
}

TEST(ClientHandshake, RefusesWhatItCannotAgreeTo) {
    const auto chain = [](std::initializer_list<std::string> names) {
        return Handshake(ServerHello() + Certificate(names) + kServerHelloDone);
    };
    // The client reports these refusals in a fatal alert that carries the CloseNotify description.
    // The cause is thus visible in the result of the local call and not to the server.
    constexpr AlertDescription kUnspecific = AlertDescription_CloseNotify;
    // The last two flights end with the Certificate, so the refusal must come from that message,
    // without waiting for a ServerHelloDone. In the very last one the lengths of the list are
    // right (5 = 3 + 2), but the 2-byte certificate opens a structure of 5 bytes with nothing in
    // it. The error therefore comes from reading the certificate and not from the message's own
    // syntax.
    const Refusal cases[] = {
        {"suite not offered", Handshake(ServerHello("00 0004 00")), SslError_Negotiation,
         AlertDescription_HandshakeFailure},
        {"null suite", Handshake(ServerHello("00 0000 00")), SslError_Negotiation,
         AlertDescription_HandshakeFailure},
        {"version", Handshake(ServerHello("00 0005 00", "0301")), SslError_Unsupported,
         kUnspecific},
        {"compression", Handshake(ServerHello("00 0005 01")), SslError_Unsupported, kUnspecific},
        {"empty chain", chain({}), SslError_BadChain, kUnspecific},
        {"no root", chain({"server"}), SslError_NoRoot, kUnspecific},
        {"forged", chain({"impostor_server", "root"}), CertError_BadSignature, kUnspecific},
        {"key not for encryption", chain({"signing_only", "root"}), SslError_KeyUsage, kUnspecific},
        {"long export key not for signing",
         Handshake(ServerHello("00 0003 00") + Certificate({"enciphering_only", "root"})),
         SslError_KeyUsage, kUnspecific},
        {"no certificate at all",
         Handshake(ServerHello() + HexMessage(HandshakeType_Certificate, "000005 000002 3005")),
         CertError_Truncated, kUnspecific},
    };
    for (const Refusal& refusal : cases) ExpectRefused(refusal);
}

// With an export suite the server's long key signs, and with the other it is encrypted to, which
// the critical keyUsage of critical_signing forbids. critical_signing_version_N is that certificate
// with another version, signed anew.
TEST(ClientHandshake, TakesACertificateOnlyInTheFormOfItsVersion) {
    constexpr AlertDescription kUnspecific = AlertDescription_CloseNotify;
    // The first result is for suite 0005, where the key is encrypted to; the second is for export
    // suite 0003, where it signs.
    const std::tuple<const char*, int, int> cases[] = {
        {"server", SslError_WouldBlock, SslError_WouldBlock},
        {"server_and_a_byte", CertError_Syntax, CertError_Syntax},
        {"critical_signing", SslError_KeyUsage, SslError_WouldBlock},
        {"critical_signing_version_0", CertError_Syntax, CertError_Syntax},  // v1 with an extension
        {"critical_signing_version_1", CertError_Syntax, CertError_Syntax},
        {"critical_signing_version_3", CertError_Unsupported, CertError_Unsupported},
        {"critical_signing_version_5", CertError_Unsupported, CertError_Unsupported},
    };
    for (const auto& [server, encrypting, signing] : cases) {
        for (const auto& [suite, result] : {std::pair{"0005", encrypting}, {"0003", signing}}) {
            const std::string records = Handshake(ServerHello(std::string("00 ") + suite + " 00") +
                                                  Certificate({server, "root"}));
            // An accepted certificate leaves the client waiting for the rest of the flight, with
            // no alert sent, so ExpectRefused can't be used for it.
            if (result == SslError_WouldBlock) {
                EXPECT_EQ(Client().Hear(records), result) << server << " " << suite;
            } else {
                ExpectRefused({server, records, result, kUnspecific});
            }
        }
    }
}

TEST(ClientHandshake, TakesOnlyAGoodChangeCipherSpecAfterItsFlight) {
    for (const std::string& record :
         {HexRecord(ContentType_ChangeCipherSpec, "02"),
          HexRecord(ContentType_ChangeCipherSpec, ""),
          HexRecord(ContentType_ChangeCipherSpec, "0101"),
          Handshake(HexMessage(HandshakeType_Finished, HexZeros(36)))}) {
        Client client;
        // Say() only queues the flight. Hear() then takes the client through its whole answer and
        // on to the bad record in a single call. The alert isn't compared, since by then the
        // client has switched to its new keys.
        client.Say(Handshake(ServerHello() + Certificate() + kServerHelloDone));
        EXPECT_EQ(client.Hear(record), SslError_Protocol);
        EXPECT_EQ(client.context->state, SslState_Failed);
    }
}

// The start of the Finished came in the clear; its end may not come under the new keys.
TEST(ClientHandshake, RefusesAChangeCipherSpecInsideAMessage) {
    Client client;
    client.Hear(Handshake(ServerHello() + Certificate() + kServerHelloDone));
    // Discards the client's own flight, so that the check below sees the alert alone.
    client.Heard();
    // The header promises 0x24 = 36 bytes of Finished and one arrives, so 35 are outstanding when
    // the ChangeCipherSpec comes. Its own contents are good; its place is what must be refused.
    EXPECT_EQ(client.Hear(Handshake("14 000024 00") + kChangeCipherSpec), SslError_Protocol);
    EXPECT_EQ(client.context->state, SslState_Failed);
    // The length 0x16 is 22: the 2 bytes of the alert and a 20-byte SHA MAC. The stream cipher
    // adds no padding.
    EXPECT_TRUE(client.Heard().starts_with("1503000016"));  // an alert, under the new keys
}

TEST(ClientHandshake, AnEmptyFinishedProvesNothing) {
    Client client;
    // Setting the state by hand skips the key exchange, so the Finished can be sent in the clear.
    // A check that compared only as many bytes as it received would accept an empty one, hence the
    // length itself must be verified.
    client.context->state = SslState_AwaitFinished;
    EXPECT_EQ(client.Hear(Handshake(HexMessage(HandshakeType_Finished, ""))), SslError_Protocol);
    EXPECT_EQ(client.Heard(), HexFatalAlert(AlertDescription_IllegalParameter));
}

TEST(ClientHandshake, SendsNoAlertBeforeTheVersionIsSettled) {
    // Client's default version is left out on purpose: with it the same hello is answered by a
    // fatal alert, as the "version" case above expects. Here neither the refusal nor the later
    // Ssl_Close may send anything.
    for (const uint32_t version : {SslVersion_Undetermined, SslVersion_Ssl3Only}) {
        Client client(version);
        EXPECT_EQ(client.Hear(Handshake(ServerHello("00 0005 00", "0301"))), SslError_Unsupported);
        EXPECT_EQ(Ssl_Close(client.context), 0);
        EXPECT_EQ(client.Heard(), "");
    }
}

TEST(ClientHandshake, DeliversNoDataBeforeItIsDone) {
    Client client;
    client.Say(HexData("01"));
    // Reading runs the unfinished handshake first, and that is where the data record is refused.
    // None of its contents may reach the caller.
    EXPECT_EQ(client.ReadData(1), Client::Reading(SslError_Protocol, ""));
    EXPECT_EQ(client.context->state, SslState_Failed);
    EXPECT_EQ(client.Heard(), HexFatalAlert(AlertDescription_UnexpectedMessage));
}

// An SSL 3.0 client without a suitable certificate says so in a warning alert (1501) and goes on
// with its key exchange; it sends no Certificate message. The second client does have a
// certificate, but the request names only type 02, which it doesn't meet.
TEST(ClientHandshake, DeclinesARequestThatItCannotMeet) {
    const std::string opening = ServerHello() + Certificate();
    Client withoutCertificate;
    withoutCertificate.Hear(Handshake(opening + CertificateRequest() + kServerHelloDone));
    EXPECT_EQ(withoutCertificate.Flight(), "1501 1610 1401 ");

    Client wrongType;
    wrongType.AddCertificate();
    wrongType.Hear(Handshake(opening + CertificateRequest("01 02 0000") + kServerHelloDone));
    EXPECT_EQ(wrongType.Flight(), "1501 1610 1401 ");
}

TEST(ClientHandshake, AnExportServerMayLeaveOutTheTemporaryKey) {
    Client client;
    // The client encrypts to the key in this certificate directly, so it can answer without a
    // ServerKeyExchange.
    client.Hear(Handshake(ServerHello("00 0003 00") + Certificate({"server512", "root"}) +
                          kServerHelloDone));
    EXPECT_EQ(client.Flight(), "1610 1401 ");
}

TEST(ClientHandshake, AHelloRequestMakesItForgetTheLastServersRequest) {
    Client client;
    client.AddCertificate();
    // The flight stops short of the ServerHelloDone, so the request is stored but not yet
    // answered. Its names take 6 bytes, 2 of length and 1 of text each.
    client.Hear(Handshake(ServerHello() + Certificate() +
                          CertificateRequest("02 0201 0006 0001aa 0001bb")));
    ASSERT_NE(client.context->caNames, nullptr);
    // New names are put at the head of the list, so they stand in the reverse of the order in
    // which they were sent.
    EXPECT_EQ(ToHex(client.context->caNames->name.Bytes()), "bb");
    EXPECT_EQ(ToHex(client.context->caNames->next->name.Bytes()), "aa");

    // As if that handshake had ended. Ssl_Handshake is done now, so the rest comes by reading.
    client.Establish();
    client.Say(Handshake(kHelloRequest));
    client.ReadData(1);
    // The new hello is a handshake record (16), not the SSL 2.0 form with which this client
    // opened. The old names must be gone as soon as it is sent.
    EXPECT_EQ(client.Flight(), "1601 ");
    EXPECT_EQ(client.context->caNames, nullptr);

    client.Say(Handshake(ServerHello() + Certificate() + CertificateRequest("01 02 0000") +
                         kServerHelloDone));
    client.ReadData(1);
    // The leading 1501 shows that the new request was judged by its single type 02. The types of
    // the first request, 02 and 01, must not linger.
    EXPECT_EQ(client.Flight(), "1501 1610 1401 ");
}

// RFC 6101, 5.6.1.1. Starting again would leave the two sides in different handshakes.
TEST(ClientHandshake, IgnoresAHelloRequestWhileItNegotiates) {
    const std::string messages[] = {ServerHello(), Certificate(), kServerHelloDone};
    for (size_t at = 0; at < std::size(messages); ++at) {
        std::string flight;
        for (size_t i = 0; i < std::size(messages); ++i) {
            // Puts the HelloRequest before message `at`, so that it arrives in each of the three
            // waiting states in turn. A client that started again would show a 1601 in its flight.
            flight += (i == at ? kHelloRequest : "") + messages[i];
        }
        Client client;
        client.Hear(Handshake(flight));
        EXPECT_EQ(client.Flight(), "1610 1401 ") << at;
    }
}

TEST(ClientHandshake, AnEarlierCertificateDoesNotVouchForAnAnonymousServer) {
    Client client;
    // Leaves a verified server certificate in the context. The second handshake is anonymous, so
    // its CertificateRequest must be refused; judging by the certificate that is left over would
    // let it through.
    client.Hear(Handshake(ServerHello() + Certificate()));
    client.Establish();
    client.Say(Handshake(kHelloRequest + ServerHello("00 0018 00") + CertificateRequest()));
    EXPECT_EQ(client.ReadData(1).first, SslError_Protocol);
}

TEST(ClientHandshake, PassesOnWhatItsCallbacksReport) {
    const std::string flight = Handshake(ServerHello() + Certificate() + kServerHelloDone);
    Client starved;
    // Installed after the constructor has sent the hello, so the first failure comes while the
    // client answers the server. The callback's own code, 77, must reach the caller unchanged.
    SslContext_SetRandomCallback(starved.context, [](uint32_t, uint8_t*, void*) { return 77; });
    EXPECT_EQ(starved.Hear(flight), 77);
    EXPECT_EQ(starved.Heard(), HexFatalAlert(AlertDescription_CloseNotify));

    Client cancelled;
    // A nonzero return from the progress callback stops the handshake for good, and the caller
    // sees SslError_Toolkit.
    cancelled.context->progressCallback = [](void*) { return 1; };
    EXPECT_EQ(cancelled.Hear(flight), SslError_Toolkit);
    EXPECT_EQ(cancelled.context->state, SslState_Failed);
}

}  // namespace
