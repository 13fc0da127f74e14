// In this program "root" is a step-up root.
#include "tests/ssl/chain_holder.h"

namespace {

TEST(StepUp, NeedsThePurposeTheRootAndAChainThatVerified) {
    const std::pair<const char*, StepUpGrant> cases[] = {
        {"root step_up_server", StepUpGrant_Primary},
        {"root alternate_step_up_server", StepUpGrant_Alternate},
        {"root server", StepUpGrant_None},
        {"root server512", StepUpGrant_None},
        {"root !step_up_server", StepUpGrant_None},
        {"root other_step_up_server", StepUpGrant_None},
        {"other_root other_step_up_server", StepUpGrant_None},
    };
    for (const auto& [chain, expected] : cases) {
        // The trusted list stays empty, so the root has to come from the peer's own chain.
        ChainHolder context("", chain);
        // The verdict is dropped: "root !step_up_server" has a spoilt signature, yet the step-up
        // check must still return 0, with StepUpGrant_None.
        context.Judge();
        // Starting from UINT32_MAX shows up a call that returns 0 without writing a grant.
        uint32_t grant = UINT32_MAX;
        EXPECT_EQ(Ssl_CheckStepUp(&context, context.peerChain, &grant), 0) << chain;
        EXPECT_EQ(grant, expected) << chain;
    }
}

TEST(StepUp, AnEmptyChainIsAProtocolError) {
    ChainHolder context("", "");
    uint32_t grant = 0;
    EXPECT_EQ(Ssl_CheckStepUp(&context, nullptr, &grant), SslError_Protocol);
}

}  // namespace
