// What the SSL 3.0 server makes of a client's messages.
#include <gtest/gtest.h>

#include "ssl/toolkit.h"
#include "tests/ssl/tampering.h"
#include "tests/support/certificates/certificates.h"

namespace {

// The server's result after these records, and what it sent in answer.
std::pair<int, std::string> Answer(Endpoint& server, const std::string& records) {
    // Assigning replaces any input left over, and the answer is moved out, so a second call
    // returns just what the server sent since the first.
    server.incoming = FromHex(records);
    const int result = server.Handshake();
    return {result, ToHex(std::exchange(server.outgoing, {}))};
}

std::string ClientHello(const std::string& version, const std::string& afterRandom) {
    // afterRandom starts at the session id's length byte and spells out the rest, lengths
    // included, so a test can get them wrong. The client random is fixed.
    return HexMessageRecord(HandshakeType_ClientHello, version + HexZeros(32) + afterRandom);
}

TEST(ClientHello, IsRefusedWhenMalformedOrWithoutACommonSuite) {
    const std::string illegal = HexFatalAlert(AlertDescription_IllegalParameter);
    // In row order: a compression count of 1 with no method after it; version 2.0; a session id of
    // 33 bytes, one over the limit; an id length of 32 with 6 bytes left; no suites; an odd suite
    // length; 6 bytes of suites claimed with 4 left; no compression method; two claimed with one
    // present; and four suites that the server does not take.
    const struct {
        std::string hello;
        int result;
        std::string alert;
    } cases[] = {
        {ClientHello("0300", "00 0002 0005 01"), SslError_Protocol, illegal},
        {ClientHello("0200", "00 0002 0005 0100"), SslError_Unsupported,
         HexFatalAlert(AlertDescription_CloseNotify)},
        {ClientHello("0300", "21" + HexZeros(33) + "0002 0005 0100"), SslError_Protocol, illegal},
        {ClientHello("0300", "20 0002 0005 0100"), SslError_Protocol, illegal},
        {ClientHello("0300", "00 0000 03000000"), SslError_Protocol, illegal},
        {ClientHello("0300", "00 0003 000500 0100"), SslError_Protocol, illegal},
        {ClientHello("0300", "00 0006 0005 0100"), SslError_Protocol, illegal},
        {ClientHello("0300", "00 0002 0005 0000"), SslError_Protocol, illegal},
        {ClientHello("0300", "00 0002 0005 0200"), SslError_Protocol, illegal},
        {ClientHello("0300", "00 0008 0000 0002 0018 ffff 0100"), SslError_Negotiation,
         HexFatalAlert(AlertDescription_HandshakeFailure)},
    };
    for (const auto& row : cases) {
        EndpointPair pair;
        pair.SetVersion(SslVersion_Ssl3);
        EXPECT_EQ(Answer(pair.server, row.hello), std::pair(row.result, row.alert)) << row.hello;
    }
}

TEST(ClientHello, OfALaterProtocolIsAnsweredInSsl3) {
    EndpointPair pair;
    // The hello has a two-byte session id, suites c02f and 0005, two compression methods and then
    // extensions. The server picks 0005 and method 00, then waits for the client's next message.
    const auto [result, answer] =
        Answer(pair.server, ClientHello("0303", "02abcd 0004 c02f 0005 020100 0004 00170000"));
    EXPECT_EQ(result, SslError_WouldBlock);

    // Without a cache the session id is a new one that nobody keeps.
    const std::string hello = ToHex(SplitRecords(FromHex(answer)).at(0));
    const std::string random = ToHex(pair.server.context.serverRandom);
    // The session id is cut from the answer itself, so just its length of 16 is checked. It starts
    // at hex digit 88, after 5 + 4 bytes of headers, 2 of version, 32 of random and 1 of length.
    EXPECT_EQ(hello, HexMessageRecord(HandshakeType_ServerHello,
                                      "0300" + random + "10" + hello.substr(88, 32) + "0005 00"));
    EXPECT_EQ(pair.server.context.sessionId.data, nullptr);
}

// The hex of a ClientKeyExchange for the server's key around a block that starts and ends so.
std::string KeyExchange(Endpoint& server, const std::string& start, const std::string& end) {
    // The block is 64 bytes. The filler 0x77 is not zero, so the separator is the zero that end
    // supplies, if it does. With a 48-byte secret there are 13 filler bytes: 2 + 13 + 1 + 48 = 64.
    const ByteVector block =
        FromHex(start + std::string(128 - start.size() - end.size(), '7') + end);
    ScopedBuffer encrypted;
    EXPECT_EQ(Ssl_RunRsa(RsaOperation_RawEncrypt, server.context.privateKey, block, &encrypted,
                         &server.context),
              0);
    return HexMessageRecord(HandshakeType_ClientKeyExchange, ToHex(encrypted.Bytes()));
}

TEST(ClientKeyExchange, DoesNotShowWhetherTheBlockWasWellFormed) {
    // After the good block come secrets of 47 and 49 bytes, an empty one, a block without a zero
    // separator and one of type 1.
    const std::pair<std::string, std::string> blocks[] = {
        {"0002", "00" + std::string(96, '1')},  // good, but not what the client's keys come from
        {"0002", "00" + std::string(94, '1')},
        {"0002", "00" + std::string(98, '1')},
        {"0002", "00"},
        {"0002", ""},
        {"0001", "00" + std::string(96, '1')},
    };
    for (const auto& block : blocks) {
        SCOPED_TRACE(block.first + "..." + block.second);
        EndpointPair pair;
        pair.client.Offer({SslSuite_RsaRc4Sha});
        // The client's other records pass unchanged, protected with keys from its own secret,
        // which the server never receives. The MAC therefore fails after a good block just as
        // after a bad one, and the answers must be the same.
        pair.toServer = [&](ByteVector& record) {
            if (!CarriesMessage(record, HandshakeType_ClientKeyExchange)) return;
            record = FromHex(KeyExchange(pair.server, block.first, block.second));
        };
        std::string lastAnswer;
        pair.toClient = [&](ByteVector& record) { lastAnswer = ToHex(record); };

        EXPECT_EQ(pair.Handshake(), PairResults(SslError_AlertReceived, SslError_Protocol));
        EXPECT_EQ(lastAnswer, HexFatalAlert(AlertDescription_BadRecordMac));
    }
}

TEST(ClientKeyExchange, ABadBlockGivesASecretThatTheClientCannotGuess) {
    const auto masterSecret = [](const std::string& blockEnd) {
        EndpointPair pair;
        Answer(pair.server, ClientHello("0300", "00 0002 0005 0100"));
        // This must come after the hello, for which the server chose its random, and before the
        // key exchange, where the master secret is derived. With both randoms fixed, only the
        // pre-master secret can make two runs differ.
        pair.server.context.serverRandom.fill(0);
        EXPECT_EQ(Answer(pair.server, KeyExchange(pair.server, "0002", blockEnd)).first,
                  SslError_WouldBlock);
        return pair.server.context.masterSecret;
    };
    EXPECT_EQ(masterSecret("00" + std::string(96, '1')), masterSecret("00" + std::string(96, '1')));
    // A secret of 47 bytes is replaced by one that changes from run to run, though the block is
    // the same.
    EXPECT_NE(masterSecret("00" + std::string(94, '1')), masterSecret("00" + std::string(94, '1')));
}

TEST(ClientKeyExchange, IsRefusedWithAWrongLengthOrAWeakValue) {
    // The RSA rows are one byte short of 64 and, through a length prefix, two bytes too long. The
    // first two Diffie-Hellman rows have a length that disagrees with the body. The last three are
    // framed correctly but hold an empty number, 1 and a 1000-byte number, which fail in the
    // toolkit instead.
    const struct {
        uint16_t suite;
        std::string body;
        int result;
    } cases[] = {
        {SslSuite_RsaRc4Sha, HexZeros(63), SslError_Protocol},
        {SslSuite_RsaRc4Sha, "0040" + HexZeros(64), SslError_Protocol},
        {SslSuite_DhAnonRc4Md5, "0002 05", SslError_Protocol},
        {SslSuite_DhAnonRc4Md5, "0001 0505", SslError_Protocol},
        {SslSuite_DhAnonRc4Md5, "0000", SslError_Toolkit},
        {SslSuite_DhAnonRc4Md5, "0001 01", SslError_Toolkit},
        {SslSuite_DhAnonRc4Md5, HexVector(2, std::string(2000, 'f')), SslError_Toolkit},
    };
    for (const auto& row : cases) {
        EndpointPair pair;
        pair.server.UseEphemeralKeys();
        pair.server.Offer({row.suite});
        pair.client.Offer({row.suite});
        pair.toServer = ReplaceMessage(HandshakeType_ClientKeyExchange, row.body);
        EXPECT_EQ(pair.Handshake().second, row.result) << row.body;
    }
}

// The fixture is itself the pair, so tests use its endpoints and hooks as their own members. The
// server asks for a certificate and the client has one; a test makes its changes before it calls
// Handshake.
struct ClientCertificate : testing::Test, EndpointPair {
    ClientCertificate() {
        SslContext_SetFlag(&server.context, SslFlag_RequestClientCertificate, true);
        client.UseIdentity("server512");
    }
};

TEST_F(ClientCertificate, IsAskedForWithTheGivenNamesAndThenTheTrustedOnes) {
    server.context.caNames = Mem_New<CaNameNode>();
    SslBuffer_Assign(&server.context.caNames->name, FromHex("3000"));
    std::string request;
    toClient = [&](ByteVector& record) {
        if (request.empty() && CarriesMessage(record, HandshakeType_CertificateRequest)) {
            request = ToHex(record);
        }
    };
    ASSERT_EQ(Handshake(), kBothSucceed);

    // A DER name of 32 bytes with the attributes Test and root. In the request, 0101 is a list of
    // one certificate type, and the names take (2 + 2) + (2 + 32) = 38 bytes.
    const std::string root =
        "301e 310d300b 060355040a 0c0454657374 310d300b 0603550403 0c04726f6f74";
    EXPECT_EQ(request, HexMessageRecord(HandshakeType_CertificateRequest,
                                        "0101" + HexVector(2, "0002 3000" + HexVector(2, root))));
    EXPECT_TRUE(server.Has(SslFlag_ClientCertificateReceived));
    EXPECT_EQ(CertificateList_Count(server.context.peerChain), 2u);
}

TEST_F(ClientCertificate, IsNotAskedForByAnAnonymousServer) {
    // The fixture's request flag stays set, so it is the anonymous suite that keeps the server
    // from asking.
    server.UseEphemeralKeys();
    server.Offer({SslSuite_DhAnonDesSha});
    client.Offer({SslSuite_DhAnonDesSha});
    EXPECT_EQ(Handshake(), kBothSucceed);
    EXPECT_FALSE(client.Has(SslFlag_CertificateRequested));
}

// Adds one to a big-endian number.
void Increment(ByteVector& number) {
    // The carry goes left while bytes wrap to zero: 01ff becomes 0200, and ffff leaves the loop to
    // become 010000.
    for (auto byte = number.rbegin(); byte != number.rend(); ++byte) {
        if (++*byte != 0) return;
    }
    number.insert(number.begin(), 1);
}

// The client's own 2048-bit key, but for its coefficient qInv, which is qInv + 1 here.
KeyObject* KeyWithAWrongCoefficient() {
    const ByteVector der = TestCertificateBytes("client.key.der");
    BerTree tree;
    EXPECT_EQ(Ber_DecodeTree(ByteString_Of(der), tree), 0);
    // Children count from 1 and the first is the version, so 2 to 8 are the modulus, the public
    // and private exponents, the two primes and their two exponents, and 9 is the coefficient.
    const auto part = [&](int child) {
        ByteItem magnitude = {};
        EXPECT_EQ(BerNode_GetUnsigned(BerNode_Child(tree.get(), child), &magnitude), 0);
        return magnitude;
    };
    ByteVector coefficient = ToVector(part(9).View());
    Increment(coefficient);
    const RsaPrivateKeyInfo info = {part(2), part(3), part(4), part(5),
                                    part(6), part(7), part(8), ByteItem_Of(coefficient)};
    KeyObject* key = nullptr;
    // The key has to be accepted here, so that the mismatch is left for the signing to find.
    EXPECT_EQ(Ssl_NewKey(&key, KeyInfo_RsaPrivateCrt, &info), 0);
    return key;
}

// Its CertificateVerify would be right modulo one prime of the key and wrong modulo the other, and
// would so give that prime to anyone on the line.
TEST_F(ClientCertificate, IsNotSignedWithAKeyWhosePartsDisagree) {
    client.UseIdentity("client");
    KeyObject* key = KeyWithAWrongCoefficient();
    SslContext_SetPrivateKey(&client.context, &key);
    bool isSigned = false;
    toServer = [&](ByteVector& record) {
        isSigned = isSigned || CarriesMessage(record, HandshakeType_CertificateVerify);
    };
    EXPECT_EQ(Handshake().first, SslError_Toolkit);
    // Shows that the client was due to sign, so the message is not missing merely for want of a
    // request.
    EXPECT_TRUE(client.Has(SslFlag_SendCertificateVerify));
    EXPECT_FALSE(isSigned);
    EXPECT_EQ(client.context.state, SslState_Failed);
}

TEST_F(ClientCertificate, OfAForeignRootIsRefused) {
    client.UseIdentity("other_client");
    EXPECT_EQ(Handshake().second, SslError_NoRoot);
}

TEST_F(ClientCertificate, ThatMayNotSignIsRefused) {
    client.UseIdentity("enciphering_only");
    EXPECT_EQ(Handshake().second, SslError_KeyUsage);
}

// A signature that does not verify is the client's fault, whatever its form.
TEST_F(ClientCertificate, WithoutItsKeyIsAnIllegalParameter) {
    client.UseIdentity("step_up_server");
    Endpoint thief(SslSide_Client);
    thief.UseIdentity("other_client");
    // The chain stays that of step_up_server, while the signature is made with the key of
    // other_client.
    SslContext_SetPrivateKey(&client.context, &thief.context.privateKey);
    std::string lastAnswer;
    toClient = [&](ByteVector& record) { lastAnswer = ToHex(record); };
    EXPECT_EQ(Handshake().second, SslError_Protocol);
    EXPECT_EQ(lastAnswer, HexFatalAlert(AlertDescription_IllegalParameter));
}

TEST(CertificateVerify, OfAnyFormThatDoesNotVerifyIsAnIllegalParameter) {
    // Zeros, a number with all 512 bits set, and 63 bytes instead of 64. The length in front is
    // right for each, so it is the signature that fails and not the framing.
    for (const std::string& signature : {HexZeros(64), std::string(128, 'f'), HexZeros(63)}) {
        EndpointPair pair;
        SslContext_SetFlag(&pair.server.context, SslFlag_RequestClientCertificate, true);
        pair.client.UseIdentity("server512");
        pair.toServer = ReplaceMessage(HandshakeType_CertificateVerify, HexVector(2, signature));
        std::string lastAnswer;
        pair.toClient = [&](ByteVector& record) { lastAnswer = ToHex(record); };
        EXPECT_EQ(pair.Handshake().second, SslError_Protocol) << signature;
        EXPECT_EQ(lastAnswer, HexFatalAlert(AlertDescription_IllegalParameter)) << signature;
    }
}

TEST_F(ClientCertificate, SignedForAnotherHandshakeIsRefused) {
    // The server hashes the request that it sent and the client the nameless one that it got, so
    // the client signs a different transcript.
    toClient = ReplaceMessage(HandshakeType_CertificateRequest, "0101 0000");
    EXPECT_EQ(Handshake().second, SslError_Protocol);
    EXPECT_EQ(server.context.readState.cipher, &kNullCipherSpec);  // it never got to the Finished
}

TEST_F(ClientCertificate, WithoutAnySignatureIsRefused) {
    toServer = [&](ByteVector& record) {
        // Clearing the record drops the message, so the client's next record arrives where the
        // signature is due.
        if (CarriesMessage(record, HandshakeType_CertificateVerify)) record.clear();
    };
    std::string lastAnswer;
    toClient = [&](ByteVector& record) { lastAnswer = ToHex(record); };
    EXPECT_EQ(Handshake().second, SslError_Protocol);
    EXPECT_EQ(lastAnswer, HexFatalAlert(AlertDescription_UnexpectedMessage));
}

}  // namespace
