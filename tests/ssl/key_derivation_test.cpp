// The expected values come from Scapy's SSL 3.0 functions and the `openssl enc` command; the export
// keys that were given to the latter follow RFC 6101, 6.2.2.
#include "tests/ssl/scripted_peer.h"

namespace {

// SSL 3.0 expands secrets in MD5 rounds of 16 bytes. The 48-byte master secret is exactly three
// rounds, while the 40 bytes asked for here are two rounds and half of a third, so the expansion
// has to cut its last round short without writing past the block.
TEST(KeyDerivation, MakesTheMasterSecretAndAKeyBlockThatEndsInsideARound) {
    ScriptedPeer peer;
    peer.UseKnownSecrets();
    EXPECT_EQ(ToHex(peer.context->masterSecret),
              "54cd9a49df3061a01e7ce88eddb828253cfe3ae221e9cdfed8bf4f667f8a2096"
              "ae975f92a5f947a4d55d74df6310bc8a");

    ByteVector block(40);
    ASSERT_EQ(Ssl_ExpandKeyBlock(block.size(), block.data(), peer.context), 0);
    EXPECT_EQ(ToHex(block),
              "ea67e1ce54bcfd92bafae8354bed6a143fde1dee2dcd584fcd3912c59e1dd34ae1cc748f09643a24");
}

TEST(KeyDerivation, EachHashPairServesOneFinishedValue) {
    ScriptedPeer peer;
    SslContext* context = peer.context;
    peer.UseKnownSecrets();
    const ByteView messages = Bytes_OfText("messages");
    ASSERT_EQ(HandshakeHash_Init(context), 0);
    ASSERT_EQ(HandshakeHash_Update(3, messages.data(), context), 0);

    FinishedHash hash;
    // The verify pair is finished when only "mes" has been hashed, which spends it: the second
    // call must fail instead of hashing from a used state. The two finished pairs are separate, so
    // they still take the rest of the text below and cover all of "messages".
    ASSERT_EQ(Ssl_ComputeFinishedHash(hash, &context->verifyHash, FinishedSender_None, context), 0);
    EXPECT_EQ(Ssl_ComputeFinishedHash(hash, &context->verifyHash, FinishedSender_None, context),
              SslError_BadArgument);
    ASSERT_EQ(HandshakeHash_Update(messages.size() - 3, messages.data() + 3, context), 0);

    Ssl_ComputeFinishedHash(hash, &context->ownFinishedHash, FinishedSender_Client, context);
    EXPECT_EQ(ToHex(hash),
              "1a90c45804900c0ea76cc02075a398b755e88336a3e404a6f6ec7b38340893d5ccf9cf16");
    Ssl_ComputeFinishedHash(hash, &context->peerFinishedHash, FinishedSender_Server, context);
    EXPECT_EQ(ToHex(hash),
              "9eb07f585b480a6adcd556603e681c9d41583a55bf57f40e4b67552976e5774207c7154b");
}

// The body of the second of two records that say "hello". Being the second, it also shows that the
// sequence number, the key stream and the CBC chain run on.
struct KnownRecords {
    uint16_t suite;
    // Hex of the protected body alone, without the record header. Its length follows from the
    // suite: RC4 with SHA gives 5 + 20 = 25 bytes, and DES pads those 25 to 32 with six pad bytes
    // and the count.
    const char* client;
    const char* server;
};

constexpr KnownRecords kKnownRecords[] = {
    {SslSuite_RsaDes3Sha, "51ca5815b22e19fde20e9e249653e3aba3b490146b8e7a33677cb38d67040787",
     "602ccc7b06c40bdd0f953e399666ee9597750550ff9a055aeaf8a83131da08bf"},
    {SslSuite_RsaRc4Sha, "42e96e99b587d860e7c4a1653a4a1bed50c10de79b3f8f4627",
     "449e13abb0b12fb593ec9bf1bf932e70d2c1cca5492a585938"},
    {SslSuite_RsaRc4Md5, "a0d7578897a9be9798f84a83cda48cead95d7221ed",
     "b89211bbe62454a5deb3e429272e11c66185c3e014"},
    {SslSuite_RsaDesSha, "63e3dfedc153db00e37e0bafb60daafc8259a09380483cd6f1d5771deb101321",
     "e589fb7925942130ca7f775e7f9292c8fa9826f20fc10a4a7a3cb8976467ae8a"},
    {SslSuite_RsaExportRc4Md5, "0204b858975d3d273a248adc558ab9fa42bd449662",
     "432ff6f59d04dfa40dc2589d0e08fe033086ad971c"},
    {SslSuite_RsaExportDesSha, "b2d7d3fcb080cbcb735c6a0d0c0e6b14613ddc5fa7041510b21f7b3c629ae52d",
     "5b148e917a690009b7d1605065c94d9d80ba7d419d687203f6b6e32570247821"},
    {SslSuite_RsaExportRc2Md5, "4a3ea4d45425f83dceb982e16cdb574aebf2ddf74e71fd8f",
     "1b168426254470eb4bda9a4bfee0d2df08fb8e60bd7291e2"},
    {SslSuite_RsaNullSha, "68656c6c6fbd8fe330ccf85794dc07071e54ab2c6fe9261797",
     "68656c6c6f2bfd98628cf553b257680b0dabbddf401e996e6e"},
    {SslSuite_RsaNullMd5, "68656c6c6fc6f72e032f6b5125195dec5c6093f49e",
     "68656c6c6f8f182d056d18a419123b7dbdc8d1f63e"},
};

void ExpectSecondRecord(ScriptedPeer& writer, ScriptedPeer& reader, const std::string& body) {
    const std::string hello = "68656c6c6f";
    writer.WriteData(hello);
    // Handing over the first record also empties the writer's output, so the next Heard() holds
    // the second record alone. The reader needs the first one too, or its sequence number and
    // cipher state would lag behind.
    reader.Say(writer.Heard());
    writer.WriteData(hello);
    EXPECT_EQ(writer.Heard(), HexData(body));

    reader.Say(HexData(body));
    // Ten bytes span both records of five, so one read proves that each was accepted.
    EXPECT_EQ(reader.ReadData(10), ScriptedPeer::Reading(0, hello + hello));
}

TEST(KeyDerivation, EveryCipherWritesAndReadsTheKnownRecords) {
    for (const KnownRecords& known : kKnownRecords) {
        SCOPED_TRACE(known.suite);
        ScriptedPeer client;
        ScriptedPeer server(SslVersion_Ssl3, SslSide_Server);
        client.Establish(known.suite);
        server.Establish(known.suite);
        // Each direction has its own keys and sequence number, so the second call starts afresh
        // although the peers are the same.
        ExpectSecondRecord(client, server, known.client);
        ExpectSecondRecord(server, client, known.server);
    }
}

}  // namespace
