// What a client makes of a ServerKeyExchange.
#include "ssl/key_exchange.h"

#include <gtest/gtest.h>

#include "ssl/toolkit.h"
#include "tests/ssl/tampering.h"

namespace {

struct EphemeralPair : EndpointPair {
    // Each side offers the one suite, so a handshake can settle on nothing else and the tested key
    // exchange is sure to take place.
    explicit EphemeralPair(uint16_t suite) : EndpointPair("step_up_server") {
        server.UseEphemeralKeys();
        server.Offer({suite});
        client.Offer({suite});
    }
};

// 2^512 + 75, a prime of 513 bits, so every value below it starts with a zero byte but a few.
const std::string kPrime = "01" + HexZeros(63) + "4b";
// Serves in two roles. As a modulus it has the same 513 bits as the prime but is even, so it
// passes for size and fails as a prime. As a base its powers are only 1 and itself.
const std::string kPrimeLessOne = "01" + HexZeros(63) + "4a";

// A server's anonymous key exchange: the prime, the base and the public value.
std::string DhParameters(const std::string& prime, const std::string& base,
                         const std::string& publicValue) {
    // Each number goes behind a two-byte length: "03" becomes 000103.
    return HexVector(2, prime) + HexVector(2, base) + HexVector(2, publicValue);
}

TEST(ServerKeyExchange, IsRefusedWhenMalformedOrWeak) {
    const struct {
        uint16_t suite;
        std::string body;
        // Tells where the refusal arises. Broken lengths, trailing bytes, a bad signature and
        // primes under 512 bits are protocol errors; numbers that parse but do not suit
        // Diffie-Hellman, among them a prime of 129 bytes, come back as toolkit errors.
        int result;
    } cases[] = {
        {SslSuite_RsaExportRc4Md5, "", SslError_Protocol},
        {SslSuite_RsaExportRc4Md5, "0001aa 000103 0080" + HexZeros(127), SslError_Protocol},
        {SslSuite_RsaExportRc4Md5, "0001aa 000103 0080" + HexZeros(129), SslError_Protocol},
        {SslSuite_RsaExportRc4Md5, "0001aa 000103 0080" + HexZeros(128), SslError_Protocol},
        {SslSuite_RsaExportRc4Md5, "0001aa 000103 0000", SslError_Protocol},
        {SslSuite_DhAnonRc4Md5, DhParameters(kPrime, "03", "03") + "00", SslError_Protocol},
        {SslSuite_DhAnonRc4Md5, HexVector(2, kPrime) + "000103 000203", SslError_Protocol},
        // Primes that anyone can break: none, 128 bits (and no prime) and 511 bits.
        {SslSuite_DhAnonRc4Md5, "0000 0000 0000", SslError_Protocol},
        {SslSuite_DhAnonRc4Md5, DhParameters(std::string(32, 'f'), "03", "03"), SslError_Protocol},
        {SslSuite_DhAnonRc4Md5, DhParameters("7f" + std::string(126, 'f'), "03", "03"),
         SslError_Protocol},
        {SslSuite_DhAnonRc4Md5, DhParameters(kPrime, "03", ""), SslError_Toolkit},
        {SslSuite_DhAnonRc4Md5, DhParameters(kPrime, "03", "01"), SslError_Toolkit},
        {SslSuite_DhAnonRc4Md5, DhParameters(kPrimeLessOne, "03", "03"), SslError_Toolkit},
        // Bases that would give away the secret: 0, 1 and p - 1.
        {SslSuite_DhAnonRc4Md5, DhParameters(kPrime, "00", "03"), SslError_Toolkit},
        {SslSuite_DhAnonRc4Md5, DhParameters(kPrime, "01", "03"), SslError_Toolkit},
        {SslSuite_DhAnonRc4Md5, DhParameters(kPrime, kPrimeLessOne, "03"), SslError_Toolkit},
        {SslSuite_DhAnonRc4Md5, DhParameters(std::string(258, 'f'), "03", "03"), SslError_Toolkit},
    };
    for (const auto& row : cases) {
        EphemeralPair pair(row.suite);
        // The server itself behaves well; its message is swapped on the way, so every refusal is
        // due to the row's body.
        pair.toClient = ReplaceMessage(HandshakeType_ServerKeyExchange, row.body);
        EXPECT_EQ(pair.Handshake().first, row.result) << row.body;
    }
}

TEST(ServerKeyExchange, NeedsBothHashesOfTheKeyAndTheRandomsSigned) {
    // The signed value is an MD5 hash of 16 bytes followed by a SHA-1 hash of 20. The first change
    // spoils only the MD5 half and the second only the SHA-1 half, so checking one half is not
    // enough; the others make the value 35 and 37 bytes long.
    const std::function<void(ByteVector&)> changes[] = {
        [](ByteVector& hash) { hash.front() ^= 1; },
        [](ByteVector& hash) { hash.back() ^= 1; },
        [](ByteVector& hash) { hash.pop_back(); },
        [](ByteVector& hash) { hash.push_back(0); },
    };
    for (const auto& change : changes) {
        EphemeralPair pair(SslSuite_RsaExportRc4Md5);
        pair.toClient = [&](ByteVector& record) {
            if (!CarriesMessage(record, HandshakeType_ServerKeyExchange)) return;
            SslContext* server = &pair.server.context;
            // The signature is the last field of the message and, with a 1024-bit key, 128 bytes
            // long. The span points into the record, so the copy below replaces it in place.
            const ByteSpan signature = ByteSpan(record).last(128);
            ScopedBuffer recovered, forged;
            Ssl_RunRsa(RsaOperation_Recover, server->privateKey, signature, &recovered, server);
            ByteVector hash = ToVector(recovered.Bytes());
            ASSERT_EQ(hash.size(), kFinishedHashSize);
            change(hash);
            // Signing again with the server's real key keeps the RSA operation itself valid, which
            // leaves the comparison of the hashes as the only step that can refuse.
            Ssl_RunRsa(RsaOperation_Sign, server->privateKey, hash, &forged, server);
            std::ranges::copy(forged.Bytes(), signature.begin());
        };
        EXPECT_EQ(pair.Handshake().first, SslError_Protocol);
        // The temporary key must not stay in the context once its signature has been refused.
        EXPECT_EQ(pair.client.context.peerTempKey, nullptr);
    }
}

// A signature that does not verify is the server's fault, whatever its form.
TEST(ServerKeyExchange, ASignatureThatDoesNotVerifyIsAnIllegalParameter) {
    // Lives outside the loop because the last forgery captures it by reference and signs with its
    // key.
    Endpoint other(SslSide_Server);
    other.UseIdentity("other_server");
    const std::pair<const char*, std::function<void(ByteSpan signature, SslContext * server)>>
        forgeries[] = {
            {"zeros", [](ByteSpan signature, SslContext*) { std::ranges::fill(signature, 0); }},
            {"above the modulus",
             [](ByteSpan signature, SslContext*) { std::ranges::fill(signature, 0xFF); }},
            {"by another key",
             [&](ByteSpan signature, SslContext* server) {
                 ScopedBuffer hash, forged;
                 Ssl_RunRsa(RsaOperation_Recover, server->privateKey, signature, &hash, server);
                 Ssl_RunRsa(RsaOperation_Sign, other.context.privateKey, hash.Bytes(), &forged,
                            server);
                 // The forgery has to fill the same 128 bytes, so both identities need moduli of
                 // one length. A shorter one would leave part of the real signature behind and
                 // test something else.
                 ASSERT_EQ(forged.Bytes().size(), signature.size());
                 std::ranges::copy(forged.Bytes(), signature.begin());
             }},
        };
    for (const auto& [name, forge] : forgeries) {
        EphemeralPair pair(SslSuite_RsaExportRc4Md5);
        pair.toClient = [&](ByteVector& record) {
            if (!CarriesMessage(record, HandshakeType_ServerKeyExchange)) return;
            forge(ByteSpan(record).last(128), &pair.server.context);
        };
        std::string lastAnswer;
        // Overwritten with each record from the client, so after the handshake it holds the last
        // one, which has to be the alert.
        pair.toServer = [&](ByteVector& record) { lastAnswer = ToHex(record); };
        EXPECT_EQ(pair.Handshake().first, SslError_Protocol) << name;
        EXPECT_EQ(lastAnswer, HexFatalAlert(AlertDescription_IllegalParameter)) << name;
    }
}

// With the base as the server's value, the secret equals the client's own value.
TEST(DiffieHellman, TheSecretHasNoLeadingZeros) {
    Endpoint client(SslSide_Client);
    const ByteVector body = FromHex(DhParameters(kPrime, "03", "03"));
    ASSERT_EQ(Ssl_ProcessDhServerKeyExchange(body.size(), body.data(), &client.context), 0);
    ASSERT_EQ(Ssl_ComputeDhSecret(&client.context), 0);
    // The public value is written at the prime's full 65 bytes, while the secret is the same
    // number without its leading zero; the comparison puts that byte back.
    EXPECT_EQ("00" + ToHex(client.context.preMasterSecret.Bytes()),
              ToHex(client.context.ownDhPublic.Bytes()));
}

// However short the server's public value, ours has all the bits that the prime allows.
TEST(DiffieHellman, TheClientsPrivateValueIsAsLongAsThePrimeAllows) {
    // The expected size is one bit less than the prime's: 64 bytes of ff have 512 bits and give
    // 511. The row with a zero byte in front shows that bits are counted, not bytes. The rows of
    // all f's are multiples of 3 rather than primes, which does not matter here as only their
    // length counts.
    const std::pair<std::string, uint32_t> primes[] = {
        {std::string(128, 'f'), 511},
        {kPrime, 512},
        {"00" + kPrime, 512},
        {std::string(256, 'f'), 1023},
    };
    for (const auto& [prime, bits] : primes) {
        Endpoint client(SslSide_Client);
        const ByteVector body = FromHex(DhParameters(prime, "03", "03"));
        ASSERT_EQ(Ssl_ProcessDhServerKeyExchange(body.size(), body.data(), &client.context), 0);
        const DhParams* group = nullptr;
        // The agreement object exists as soon as the server's message has been processed, so the
        // length can be read before any secret is computed.
        ASSERT_EQ(AlgorithmObject_GetInfo(&group, client.context.dhAgreement, AlgInfo_DhParams), 0);
        EXPECT_EQ(group->privateValueBits, bits) << prime.size() / 2;
    }
}

}  // namespace
