/*
 * Sets up, configures, resets and tears down the connection context that the rest of the engine
 * shares. SslContext_Init must come first, since the setters work on a constructed context.
 * SslContext_ResetHandshake drops what belongs to a single handshake and keeps settings and active
 * ciphers, and SslContext_Dispose builds on it to release everything else. Much of the state is
 * bits in `flags`, changed and read through SslContext_SetFlag and SslContext_TestFlag.
 */
#include "ssl/context.h"

#include <iterator>
#include <new>

#include "base/memory.h"
#include "base/result.h"
#include "ssl/chain.h"
#include "ssl/record.h"

namespace {

// In the order of SslExportPolicy.
constexpr uint32_t kExportPolicyFlags[] = {
    SslFlag_StrongSuites | SslFlag_ExportSuites,
    SslFlag_StrongSuites,
    SslFlag_ExportSuites,
    SslFlag_ExportSuites | SslFlag_StepUpAllowed,
};

// SslFlag_HandshakeDone is not among these: it survives a reset, so that application data can
// still be taken during a later handshake. The export policy and read mode survive as well.
constexpr uint32_t kFlagsOfOneHandshake =
    SslFlag_ClientCertificateReceived | SslFlag_CertificateRequested |
    SslFlag_RsaCertificateAccepted | SslFlag_SendCertificateVerify | SslFlag_Resumed |
    SslFlag_StepUpPending | SslFlag_RenegotiationRequested;

void FreeCaNames(SslContext* context) {
    while (CaNameNode* node = context->caNames) {
        // The list moves on before its old head is deleted, so it ends empty and a second call
        // does nothing.
        context->caNames = node->next;
        SslBuffer_Free(&node->name);
        Mem_Delete(node);
    }
}

}  // namespace

size_t SslContext_Size() {
    return sizeof(SslContext);
}

int SslContext_Init(SslContext* context) {
    if (!context) return SslError_BadArgument;

    // Constructs in the caller's raw memory, zeroing the members that have no initial value of
    // their own. Nothing held there before is released, so a context in use must be disposed of
    // first.
    new (context) SslContext();
    SslContext_SetVersion(context, SslVersion_Undetermined);
    SslContext_SetSide(context, SslSide_Client);
    SslContext_SetReadMode(context, SslReadMode_Fill);
    SslContext_SetExportPolicy(context, SslExportPolicy_AllSuites);
    context->suite = &kNullCipherSuite;
    context->suiteId = kNullCipherSuite.id;
    // The record code calls through these pointers from the first record on, so they must name the
    // null specs and not be null.
    context->readState = context->writeState = {.mac = &kNullMacSpec, .cipher = &kNullCipherSpec};
    // The context stores its own address here, so it must not be copied or moved in memory after
    // this.
    context->cancel = {SslContext_CancelAdapter, context};
    return 0;
}

// Leaves the active read and write states alone, because the connection goes on under them until
// new ones are activated.
void SslContext_ResetHandshake(SslContext* context) {
    SslContext_SetFlag(context, kFlagsOfOneHandshake, false);
    CertificateList_Free(std::exchange(context->peerChain, nullptr));
    context->chainResult = 0;
    KeyObject_Destroy(&context->peerTempKey);
    AlgorithmObject_Destroy(&context->dhAgreement);
    if (!SslContext_IsServer(context)) FreeCaNames(context);  // a server's are its own setting

    for (SslBuffer* buffer : {&context->sessionId, &context->cachedEntry, &context->peerDhPublic,
                              &context->ownDhPublic, &context->preMasterSecret}) {
        SslBuffer_Free(buffer);
    }
    for (CipherState* pending : {&context->pendingReadState, &context->pendingWriteState}) {
        // The cipher context must be released before the wipe, which would lose the pointer to it.
        // A wiped state has no specs either and needs CipherState_Start before use.
        CipherState_Finish(pending);
        Mem_Wipe(pending, sizeof *pending);
    }
}

int SslContext_Dispose(SslContext* context) {
    SslContext_ResetHandshake(context);
    CertificateList_Free(context->trustedList);
    CertificateList_Free(context->localChain);
    while (WriteQueueEntry* entry = context->writeQueue) {
        context->writeQueue = entry->next;
        Mem_Delete(entry);
    }
    KeyObject_Destroy(&context->privateKey);
    KeyObject_Destroy(&context->tempKey);
    AlgorithmObject_Destroy(&context->dhParams);
    HandshakeHash_Free(context);
    for (SslBuffer* buffer :
         {&context->peerId, &context->offeredSuites, &context->configuredSuites,
          &context->reassembly, &context->recordBuffer, &context->pendingData}) {
        SslBuffer_Free(buffer);
    }
    // The reset above has already emptied a client's list; this call is for a server's, which the
    // reset keeps.
    FreeCaNames(context);
    CipherState_Finish(&context->readState);
    CipherState_Finish(&context->writeState);
    // Erases the secrets still held inside the structure itself, such as the MAC secrets. The
    // memory belongs to the caller, and the context needs SslContext_Init before it can be used
    // again.
    Mem_Wipe(context, sizeof *context);
    return 0;
}

void SslContext_SetFlag(SslContext* context, uint32_t bits, bool on) {
    context->flags = on ? context->flags | bits : context->flags & ~bits;
}

bool SslContext_TestFlag(const SslContext* context, uint32_t bits) {
    // With several bits given, one of them being set is enough.
    return (context->flags & bits) != 0;
}

int SslContext_SetSide(SslContext* context, int side) {
    SslContext_SetFlag(context, SslFlag_Server, side == SslSide_Server);
    // The next handshake step starts a new handshake from this state, so the side has to be chosen
    // before the connection is under way.
    context->state = SslState_Idle;
    return 0;
}

int SslContext_SetVersion(SslContext* context, uint32_t version) {
    context->version = version;
    // SslVersion_Undetermined counts as capable of SSL 3.0 too; SslVersion_Ssl2 alone clears the
    // flag.
    SslContext_SetFlag(context, SslFlag_Ssl3Capable, version != SslVersion_Ssl2);
    return 0;
}

int SslContext_SetExportPolicy(SslContext* context, int policy) {
    if (!context || policy < 0 || policy >= std::ssize(kExportPolicyFlags)) {
        return SslError_BadArgument;
    }
    // The old policy's bits go first, or moving from policy 0 to policy 1 would leave
    // SslFlag_ExportSuites set.
    SslContext_SetFlag(context, SslFlag_StrongSuites | SslFlag_ExportSuites | SslFlag_StepUpAllowed,
                       false);
    SslContext_SetFlag(context, kExportPolicyFlags[policy], true);
    return 0;
}

int SslContext_SetReadMode(SslContext* context, int mode) {
    if (!context || (mode != SslReadMode_Fill && mode != SslReadMode_OneRecord)) {
        return SslError_BadArgument;
    }
    // With the flag set, Ssl_Read returns after one record of data; without it, it goes on until
    // the buffer is full.
    SslContext_SetFlag(context, SslFlag_ReadOneRecord, mode == SslReadMode_OneRecord);
    return 0;
}

int SslContext_SetCipherSuites(SslContext* context, const SslBuffer* list) {
    if (!context || !SuiteList_IsValid(list)) return SslError_BadArgument;
    return SslBuffer_Assign(&context->configuredSuites, list->Bytes());
}

int SslContext_SetRandomCallback(SslContext* context, SslRandomCallback callback) {
    context->randomCallback = callback;
    return 0;
}

int SslContext_SetReadCallback(SslContext* context, SslReadCallback callback) {
    context->readCallback = callback;
    return 0;
}

int SslContext_SetWriteCallback(SslContext* context, SslWriteCallback callback) {
    context->writeCallback = callback;
    return 0;
}

int SslContext_SetIoHandle(SslContext* context, void* ioHandle) {
    context->ioHandle = ioHandle;
    return 0;
}

int SslContext_SetChainVerdictHook(SslContext* context, SslChainVerdictHook hook) {
    context->chainVerdictHook = hook;
    return 0;
}

// The chain runs from issuer to end certificate, so `atFront` adds an issuer and the other choice
// adds a new last certificate. A null `der` adds nothing and can be used to verify what is there.
// A certificate that fails verification stays in the chain.
int SslContext_AddLocalCertificate(SslContext* context, uint32_t length, const uint8_t* der,
                                   bool atFront, bool verify) {
    if (der) {
        CertificateNode** chain = &context->localChain;
        RETURN_IF_ERROR(
            CertificateList_Insert(atFront ? chain : CertificateList_End(chain), {der, length}));
    }
    return verify ? Ssl_VerifyChain(context->localChain, context, ChainRole_Own) : 0;
}

int SslContext_AddTrustedCertificate(SslContext* context, uint32_t length, const uint8_t* der,
                                     uint32_t trustedIndex) {
    if (!der) return SslError_BadArgument;
    // CheckSignature takes a trusted index of 0 to mean a certificate that is not trusted, so
    // callers should number from 1.
    return CertificateList_Insert(&context->trustedList, {der, length}, trustedIndex);
}

int SslContext_SetPrivateKey(SslContext* context, KeyObject** key) {
    // Takes ownership and leaves the caller's pointer null. Setting the key that is already held
    // must not destroy it, hence the comparison.
    if (*key != context->privateKey) KeyObject_Destroy(&context->privateKey);
    context->privateKey = std::exchange(*key, nullptr);
    return 0;
}

int SslContext_CountPeerCertificates(const SslContext* context, uint32_t* count) {
    *count = CertificateList_Count(context->peerChain);
    return 0;
}

int SslContext_FillRandom(SslContext* context, ByteSpan bytes) {
    // There is no built-in source of randomness: without a callback, steps such as
    // Ssl_MakePreMasterSecret fail.
    if (!context->randomCallback) return SslError_BadArgument;
    return context->randomCallback(bytes.size(), bytes.data(), context->randomData);
}

// Has the untyped signature that the toolkit's cancel hook calls; `handle` is the context stored
// by SslContext_Init. The progress callback's result goes back to the toolkit unchanged, and 0
// stands in when there is no callback.
int SslContext_CancelAdapter(void* handle) {
    return handle ? SslContext_ReportProgress(static_cast<SslContext*>(handle)) : 0;
}

int SslContext_ReportProgress(SslContext* context) {
    return context->progressCallback ? context->progressCallback(context->progressData) : 0;
}
