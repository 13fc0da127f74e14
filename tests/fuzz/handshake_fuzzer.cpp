// One side of a connection, FUZZED_SIDE, facing whatever the other side may send.
//
// An input is one byte that picks a scenario, one that picks a stage, and then the peer's bytes.
// The clock stands still and the randomness repeats, so a recorded connection replays to its end,
// and the fuzzer starts from whole handshakes of every kind.
#include <algorithm>
#include <functional>
#include <optional>

#include "base/byte_reader.h"
#include "ssl/handshake.h"
#include "ssl/server.h"
#include "ssl/v2/messages.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/ssl/endpoint_pair.h"

// Takes the place of the engine's clock: 2030, when the test certificates are valid.
int64_t Clock_Now() {
    return 1'900'000'000;
}

namespace {

constexpr bool kFuzzesClient = FUZZED_SIDE == SslSide_Client;

enum Extra { Extra_None, Extra_ClientCertificate, Extra_TemporaryKey, Extra_Resumption };

struct Scenario {
    uint32_t clientVersion;
    uint32_t serverVersion;
    uint16_t suite;
    Extra extra = Extra_None;
};

constexpr uint32_t kAny = SslVersion_Undetermined;
constexpr Scenario kScenarios[] = {
    {SslVersion_Ssl3WithSsl2Hello, kAny, SslSuite_RsaRc4Sha, Extra_ClientCertificate},
    {SslVersion_Ssl3Only, SslVersion_Ssl3Only, SslSuite_RsaDes3Sha},
    {SslVersion_Ssl3Only, kAny, SslSuite_RsaNullMd5, Extra_Resumption},
    {SslVersion_Ssl3Only, kAny, SslSuite_RsaExportDesSha, Extra_TemporaryKey},
    {kAny, kAny, SslSuite_DhAnonRc4Md5},
    {kAny, SslVersion_Ssl2, SslSuite_RsaRc4Md5},
    {SslVersion_Ssl2, kAny, SslSuite_RsaExportRc2Md5},
    {SslVersion_Ssl2, SslVersion_Ssl2, SslSuite_RsaExportRc4Md5, Extra_Resumption},
};

enum Stage : uint8_t {
    // The bytes are the whole stream.
    Stage_FromTheStart,
    // No change to a protected record gets past its MAC. So here a true handshake comes first, and
    // the bytes are records in clear, which the peer protects with its keys.
    Stage_Established,
    Stage_Count,
};

class Connection {
public:
    explicit Connection(const Scenario& scenario) {
        if (scenario.extra == Extra_Resumption) {
            Open(scenario);
            pair_->Handshake();
        }
        Open(scenario);
    }

    EndpointPair& Pair() { return *pair_; }
    Endpoint& Fuzzed() { return kFuzzesClient ? pair_->client : pair_->server; }
    Endpoint& Peer() { return kFuzzesClient ? pair_->server : pair_->client; }

    // From now on, what the fuzzed side receives is also appended to `bytes`.
    void Record(ByteVector& bytes) {
        (kFuzzesClient ? pair_->toClient : pair_->toServer) = [&](const ByteVector& record) {
            bytes.insert(bytes.end(), record.begin(), record.end());
        };
    }

private:
    void Open(const Scenario& scenario) {
        pair_.emplace(scenario.extra == Extra_TemporaryKey ? "step_up_server" : "server512");
        Endpoint& client = pair_->client;
        Endpoint& server = pair_->server;
        client.SeedRandom(++seed_);
        server.SeedRandom(++seed_);
        SslContext_SetVersion(&client.context, scenario.clientVersion);
        SslContext_SetVersion(&server.context, scenario.serverVersion);
        // A resuming client offers a second suite, so that a ServerHello may name one that was
        // offered but is not the session's.
        std::vector<uint16_t> offer = {scenario.suite};
        if (scenario.extra == Extra_Resumption) offer.push_back(SslSuite_RsaRc4Sha);
        client.Offer(offer);
        server.Offer({scenario.suite, SslSuite_RsaRc4Sha});
        server.UseEphemeralKeys();

        if (scenario.extra == Extra_ClientCertificate) {
            client.UseIdentity("signing_only");
            SslContext_SetFlag(&server.context, SslFlag_RequestClientCertificate, true);
        }
        if (scenario.extra == Extra_Resumption) {
            client.UseCache(clientSessions_);
            server.UseCache(serverSessions_);
        }
    }

    uint32_t seed_ = 0;
    SessionStore clientSessions_;
    SessionStore serverSessions_;
    std::optional<EndpointPair> pair_;
};

// Tells whether the stream made a connection that delivered data.
bool Replay(const Scenario& scenario, ByteView stream) {
    Connection connection(scenario);
    Endpoint& fuzzed = connection.Fuzzed();
    fuzzed.incoming = ToVector(stream);
    const bool connected = fuzzed.Handshake() == 0;
    if (connected && kFuzzesClient && scenario.suite != SslSuite_DhAnonRc4Md5) {
        Fuzz_Require(fuzzed.verdicts > 0, "the hook was asked about the server's chain");
    }
    fuzzed.Read();
    Fuzz_Require(fuzzed.received.empty() || fuzzed.Has(SslFlag_HandshakeDone),
                 "no data comes before a handshake");
    fuzzed.Write("answer");
    Ssl_Close(&fuzzed.context);
    return !fuzzed.received.empty();
}

void SendProtected(const Scenario& scenario, ByteReader records) {
    Connection connection(scenario);
    Fuzz_Require(connection.Pair().Handshake() == kBothSucceed, "the true handshake completes");

    Endpoint& peer = connection.Peer();
    while (!records.AtEnd()) {
        const uint8_t contentType = records.U8();
        records.U16();  // the version, which is the connection's
        Ssl_WriteRecord(contentType, peer.context.version, records.Vector16(), &peer.context);
    }
    Ssl_FlushWriteQueue(&peer.context);
    connection.Fuzzed().incoming = peer.outgoing;
    connection.Fuzzed().Read();
}

// All that the fuzzed side receives in a sound connection.
ByteVector Transcript(const Scenario& scenario) {
    ByteVector stream;
    Connection connection(scenario);
    connection.Record(stream);
    connection.Pair().Handshake();
    connection.Peer().Write("data");
    Ssl_Close(&connection.Peer().context);
    connection.Pair().Read();
    return stream;
}

// A sound stream that is bent to reach a refusal, or a message that must be ignored.
ByteVector BentSeed(uint8_t scenario, const std::function<void(std::vector<ByteVector>&)>& bend) {
    std::vector<ByteVector> records = SplitRecords(Transcript(kScenarios[scenario]));
    bend(records);
    ByteVector seed = {scenario, Stage_FromTheStart};
    for (const ByteVector& record : records) seed.insert(seed.end(), record.begin(), record.end());
    return seed;
}

std::vector<ByteVector> BentSeeds() {
    constexpr uint8_t kSsl3 = 1;
    constexpr uint8_t kSsl3Resumption = 2;
    constexpr uint8_t kSsl2 = 5;
    if (!kFuzzesClient) {
        // A clear byte in the master key of a strong cipher.
        return {BentSeed(kSsl2, [](std::vector<ByteVector>& records) {
            for (ByteVector& record : records) {
                ByteReader message(record);
                message.U16();
                if (message.U8() != SslV2Message_ClientMasterKey) continue;
                message.Bytes(3);
                const uint16_t clear = message.U16();
                const uint16_t encrypted = message.U16();
                Bytes_PutBigEndian(&record[6], clear + 1, 2);
                Bytes_PutBigEndian(&record[8], encrypted - 1, 2);
            }
        })};
    }
    const auto changeCipherSpec = [](std::vector<ByteVector>& records) {
        return std::ranges::find_if(records, [](const ByteVector& record) {
            return record[0] == ContentType_ChangeCipherSpec;
        });
    };
    return {
        // A HelloRequest while the client negotiates, which it ignores.
        BentSeed(kSsl3,
                 [](std::vector<ByteVector>& records) {
                     records.insert(records.begin(), FromHex("16 0300 0004 00000000"));
                 }),
        // The first byte of a message before the ChangeCipherSpec.
        BentSeed(kSsl3,
                 [&](std::vector<ByteVector>& records) {
                     records.insert(changeCipherSpec(records), FromHex("16 0300 0001 14"));
                 }),
        // A ServerHello that resumes the session with the other suite that the client offered.
        BentSeed(kSsl3Resumption,
                 [](std::vector<ByteVector>& records) {
                     ByteVector& hello = records.front();
                     ByteReader message(hello);
                     message.Bytes(kRecordHeaderSize);
                     message.U8();   // the message's type
                     message.U24();  // and length
                     message.U16();  // the version
                     message.Bytes(kHelloRandomSize);
                     message.Vector8();  // the session id
                     Bytes_PutBigEndian(&hello[hello.size() - message.Remaining()],
                                        SslSuite_RsaRc4Sha, 2);
                 }),
    };
}

}  // namespace

void Fuzz_Run(ByteView input) {
    ByteReader reader(input);
    const Scenario& scenario = kScenarios[reader.U8() % std::size(kScenarios)];
    if (reader.U8() % Stage_Count == Stage_FromTheStart) {
        Replay(scenario, reader.Rest());
    } else {
        SendProtected(scenario, reader);
    }
}

std::vector<ByteVector> Fuzz_Seeds() {
    // A client is asked to renegotiate; a server just gets a new hello.
    const ByteVector opening = FromHex(kFuzzesClient ? "16 0300 0004 00000000" : "");
    std::vector<ByteVector> seeds;
    for (uint8_t i = 0; i < std::size(kScenarios); ++i) {
        const ByteVector stream = Transcript(kScenarios[i]);
        Fuzz_Require(Replay(kScenarios[i], stream), "a seed gets through the whole handshake");
        seeds.push_back(Fuzz_Join({ByteVector{i, Stage_FromTheStart}, stream}));
        seeds.push_back(Fuzz_Join({ByteVector{i, Stage_Established}, opening, stream}));
    }
    // A server that did not ask takes the new hello of the established seeds as a refusal.
    for (ByteVector& seed : BentSeeds()) seeds.push_back(std::move(seed));
    return seeds;
}
