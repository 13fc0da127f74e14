/*
 * Checks what a context makes of its settings before a handshake gets anywhere: the suites it
 * offers, its export policy, its read mode and its own certificate chain. OfferOf starts a
 * handshake and reads the offer back from the context, so settings have to be made before it is
 * called. Bad settings are judged both by the error returned and by the offer, which must come out
 * as if they had never been tried.
 */
#include "tests/ssl/scripted_peer.h"
#include "tests/support/certificates/certificates.h"

namespace {

std::vector<uint16_t> OfferOf(ScriptedPeer& peer) {
    Ssl_StartHandshake(peer.context);
    // Copied into a vector, so that the result doesn't depend on the context's own storage.
    const auto ids = SuiteList_Ids(peer.context->offeredSuites);
    return {ids.begin(), ids.end()};
}

TEST(Context, TheExportPolicyFiltersTheDefaultOffer) {
    // The order counts too, as the vectors are compared element by element.
    const std::pair<int, std::vector<uint16_t>> cases[] = {
        {SslExportPolicy_AllSuites, {0x0A, 0x05, 0x04, 0x09, 0x03, 0x08, 0x06}},
        {SslExportPolicy_StrongOnly, {0x0A, 0x05, 0x04, 0x09}},
        {SslExportPolicy_ExportOnly, {0x03, 0x08, 0x06}},
        {SslExportPolicy_ExportWithStepUp, {0x03, 0x08, 0x06}},
    };
    for (const auto& [policy, offer] : cases) {
        ScriptedPeer peer;
        ASSERT_EQ(SslContext_SetExportPolicy(peer.context, policy), 0);
        EXPECT_EQ(OfferOf(peer), offer);
    }
}

TEST(Context, RefusedSettingsChangeNothing) {
    EXPECT_EQ(SslContext_Init(nullptr), SslError_BadArgument);

    ScriptedPeer peer;
    // Suite 0x13 is accepted here without an error but is missing from the offer checked at the
    // end.
    peer.Offer({0x01, 0x13, 0x18, 0x05});
    uint8_t odd[3] = {};
    // Three bytes can't hold whole 2-byte suites, and the other list claims 2 bytes without having
    // any.
    for (const SslBuffer& list : {SslBuffer{sizeof odd, odd}, SslBuffer{2, nullptr}}) {
        EXPECT_EQ(SslContext_SetCipherSuites(peer.context, &list), SslError_BadArgument);
    }
    EXPECT_EQ(SslContext_SetCipherSuites(peer.context, nullptr), SslError_BadArgument);
    EXPECT_EQ(SslContext_SetExportPolicy(peer.context, 4), SslError_BadArgument);
    EXPECT_EQ(SslContext_SetExportPolicy(peer.context, -1), SslError_BadArgument);
    EXPECT_EQ(SslContext_SetReadMode(peer.context, 2), SslError_BadArgument);
    EXPECT_EQ(OfferOf(peer), (std::vector<uint16_t>{0x01, 0x18, 0x05}));
}

TEST(Context, AnEmptyListOfSuitesIsNotTheDefaultOffer) {
    ScriptedPeer peer;
    // Gives the empty list a pointer that isn't null, so that only its length says it is empty.
    uint8_t none = 0;
    const SslBuffer list = {0, &none};
    ASSERT_EQ(SslContext_SetCipherSuites(peer.context, &list), 0);
    // With nothing to offer, the handshake fails before any hello or alert is sent.
    EXPECT_EQ(Ssl_Handshake(peer.context), SslError_Negotiation);
    EXPECT_EQ(Ssl_Handshake(peer.context), SslError_Failed);
    EXPECT_EQ(peer.Heard(), "");
}

TEST(Context, BuildsTheOwnChainFromEitherEnd) {
    ScriptedPeer peer;
    const auto add = [&](const ByteVector& der, bool atFront) {
        return SslContext_AddLocalCertificate(peer.context, der.size(), der.data(), atFront, true);
    };
    // NoRoot still keeps the certificate: the chain grows at both ends until the root, added at
    // the front, completes it. The unreadable certificate in between is refused without spoiling
    // what has been collected.
    EXPECT_EQ(add(TestCertificateBytes("intermediate.der"), true), SslError_NoRoot);
    EXPECT_EQ(add(TestCertificateBytes("chained_server.der"), false), SslError_NoRoot);
    EXPECT_EQ(add(FromHex("3005 01"), true), CertError_Truncated);
    EXPECT_EQ(add(TestCertificateBytes("root.der"), true), 0);
    EXPECT_EQ(add(TestCertificateBytes("other_root.der"), false), SslError_BadChain);
    EXPECT_EQ(SslContext_AddLocalCertificate(peer.context, 0, nullptr, false, true),
              SslError_BadChain);
}

}  // namespace
