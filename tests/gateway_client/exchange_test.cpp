#include <cryptopp/base64.h>
#include <cryptopp/rsa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

#include "gateway_client/exchange/client_context.h"
#include "gateway_client/exchange/credentials.h"
#include "gateway_client/exchange/transport.h"
#include "ssl/context.h"
#include "ssl/ssl.h"
#include "tests/gateway_client/fixture.h"
#include "tests/support/certificates/certificates.h"
#include "tests/support/heap_probe.h"

namespace {

class Exchange : public GatewayTest {
protected:
    ~Exchange() override { std::remove(keyFile_.c_str()); }

    // Each part is a text as it stands, or the name of a test certificate or key.
    void UseKeyFileOf(const std::vector<std::string>& parts) {
        std::ofstream file(keyFile_, std::ios::binary);
        for (const std::string& part : parts) {
            const bool isName = part.ends_with(".pem") || part.ends_with(".key");
            file << (isName ? std::string(Bytes_AsText(TestCertificateBytes(part))) : part);
        }
        Connection_SetField(connection_, ConnectionField_KeyFilePath, keyFile_.c_str());
    }

    // The port keeps test programs that run side by side apart.
    const std::string keyFile_ = "key_file_" + std::to_string(StandInGateway::Port());
};

TEST_F(Exchange, PaysOverSslWithTheMerchantsCertificate) {
    Connection_SetField(connection_, ConnectionField_Host, "localhost");
    const HeapProbe heap;
    ASSERT_EQ(Process(), 1);
    EXPECT_EQ(Text(OrderField_Status), "APPROVED");
    EXPECT_EQ(Text(OrderField_ApprovalCode), "123456");
    EXPECT_EQ(heap.liveBlocks, 1);  // the reference, which the order keeps
    EXPECT_LE(heap.peakBytes + sizeof *order_ + sizeof *connection_, 256 * 1024U);

    const GatewayVisit visit = gateway_.OnlyVisit();
    EXPECT_EQ(visit.mode, 0);
    EXPECT_EQ(visit.suite, "SSL_RSA_WITH_RC4_128_SHA");
    EXPECT_EQ(visit.client, "CN=client,O=Test");
    EXPECT_EQ(visit.Text("CN"), "4111111111111111");
    EXPECT_EQ(visit.failure, "");
    EXPECT_TRUE(visit.closed);
}

TEST_F(Exchange, ABadKeyFileNeverReachesTheNetwork) {
    const auto block = [](const std::string& label, const std::string& body) {
        return "-----BEGIN " + label + "-----\n" + body + "\n-----END " + label + "-----\n";
    };
    // A line ends in LF, before which the text stream drops a CR: a CR alone ends no line.
    std::string loneCarriageReturns(Bytes_AsText(TestCertificateBytes("merchant.pem")));
    std::ranges::replace(loneCarriageReturns, '\n', '\r');
    const std::vector<std::string> files[] = {
        {},
        {loneCarriageReturns},
        {"client.pem", "root.pem"},
        {"client.key"},
        {"client.pem", "other_root.pem", "client.key"},
        {"client.pem", "root.pem", block("RSA PRIVATE KEY", "MAMCAQA=")},
        {"merchant.pem", block("CERTIFICATE", "MAMCAQA=")},
        {"merchant.pem", block("CERTIFICATE", "QUJ")},
        {"client.pem", "root.pem", "other_client.key"},
        {"client.pem", "root.pem", "server.key", "client.key"},
        {"root.pem", "client.pem", "client.key"},
    };
    const HeapProbe heap;
    for (const auto& parts : files) {
        UseKeyFileOf(parts);
        EXPECT_EQ(Process(), 2603) << testing::PrintToString(parts);
        EXPECT_EQ(Order_RequestLeft(order_), 0);
    }
    Connection_SetField(connection_, ConnectionField_KeyFilePath, "no such file");
    EXPECT_EQ(Process(), 2603);
    EXPECT_EQ(heap.liveBlocks, 0);
    EXPECT_TRUE(gateway_.Visits().empty());
}

// The parts of the client's key, in their order in the file.
struct KeyParts {
    CryptoPP::Integer n, e, d, p, q, dP, dQ, qInv;
};

// The client's key as a key file holds it, after `change` has had its parts.
std::string ClientKeyBlock(void (*change)(KeyParts&)) {
    const ByteVector der = TestCertificateBytes("client.key.der");
    CryptoPP::RSA::PrivateKey key;
    CryptoPP::ByteQueue queue;
    queue.Put(der.data(), der.size());
    key.BERDecodePrivateKey(queue, false, der.size());
    KeyParts parts = {key.GetModulus(),
                      key.GetPublicExponent(),
                      key.GetPrivateExponent(),
                      key.GetPrime1(),
                      key.GetPrime2(),
                      key.GetModPrime1PrivateExponent(),
                      key.GetModPrime2PrivateExponent(),
                      key.GetMultiplicativeInverseOfPrime2ModPrime1()};
    change(parts);

    // The peer writes the parts as they are given.
    key.Initialize(parts.n, parts.e, parts.d, parts.p, parts.q, parts.dP, parts.dQ, parts.qInv);
    std::string text;
    CryptoPP::Base64Encoder base64(new CryptoPP::StringSink(text), true, 64);
    key.DEREncodePrivateKey(base64);
    base64.MessageEnd();
    return "-----BEGIN RSA PRIVATE KEY-----\n" + text + "-----END RSA PRIVATE KEY-----\n";
}

// Such a key would sign wrongly, and a wrong signature gives a prime of the key away. The first
// key, with both primes in the other order, fits together and pays.
TEST_F(Exchange, AKeyWhosePartsDisagreeNeverReachesTheNetwork) {
    using std::swap;
    const struct {
        const char* name;
        void (*change)(KeyParts&);
        int result;
    } kKeys[] = {
        {"primes in the other order",
         [](KeyParts& k) {
             swap(k.p, k.q);
             swap(k.dP, k.dQ);
             k.qInv = k.q.InverseMod(k.p);
         },
         1},
        {"coefficient 0", [](KeyParts& k) { k.qInv = 0; }, 2603},
        {"coefficient + 1", [](KeyParts& k) { ++k.qInv; }, 2603},
        {"exponent1 + 1", [](KeyParts& k) { ++k.dP; }, 2603},
        {"exponent2 + 1", [](KeyParts& k) { ++k.dQ; }, 2603},
        {"primes swapped, coefficient kept",
         [](KeyParts& k) {
             swap(k.p, k.q);
             swap(k.dP, k.dQ);
         },
         2603},
    };
    for (const auto& key : kKeys) {
        UseKeyFileOf({"client.pem", "root.pem", ClientKeyBlock(key.change)});
        EXPECT_EQ(Process(), key.result) << key.name;
    }
    EXPECT_EQ(gateway_.Visits().size(), 1u);
}

TEST_F(Exchange, TheGatewayIsTheJudgeOfTheMerchantsOwnChain) {
    const std::vector<std::string> files[] = {
        {"expired_server.pem", "root.pem", "expired_server.key"},
        {"impostor_server.pem", "root.pem", "impostor_server.key"},
        {"client.pem", "client.key"},  // without the root, nothing vouches for the gateway
    };
    for (const auto& parts : files) {
        SCOPED_TRACE(parts.front());
        UseKeyFileOf(parts);
        EXPECT_EQ(Process(), 2502);
        EXPECT_EQ(gateway_.OnlyVisit().header, "");
    }
}

TEST_F(Exchange, OnlyAServerWhoseChainReachesTheKeyFileGetsTheRequest) {
    const std::pair<const char*, bool> chains[] = {
        {"server", true},
        {"chained_server,intermediate,root", true},
        {"other_server,other_root", false},
        {"other_server", false},
        {"impostor_server,impostor_root", false},
        {"impostor_server,root", false},
        {"expired_server,root", false},
        {"under_client,client,root", false},
    };
    for (const auto& [chain, isTrusted] : chains) {
        SCOPED_TRACE(chain);
        gateway_.Script({.chain = chain});
        EXPECT_EQ(Process(), isTrusted ? 1 : 2502);
        EXPECT_EQ(Order_RequestLeft(order_), isTrusted);
        const GatewayVisit visit = gateway_.OnlyVisit();
        EXPECT_EQ(visit.header.empty(), !isTrusted);
        EXPECT_TRUE(visit.closed);
    }
}

TEST_F(Exchange, AGatewayThatCannotBeReachedIsToldFromOneThatFails) {
    const HeapProbe heap;
    const uint16_t closedPort = LoopbackListener().Port();
    SetPort(closedPort);
    EXPECT_EQ(Process(), 2501);
    Connection_SetField(connection_, ConnectionField_Host, "not..a..host");
    EXPECT_EQ(Process(), 2501);
    EXPECT_EQ(heap.liveBlocks, 0);
}

TEST_F(Exchange, ACutEmptyOrOversizedAnswerFailsAndLeavesNothingOpen) {
    const GatewayScript scripts[] = {
        {.hangUp = GatewayHangUp::AfterModeByte},
        {.hangUp = GatewayHangUp::AfterRequest},
        {.answer = GatewayFields(), .staysOpen = true},
        {.announcedLength = 500},
        {.announcedLength = 1024 * 1024},
        {.announcedLength = 1024 * 1024 + 1, .staysOpen = true},
        {.announcedLength = UINT32_MAX, .staysOpen = true},
    };
    // Whether the request went out before the line was cut, by mode. The first script cuts it
    // before any handshake; in clear there is none to wait for.
    for (const TransportMode mode : {TransportMode_Ssl, TransportMode_Clear}) {
        connection_->transportMode = mode;
        for (const GatewayScript& script : scripts) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << +mode << ", script " << &script - scripts);
            gateway_.Script(script);
            const HeapProbe heap;
            EXPECT_EQ(Process(), 2502);
            EXPECT_EQ(Order_RequestLeft(order_), &script != scripts || mode == TransportMode_Clear);
            EXPECT_EQ(Text(OrderField_Status), "");
            EXPECT_EQ(heap.liveBlocks, 0);
            EXPECT_LT(heap.peakBytes, 256 * 1024);
            EXPECT_TRUE(gateway_.OnlyVisit().closed);
        }
    }
}

TEST_F(Exchange, ReadsALongAnswerWhateverItsHeaderSaysBesidesTheLength) {
    const GatewayFields answer = {{"PAD", std::string(40000, 'x')}, {"APPROVAL", "Y"}};
    for (const uint8_t mode : {0, 200}) {
        connection_->transportMode = static_cast<TransportMode>(mode);
        gateway_.Script({.answer = answer, .preamble = ByteVector(8, 0xEE), .staysOpen = true});
        EXPECT_EQ(Process(), 1);
        EXPECT_EQ(Text(OrderField_Status), "APPROVED");
        EXPECT_EQ(gateway_.OnlyVisit().mode, mode);
    }
}

TEST_F(Exchange, SaysGoodbyeBeforeItClosesTheSocket) {
    constexpr size_t kAlertRecordSize = 5 + 2 + 20;  // header, alert and MAC
    gateway_.Script({.staysOpen = true});
    ASSERT_EQ(Process(), 1);
    EXPECT_EQ(gateway_.OnlyVisit().lastBytes, kAlertRecordSize);
}

// The key file's two loaders, as a program written against the engine calls them, each with the
// file's path.
SslContextPtr NewClientContext() {
    SslContext* context = nullptr;
    Ssl_CreateClientContext(&context, SslSide_Client);
    return SslContextPtr(context);
}

class KeyFileLoaders : public testing::Test {
protected:
    ~KeyFileLoaders() override { std::remove(path_.c_str()); }

    const char* FileOf(const std::vector<std::string>& parts) {
        std::ofstream file(path_, std::ios::binary);
        for (const std::string& part : parts) file << Bytes_AsText(TestCertificateBytes(part));
        return path_.c_str();
    }

    static ByteVector DerOf(const CertificateNode* node) {
        return ToVector({node->der.data, node->der.length});
    }

    const std::string path_ = "loaded_key_file_" + std::to_string(StandInGateway::Port());
};

TEST_F(KeyFileLoaders, TrustEveryCertificateInFileOrderAndSetTheChainAndKey) {
    const char* path = FileOf({"client.pem", "root.pem", "client.key"});
    const SslContextPtr owner = NewClientContext();
    SslContext* context = owner.get();
    ASSERT_EQ(Ssl_LoadTrustedRoots(context, path), 0);
    ASSERT_NE(context->trustedList, nullptr);
    EXPECT_EQ(DerOf(context->trustedList), TestCertificateBytes("root.der"));
    EXPECT_EQ(context->trustedList->trustedIndex, 2U);
    ASSERT_NE(context->trustedList->next, nullptr);
    EXPECT_EQ(DerOf(context->trustedList->next), TestCertificateBytes("client.der"));
    EXPECT_EQ(context->trustedList->next->trustedIndex, 1U);
    EXPECT_EQ(context->localChain, nullptr);
    EXPECT_EQ(context->privateKey, nullptr);

    ASSERT_EQ(Ssl_LoadIdentity(context, path), 0);
    ASSERT_NE(context->localChain, nullptr);
    EXPECT_EQ(DerOf(context->localChain), TestCertificateBytes("root.der"));
    ASSERT_NE(context->localChain->next, nullptr);
    EXPECT_EQ(DerOf(context->localChain->next), TestCertificateBytes("client.der"));
    EXPECT_NE(context->privateKey, nullptr);
}

TEST_F(KeyFileLoaders, EachGivesItsOwnCodeForABadFile) {
    using Codes = std::pair<int, int>;  // of the trusted roots, and of the identity
    const auto loaders = [](const char* path) {
        return Codes(Ssl_LoadTrustedRoots(NewClientContext().get(), path),
                     Ssl_LoadIdentity(NewClientContext().get(), path));
    };
    EXPECT_EQ(loaders(nullptr), Codes(SslError_BadArgument, SslError_BadArgument));
    EXPECT_EQ(loaders("no such file"), Codes(SslError_Io, SslError_Io));
    EXPECT_EQ(loaders(FileOf({"client.pem", "root.pem"})), Codes(0, SslError_NoPrivateKey));
    EXPECT_EQ(loaders(FileOf({"expired_server.pem", "root.pem", "expired_server.key"})),
              Codes(0, 0));

    std::ofstream(path_, std::ios::binary)
        << "-----BEGIN CERTIFICATE-----\nQUJ\n-----END CERTIFICATE-----\n";
    EXPECT_EQ(loaders(path_.c_str()), Codes(SslError_BadCertificate, SslError_NoPrivateKey));

    const char* path = FileOf({"client.pem", "client.key"});
    EXPECT_EQ(Ssl_LoadTrustedRoots(nullptr, path), SslError_BadArgument);
    EXPECT_EQ(Ssl_LoadIdentity(nullptr, path), SslError_BadArgument);
}

// A handshake succeeds just as well with secrets that anyone can guess.
TEST(RandomCallback, FillsTheWholeBufferAnewEachTime) {
    std::set<ByteVector> ends;
    for (int i = 0; i < 2; ++i) {
        ByteVector bytes(48);
        ASSERT_EQ(Random_FillCallback(bytes.size(), bytes.data(), nullptr), 0);
        ends.insert(ToVector(ByteView(bytes).first(8)));
        ends.insert(ToVector(ByteView(bytes).last(8)));
    }
    EXPECT_EQ(ends.size(), 4U);
}

TEST(SocketCallbacks, TellAPeerThatClosedFromOneThatBrokeOff) {
    ASSERT_EQ(Winsock_Start(), 0);
    LoopbackListener listener;
    SocketRef ref = {.socket = Tcp_Connect("127.0.0.1", listener.Port()), .loop = false};
    LoopbackConnection peer = listener.Accept();
    uint8_t bytes[8];
    uint32_t done = 0;

    peer.Send(FromHex("01"));
    EXPECT_EQ(Socket_ReadCallback(sizeof bytes, bytes, &done, &ref), 0);
    EXPECT_EQ(done, 1U);

    ref.loop = true;
    peer.Send(FromHex("0203"));
    peer.Close();
    EXPECT_EQ(Socket_ReadCallback(sizeof bytes, bytes, &done, &ref), SslError_Io);
    EXPECT_EQ(done, 2U);
    EXPECT_EQ(Socket_ReadCallback(sizeof bytes, bytes, &done, &ref), SslError_PeerClosed);
    Socket_Close(ref.socket);
}

}  // namespace
