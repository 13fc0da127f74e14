/*
 * Checks how a peer's chain is completed from the trusted list, verified and judged, and how
 * single extensions and error codes are read. Most chain tests build a ChainHolder, attach a
 * Verdict to it and call Judge: a fault that a hook may overrule reaches the Verdict, whose answer
 * then becomes the return value, while a forbidden use comes back directly and leaves the Verdict
 * untouched. The Verdict has to be attached after the context is built and before Judge runs, and
 * it must outlive that call. The last tests call the extension readers and the code translators
 * without judging a chain.
 */
#include <optional>

#include "base/result.h"
#include "tests/ssl/cert/signed_anew.h"
#include "tests/ssl/chain_holder.h"
#include "tests/support/heap_probe.h"

namespace {

// A verdict hook that notes what it is told and answers kAnswer.
struct Verdict {
    static constexpr int kAnswer = 42;

    // The context keeps the address of this object as hookData, so it must stay where it is while
    // the hooks can run; a copy would not receive the notes.
    explicit Verdict(SslContext& context) {
        context.hookData = this;
        context.chainVerdictHook = [](PeerCertificateInfo* list, uint32_t last, int result,
                                      void* data) {
            auto& self = *static_cast<Verdict*>(data);
            self.chainResult = result;
            self.lastTrustedIndex = last;
            for (; list; list = list->next) {
                // The bytes are copied, so tests can compare them after Judge has returned,
                // whatever becomes of the list.
                self.chain.emplace_back(list->der, list->der + list->length);
                self.indices.push_back(list->trustedIndex);
            }
            return kAnswer;
        };
    }

    // Empty until the hook has run, which tells "never asked" apart from "told 0".
    std::optional<int> chainResult;
    uint32_t lastTrustedIndex = 0;
    std::vector<ByteVector> chain;
    std::vector<uint32_t> indices;
};

// The result is what the hook is told, not what Judge returns. Trusted certificates count from 1
// in the order named, so a lastTrustedIndex of 0 means that the chain is tied to none of them.
struct ChainCase {
    const char* trusted;
    const char* chain;
    int result;
    uint32_t lastTrustedIndex;
};

void ExpectVerdicts(std::initializer_list<ChainCase> cases) {
    for (const ChainCase& expected : cases) {
        SCOPED_TRACE(testing::Message() << expected.trusted << " | " << expected.chain);
        ChainHolder context(expected.trusted, expected.chain);
        const Verdict verdict(context);
        // The hook's answer replaces the result, even a result of 0, so the real outcome must be
        // read from the context or from the Verdict.
        EXPECT_EQ(context.Judge(), Verdict::kAnswer);
        EXPECT_EQ(context.chainResult, expected.result);
        EXPECT_EQ(verdict.chainResult, expected.result);
        EXPECT_EQ(verdict.lastTrustedIndex, expected.lastTrustedIndex);
    }
}

// In the first row client is number 1 and root number 2, so server, which root issued, gives 2.
// With "root intermediate" the chain could lead on to root, but the nearer certificate counts,
// again number 2.
TEST(Chain, AGenuineOneIsTiedToTheNearestTrustedCertificate) {
    ExpectVerdicts({
        {"client root", "server", 0, 2},
        {"client root", "root server", 0, 2},
        {"root", "md5_server", 0, 1},
        {"root", "intermediate chained_server", 0, 1},
        {"root intermediate", "chained_server", 0, 2},
        {"version1_root", "under_version1_root", 0, 1},
        // Nobody asks who signed a trusted certificate.
        {"!version1_root", "!version1_root", 0, 1},
        {"root sha256_server", "sha256_server", 0, 2},
        {"root", "der_constraints_ca under_der_constraints_ca", 0, 1},
    });
}

// A result of 0 alone does not mean trust: "other_root other_server" verifies within itself and
// gives 0, and only the index 0 says that no trusted certificate stands behind it. A hook must
// look at both values. Where the forgery leads to a trusted certificate, as impostor_server does
// to number 1, the signature check fails instead.
TEST(Chain, AForgedOneFailsOrIsTiedToNothing) {
    ExpectVerdicts({
        {"root", "other_root other_server", 0, 0},
        {"root", "impostor_root impostor_server", 0, 0},
        {"root", "impostor_root impostor_intermediate under_impostor_intermediate", 0, 0},
        {"root", "impostor_server", CertError_BadSignature, 1},
        {"root", "root impostor_server", CertError_BadSignature, 1},
        {"root", "root impostor_root impostor_server", CertError_BadSignature, 1},
        {"root", "impostor_root root impostor_server", CertError_BadSignature, 1},
        {"root", "impostor_intermediate under_impostor_intermediate", CertError_BadSignature, 1},
        {"root intermediate", "under_impostor_intermediate", CertError_BadSignature, 2},
        {"root", "!server", CertError_BadSignature, 1},
        {"root", "der_signed_server", 0, 1},
        {"root", "ber_signed_server", CertError_BadSignature, 1},
        {"root", "!intermediate chained_server", CertError_BadSignature, 1},
        {"root", "!root server", CertError_BadSignature, 0},
        {"", "!version1_root", CertError_BadSignature, 0},
        {"root", "root other_root other_server", SslError_BadChain, 1},
        {"root", "other_root root", SslError_BadChain, 1},
    });
}

// Each of these faults is passed to the hook, which may still accept the chain. The last rows fix
// the order: a bad signature hides an expiry, and an expiry hides both an unknown critical
// extension and a missing root. An index above 0 can go with SslError_NoRoot, since a trusted
// intermediate is not itself a root.
TEST(Chain, AnIncompleteOrExpiredOneIsForTheHookToJudge) {
    ExpectVerdicts({
        {"root", "", SslError_BadChain, 0},
        {"root", "root chained_server", SslError_BadChain, 1},
        {"root", "chained_server", SslError_NoRoot, 0},
        {"", "intermediate chained_server", SslError_NoRoot, 0},
        {"intermediate", "chained_server", SslError_NoRoot, 1},
        {"root", "expired_server", SslError_CertificateExpired, 1},
        {"root", "future_server", SslError_CertificateExpired, 1},
        {"root", "ended_before_1970", SslError_CertificateExpired, 1},
        {"root expired_ca", "under_expired_ca", SslError_CertificateExpired, 2},
        // Which fault wins.
        {"root", "!expired_server", CertError_BadSignature, 1},
        {"", "expired_unknown_critical", SslError_CertificateExpired, 0},
    });
}

// The chain of root, `authority` signed anew after `change` to its signed part, and the end entity
// that it issued, as the peer's Certificate message would give it.
int JudgeChangedAuthority(const std::string& authority, void (*change)(BerNode* signedPart)) {
    ChainHolder context("root", "");
    const ByteVector chain[] = {
        TestCertificateBytes("root.der"),
        ChangedCertificate(authority,
                           [&](BerNode* certificate) { change(certificate->firstChild); }),
        TestCertificateBytes("under_" + authority + ".der"),
    };
    for (const ByteVector& der : chain) {
        // The end is looked up anew for each certificate, which keeps the list root first. A
        // failure to insert is returned like a verdict, so the caller sees one code whichever step
        // refuses the chain.
        RETURN_IF_ERROR(CertificateList_Insert(CertificateList_End(&context.peerChain), der));
    }
    return context.Judge();
}

// One reader would take the first of the two and another the last, so neither may be taken: here
// the one would make an authority of a certificate that the other does not.
TEST(Chain, AnAuthorityThatSaysTwoThingsIsRefused) {
    // These two calls change nothing but the signature. They show that signing anew keeps the
    // usual outcome, so CertError_Syntax below must come from the added element.
    EXPECT_EQ(JudgeChangedAuthority("no_ca", [](BerNode*) {}), SslError_BasicConstraints);
    EXPECT_EQ(JudgeChangedAuthority("der_constraints_ca", [](BerNode*) {}), 0);

    // After the [3] block whose basicConstraints say cA FALSE, a second that says TRUE.
    EXPECT_EQ(JudgeChangedAuthority("no_ca",
                                    [](BerNode* signedPart) {
                                        AppendElement(signedPart,
                                                      "a313 3011 300f 0603551d13 0101ff "
                                                      "0405 3003 0101ff");
                                    }),
              CertError_Syntax);
    // After basicConstraints {cA TRUE}, a second one that leaves cA FALSE.
    EXPECT_EQ(JudgeChangedAuthority(
                  "der_constraints_ca",
                  [](BerNode* signedPart) {
                      // Children are counted from 1 here, so the index equal to the count picks
                      // the last one, the extension block. The new extension joins the list inside
                      // that block, whereas the case above adds a whole second block.
                      BerNode* block = BerNode_Child(signedPart, BerNode_ChildCount(signedPart));
                      AppendElement(block->firstChild, "300c 0603551d13 0101ff 0402 3000");
                  }),
              CertError_Syntax);
}

TEST(Chain, NoHookOverrulesAForbiddenUse) {
    const std::pair<const char*, int> cases[] = {
        {"under_client", SslError_BasicConstraints},
        {"no_ca under_no_ca", SslError_BasicConstraints},
        {"version1_ca under_version1_ca", SslError_NoExtension},
        {"non_signing_ca under_non_signing_ca", SslError_BasicConstraints},
        {"purpose_bound_ca under_purpose_bound_ca", SslError_KeyUsage},
        {"eight_unused_bits_ca under_eight_unused_bits_ca", CertError_Syntax},
        {"eight_unused_bits_server", CertError_Syntax},
        {"set_constraints_ca under_set_constraints_ca", CertError_Syntax},
        {"boolean_one_ca under_boolean_one_ca", CertError_Syntax},
        {"trailing_byte_constraints_ca under_trailing_byte_constraints_ca", CertError_Syntax},
        {"intermediate second_intermediate under_second_intermediate", SslError_BasicConstraints},
        {"unknown_critical", SslError_CriticalExtension},
        {"sha256_server", CertError_NotFound},
    };
    for (const auto& [chain, result] : cases) {
        // client is in the trusted list as well, yet under_client is refused: being trusted does
        // not make a certificate an authority.
        ChainHolder context("client root", chain);
        const Verdict verdict(context);
        EXPECT_EQ(context.Judge(), result) << chain;
        // An empty chainResult proves that the hook was not asked, so it had no chance to overrule
        // the fault.
        EXPECT_FALSE(verdict.chainResult);
    }

    // A head that is no root must be an authority, and a missing root is the least of the faults.
    EXPECT_EQ(ChainHolder("", "version1_ca under_version1_ca").Judge(), SslError_NoExtension);
    EXPECT_EQ(ChainHolder("", "unknown_critical").Judge(), SslError_CriticalExtension);
}

TEST(Chain, TheEndEntityMustBeFitForItsRole) {
    // The flags in each row below follow this order. For signing_only the second flag is false, so
    // judging it as ChainRole_EncipheringServer must give SslError_KeyUsage.
    constexpr ChainRole kModes[] = {ChainRole_Client, ChainRole_EncipheringServer,
                                    ChainRole_SigningServer, ChainRole_Own};
    const std::pair<const char*, std::array<bool, 4>> cases[] = {
        {"signing_only", {true, false, true, true}},
        {"enciphering_only", {false, true, false, true}},
        {"critical_server_auth", {false, true, true, true}},
        {"critical_client_auth", {true, false, false, false}},
        {"client", {true, true, true, true}},  // its purpose is not critical
        {"root", {false, false, false, true}},
    };
    for (const auto& [name, fit] : cases) {
        // One context is judged in all four roles, so a verdict must leave nothing behind that
        // alters the next. Without a hook, Judge returns the result itself.
        ChainHolder context("root", name);
        for (size_t i = 0; i < fit.size(); ++i) {
            EXPECT_EQ(context.Judge(kModes[i]), fit[i] ? 0 : SslError_KeyUsage) << name << " " << i;
        }
    }
}

TEST(Chain, CompletionEndsInARingOfIssuers) {
    ChainHolder context("ring_a ring_b", "ring_a");
    const Verdict verdict(context);
    context.Judge();
    // The list is root first, so it reads backwards from the peer's ring_a, number 1: its issuer
    // ring_b, number 2, was put before it, and then ring_a again. There completion must stop, or
    // it would go round for ever.
    EXPECT_EQ(verdict.indices, (std::vector<uint32_t>{1, 2, 1}));
    EXPECT_EQ(verdict.chainResult, SslError_NoRoot);
}

TEST(Chain, TheCheckHookComesFirstAndSeesOnlyWhatVerified) {
    ChainHolder context("root", "intermediate chained_server");
    Verdict verdict(context);
    ASSERT_EQ(context.Judge(), Verdict::kAnswer);
    EXPECT_EQ(verdict.chain, Certificates("root intermediate chained_server"));
    // The root was added from the trusted list and carries its number; the two certificates that
    // the peer sent carry 0.
    EXPECT_EQ(verdict.indices, (std::vector<uint32_t>{1, 0, 0}));

    // Set only after Judge, so that the Verdict has already noted the completed chain to compare
    // with. Both hooks receive the same hookData.
    context.chainCheckHook = [](uint32_t count, const PeerCertificateDer* chain, void* data) {
        std::vector<ByteVector> seen;
        for (const auto& each : std::span(chain, count)) {
            seen.push_back(ToVector({each.der, each.length}));
        }
        // The Verdict appends to its chain at each call, so this would also fail if the verdict
        // hook had run again before this one.
        EXPECT_EQ(seen, static_cast<Verdict*>(data)->chain);
        return Verdict::kAnswer + 1;
    };
    EXPECT_EQ(Ssl_ApplyVerifyHooks(0, &context), Verdict::kAnswer + 1);
    // Given an error, neither hook's answer, 43 or 42, takes its place.
    EXPECT_EQ(Ssl_ApplyVerifyHooks(SslError_NoRoot, &context), SslError_NoRoot);
}

// Not even a hook that accepts every chain may take a lack of memory for one of its faults.
TEST(Chain, ALackOfMemoryIsNeverAVerdict) {
    // Each round lets one more allocation succeed before the failure, until a round meets none and
    // returns. The HasFailure condition ends the loop once an expectation has failed.
    for (size_t failing = 0; !HasFailure(); ++failing) {
        // Declared outside the inner block, so that liveBlocks is read after the context and the
        // Verdict are gone.
        HeapProbe heap;
        {
            ChainHolder context("version1_root other_root", "under_version1_root");
            const Verdict verdict(context);
            // Counted from the allocations already made, so building the context succeeds and the
            // failure falls in Judge.
            heap.failAt = heap.allocations + failing;
            const int result = context.Judge();
            if (!heap.HasFailed()) {
                EXPECT_EQ(verdict.chainResult, 0);
                return;
            }
            // The hook would have answered 42, so a memory code here shows that its answer did not
            // replace the failure.
            EXPECT_TRUE(result == SslError_NoMemory || result == CertError_NoMemory ||
                        result == ToolkitError_NoMemory)
                << result;
        }
        EXPECT_EQ(heap.liveBlocks, 0);
    }
}

TEST(Chain, NoRootGrantsStepUpUnlessTheBuildNamesIt) {
    ChainHolder context("root", "step_up_server");
    ASSERT_EQ(context.Judge(), 0);
    // This is the grant that root and step_up_server earn where root is a step-up root, so a call
    // that wrote nothing would fail below.
    uint32_t grant = StepUpGrant_Primary;
    EXPECT_EQ(Ssl_CheckStepUp(&context, context.peerChain, &grant), 0);
    EXPECT_EQ(grant, StepUpGrant_None);
}

TEST(CertExtension, IsFoundByIndexAndById) {
    // The chain is not judged, so the list holds just these two, with unknown_critical at its
    // head.
    const ChainHolder context("", "unknown_critical version1_root");
    const CertificateRecord* record = &context.peerChain->record;
    CertExtension extension;
    ASSERT_EQ(Cert_GetExtension(record, 0, &extension), 0);
    EXPECT_EQ(extension.objectId, ObjectId_Unknown);
    EXPECT_EQ(extension.critical, 1U);
    EXPECT_EQ(ToHex(extension.value.View()), "0500");

    uint32_t count = 0;
    ASSERT_EQ(Cert_CountExtensions(record, &count), 0);
    EXPECT_EQ(Cert_GetExtension(record, count - 1, &extension), 0);
    // Indices run from 0 to count - 1, and the first one past the end gives SslError_NoExtension,
    // the same code as a search that finds nothing.
    EXPECT_EQ(Cert_GetExtension(record, count, &extension), SslError_NoExtension);
    EXPECT_EQ(Cert_FindExtension(record, ObjectId_KeyUsage, &extension), SslError_NoExtension);
    EXPECT_EQ(Cert_GetExtension(&context.peerChain->next->record, 0, &extension),
              SslError_NoExtension);
}

TEST(CertExtension, IsReadAsDerWritesIt) {
    const std::pair<const char*, int> cases[] = {
        {"30 0c 0603551d13 0101ff 0402 3000", 0},
        {"30 08 0603551d13 0101ff", SslError_BadArgument},
        {"30 07 0603551d13 3000", SslError_BadArgument},
        {"30 09 0603551d13 8402 3000", SslError_BadArgument},
        {"30 0b 0603551d13 2404 0402 3000", CertError_Syntax},
        {"30 0c 0603551d13 010101 0402 3000", CertError_Syntax},
        {"30 0e 0603551d13 0101ff 0402 3000 0500", CertError_Syntax},
    };
    for (const auto& [hex, code] : cases) {
        CertExtension extension;
        // The decoded tree is a temporary that is gone after this statement, so only the code is
        // compared and extension is not read afterwards.
        EXPECT_EQ(Cert_ReadExtension(DecodedTree(hex).get(), &extension), code) << hex;
    }
}

// Several codes can share one translation, as 3001, 3011 and 3012 all give -6988, so it cannot be
// reversed. The source matters too: 518 stays 518 as a certificate code but becomes -7000 as a
// toolkit code.
TEST(ErrorTranslation, LeavesCodesWithoutACounterpartAlone) {
    const std::pair<int, int> certificateCodes[] = {
        {0, 0},        {3000, -6981}, {3001, -6988}, {3004, -7000}, {3011, -6988},
        {3012, -6988}, {3013, -6992}, {3014, 3014},  {3015, 3015},  {518, 518},
    };
    for (const auto& [code, expected] : certificateCodes) {
        EXPECT_EQ(CertError_ToSsl(code), expected);
    }

    const std::pair<int, int> toolkitCodes[] = {
        {0, 0},       {512, -6996}, {518, -7000}, {519, 519}, {523, 523},
        {533, -6999}, {540, -6977}, {546, -6981}, {547, 547},
    };
    for (const auto& [code, expected] : toolkitCodes) EXPECT_EQ(ToolkitError_ToSsl(code), expected);
}

}  // namespace
