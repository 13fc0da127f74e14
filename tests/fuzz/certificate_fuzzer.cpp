// A peer's certificate: decoded, encoded again, and judged as the head or the end of a chain.
#include "ssl/chain.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/ssl/endpoint.h"
#include "tests/support/certificates/certificates.h"

namespace {

void EncodeAgain(ByteView input) {
    BerTree tree;
    ScopedByteString der;
    if (Ber_DecodeTree(ByteString_Of(input), tree) != 0 || Der_Encode(tree.get(), &der) != 0) {
        return;
    }

    BerTree again;
    Fuzz_Require(Ber_DecodeTree(der, again) == 0, "what was encoded decodes");
}

// With `issued`, the input stands above that certificate as its issuer.
void Judge(ByteView input, ByteView issued) {
    Endpoint client(SslSide_Client);
    SslContext* context = &client.context;
    if (!issued.empty()) CertificateList_Insert(&context->peerChain, issued);
    if (CertificateList_Insert(&context->peerChain, input) != 0) return;

    Ssl_JudgePeerChain(context, ChainRole_EncipheringServer);

    // A changed certificate has a bad signature, which ends the judging. Trust gets it further.
    for (CertificateNode* node = context->peerChain; node; node = node->next) {
        node->trustedIndex = 1;
    }
    for (const ChainRole role : {ChainRole_Client, ChainRole_EncipheringServer}) {
        context->chainResult = Ssl_VerifyChain(context->peerChain, context, role);
    }
    uint32_t grant = StepUpGrant_None;
    Ssl_CheckStepUp(context, context->peerChain, &grant);
}

}  // namespace

void Fuzz_Run(ByteView input) {
    static const ByteVector issued = TestCertificateBytes("chained_server.der");
    EncodeAgain(input);
    Judge(input, {});
    Judge(input, issued);
}

std::vector<ByteVector> Fuzz_Seeds() {
    std::vector<ByteVector> seeds;
    for (const std::string name :
         {"root", "intermediate", "server512", "md5_server", "version1_root",
          "alternate_step_up_server", "critical_server_auth", "unknown_critical",
          "generalized_time_server", "ber_signed_server", "eight_unused_bits_ca"}) {
        seeds.push_back(TestCertificateBytes(name + ".der"));
    }
    return seeds;
}
