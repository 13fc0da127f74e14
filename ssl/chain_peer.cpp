// The peer's chain: tying it to the trusted list, and putting it before the hooks.
#include "base/memory.h"
#include "base/result.h"
#include "ssl/chain.h"

namespace {

// Leaves `issuer` null when no trusted certificate has the name.
int FindTrustedIssuer(const SslContext* context, BerNode* name, const CertificateNode*& issuer) {
    // The first certificate with the name wins. A comparison that fails also stops the loop, with
    // `issuer` not null, so callers must look at the result first.
    for (issuer = context->trustedList; issuer; issuer = issuer->next) {
        const int names = Name_Compare(issuer->record.subject, name);
        if (names != CertError_NameMismatch) return names;
    }
    return 0;
}

// A name only proposes an issuer; verifying the chain shows whether it signed. The bound ends a
// ring of trusted certificates that name one another.
int AddTrustedIssuers(SslContext* context) {
    // Each pass adds at most one issuer. With two trusted certificates that name each other, two
    // are added, and the third pass returns with `left` at 0.
    for (uint32_t left = CertificateList_Count(context->trustedList);; --left) {
        const CertificateRecord& head = context->peerChain->record;
        const int names = Name_Compare(head.subject, head.issuer);
        // Equal names give 0: the head names itself as issuer, and there is nothing further to
        // look for.
        if (names != CertError_NameMismatch) return names;
        if (left == 0) return 0;

        const CertificateNode* issuer = nullptr;
        RETURN_IF_ERROR(FindTrustedIssuer(context, head.issuer, issuer));
        if (!issuer) return 0;
        // This moves the head, so the next pass takes its reference afresh and looks for the
        // issuer of the certificate just added.
        RETURN_IF_ERROR(CertificateList_InsertBorrowed(&context->peerChain, *issuer));
    }
}

uint32_t FindTrustedIndex(const SslContext* context, ByteView der) {
    for (const CertificateNode* trusted = context->trustedList; trusted; trusted = trusted->next) {
        if (Bytes_Equal(trusted->der.View(), der)) return trusted->trustedIndex;
    }
    return 0;
}

// These results may be put to a hook; any other, such as a lack of memory, is final.
bool IsForTheHooks(int chainResult) {
    return chainResult == 0 || chainResult == SslError_BadChain ||
           chainResult == SslError_CertificateExpired || chainResult == SslError_NoRoot ||
           chainResult == CertError_BadSignature;
}

int AskCheckHook(uint32_t count, SslContext* context) {
    const auto chain = Mem_NewArray<PeerCertificateDer>(count);
    if (!chain) return SslError_NoMemory;

    // Walks by `count`, which must not exceed the length of the chain, as `node` is not tested.
    // The array dies on return, so the hook may use it only during the call.
    const CertificateNode* node = context->peerChain;
    for (uint32_t i = 0; i < count; ++i, node = node->next) {
        chain[i] = {.length = node->der.length, .der = node->der.data};
    }
    return context->chainCheckHook(count, chain.get(), context->hookData);
}

int AskVerdictHook(uint32_t count, int chainResult, SslContext* context) {
    const auto chain = Mem_NewArray<PeerCertificateInfo>(count);
    if (!chain) return SslError_NoMemory;

    uint32_t lastTrustedIndex = 0;
    CertificateNode* node = context->peerChain;
    for (uint32_t i = 0; i < count; ++i, node = node->next) {
        chain[i] = {.next = node->next ? &chain[i + 1] : nullptr,
                    .length = node->der.length,
                    .der = node->der.data,
                    .trustedIndex = node->trustedIndex,
                    .record = &node->record};
        // The trusted certificate nearest the end entity wins: indices 3, 5, 0 from the root down
        // give 5.
        if (node->trustedIndex != 0) lastTrustedIndex = node->trustedIndex;
    }
    return context->chainVerdictHook(count != 0 ? chain.get() : nullptr, lastTrustedIndex,
                                     chainResult, context->hookData);
}

}  // namespace

int Ssl_CompletePeerChain(SslContext* context) {
    if (!context->peerChain) return 0;
    const int result = AddTrustedIssuers(context);
    // Done even when the search for issuers failed, whose result is returned afterwards. Borrowed
    // nodes have copied their owner's index already.
    for (CertificateNode* node = context->peerChain; node; node = node->next) {
        if (node->trustedIndex != 0) continue;
        node->trustedIndex = FindTrustedIndex(context, node->der.View());
    }
    return result;
}

int Ssl_ApplyVerifyHooks(int chainResult, SslContext* context) {
    uint32_t count = 0;
    RETURN_IF_ERROR(SslContext_CountPeerCertificates(context, &count));
    if (context->chainCheckHook) {
        // This hook can turn down a good chain but not overrule a bad one, and while it is set the
        // verdict hook is not asked.
        return chainResult != 0 ? chainResult : AskCheckHook(count, context);
    }
    return context->chainVerdictHook ? AskVerdictHook(count, chainResult, context) : chainResult;
}

int Ssl_JudgePeerChain(SslContext* context, ChainRole mode) {
    RETURN_IF_ERROR(Ssl_CompletePeerChain(context));
    // Stored before the hooks are asked, so Ssl_CheckStepUp later sees the verification's own
    // result and not a hook's answer.
    const int result = context->chainResult = Ssl_VerifyChain(context->peerChain, context, mode);
    return IsForTheHooks(result) ? Ssl_ApplyVerifyHooks(result, context) : result;
}
