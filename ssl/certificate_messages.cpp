// Certificate, and the client's side of CertificateRequest and CertificateVerify.
#include <algorithm>

#include "base/byte_reader.h"
#include "base/memory.h"
#include "base/result.h"
#include "ssl/chain.h"
#include "ssl/handshake.h"
#include "ssl/messages.h"
#include "ssl/toolkit.h"

namespace {

// The end entity goes first on the wire.
void WriteChain(auto& message, const CertificateNode* chain) {
    // The recursion reaches the end of the list before anything is written, which reverses the
    // order: root, authority, end entity goes out as end entity, authority, root.
    if (!chain) return;
    WriteChain(message, chain->next);
    message.Vector24(chain->der.View());
}

// Derives from the key exchange what the peer's end entity must be fit for. On the client's side
// the peer's chain must not be empty, since the export case reads the key of its last node.
int FindPeerRole(ChainRole& role, const SslContext* context) {
    if (SslContext_IsServer(context)) {
        role = ChainRole_Client;
        return 0;
    }
    role = ChainRole_EncipheringServer;
    const KeyExchangeKind keyExchange = context->suite->keyExchange;
    if (keyExchange == KeyExchangeKind_Rsa) return 0;
    if (keyExchange != KeyExchangeKind_RsaExport) return SslError_BadArgument;

    // A key too long for export only signs a temporary one.
    uint32_t modulusLength = 0;
    KeyObject* key = CertificateList_Last(context->peerChain)->record.publicKey;
    RETURN_IF_ERROR(Rsa_ModulusLength(key, &modulusLength));
    if (modulusLength > kMaxExportModulusLength) role = ChainRole_SigningServer;
    return 0;
}

int AddCaName(ByteView name, SslContext* context) {
    // The pointer owns the node until the list takes it, so a failed assignment does not leak it.
    MemPtr<CaNameNode> node(Mem_New<CaNameNode>());
    if (!node) return SslError_NoMemory;
    RETURN_IF_ERROR(SslBuffer_Assign(&node->name, name));

    // Names are put in front, so the list holds them in the reverse of their order on the wire.
    node->next = context->caNames;
    context->caNames = node.release();
    return 0;
}

}  // namespace

int Ssl_EncodeCertificate(SslRecord* out, SslContext* context) {
    if (!SslContext_IsServer(context)) {
        // A client has to prove with a signature that it holds the key of its certificate.
        SslContext_SetFlag(context, SslFlag_SendCertificateVerify, true);
    }
    // Run once to measure and again to write, so that the length in front always agrees with the
    // certificates behind it.
    const auto chain = [&](auto& message) { WriteChain(message, context->localChain); };
    return Ssl_BuildMessage(out, HandshakeType_Certificate, [&](auto& message) {
        message.U24(Layout_Size(chain));
        chain(message);
    });
}

int Ssl_ProcessCertificate(uint32_t length, const uint8_t* body, SslContext* context) {
    ByteReader message(body, length);
    ByteReader certificates(message.Vector24());
    if (!message.Finished()) return SslError_Protocol;

    // The context lets go of the old chain before it is freed, so it never points to freed nodes,
    // even if a later step fails.
    CertificateList_Free(std::exchange(context->peerChain, nullptr));
    while (!certificates.AtEnd()) {
        const ByteView der = certificates.Vector24();
        if (!certificates.Ok()) return SslError_Protocol;
        // Each certificate goes in front of the one before it, so the wire's end entity,
        // authority, root is stored root first, as the verification expects.
        RETURN_IF_ERROR(CertificateList_Insert(&context->peerChain, der));
    }
    // An empty list is well formed but leaves no end entity, which FindPeerRole needs.
    if (!context->peerChain) return SslError_BadChain;

    ChainRole role{};
    RETURN_IF_ERROR(FindPeerRole(role, context));
    return Ssl_JudgePeerChain(context, role);
}

int Ssl_ProcessCertificateRequest(uint32_t length, const uint8_t* body, SslContext* context) {
    ByteReader message(body, length);
    const ByteView types = message.Vector8();
    ByteReader names(message.Vector16());
    if (!message.Finished() || types.empty()) return SslError_Protocol;

    // Other types are passed over without an error; the flag just stays as it was.
    if (std::find(types.begin(), types.end(), kRsaSigningCertificateType) != types.end()) {
        SslContext_SetFlag(context, SslFlag_RsaCertificateAccepted, true);
    }
    while (!names.AtEnd()) {
        const ByteView name = names.Vector16();
        if (!names.Ok()) return SslError_Protocol;
        RETURN_IF_ERROR(AddCaName(name, context));
    }
    return 0;
}

int Ssl_EncodeCertificateVerify(SslRecord* out, SslContext* context) {
    FinishedHash hash;
    // The hash covers the handshake before this message, so it is taken before the message is
    // built.
    RETURN_IF_ERROR(
        Ssl_ComputeFinishedHash(hash, &context->verifyHash, FinishedSender_None, context));

    ScopedBuffer signature;
    RETURN_IF_ERROR(Ssl_RunRsa(RsaOperation_Sign, context->privateKey, hash, &signature, context));
    return Ssl_BuildMessage(out, HandshakeType_CertificateVerify,
                            [&](auto& message) { message.Vector16(signature.Bytes()); });
}
