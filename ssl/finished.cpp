// Finished, with which each side proves that it has the keys and saw the same handshake.
#include "base/result.h"
#include "ssl/handshake.h"
#include "ssl/messages.h"

int Ssl_EncodeFinished(SslRecord* out, SslContext* context) {
    const auto sender =
        SslContext_IsServer(context) ? FinishedSender_Server : FinishedSender_Client;
    FinishedHash hash;
    // This uses up `ownFinishedHash`, so one handshake yields one Finished.
    // Ssl_SendHandshakeMessage hashes the message after encoding it, so the hash does not cover
    // the Finished itself.
    RETURN_IF_ERROR(Ssl_ComputeFinishedHash(hash, &context->ownFinishedHash, sender, context));
    return Ssl_WrapMessage(out, HandshakeType_Finished, hash);
}

int Ssl_ProcessFinished(uint32_t length, const uint8_t* body, SslContext* context) {
    if (length != kFinishedHashSize) return SslError_Protocol;

    // The label is that of the peer: a server expects a hash made with FinishedSender_Client.
    const auto sender =
        SslContext_IsServer(context) ? FinishedSender_Client : FinishedSender_Server;
    FinishedHash expected;
    RETURN_IF_ERROR(Ssl_ComputeFinishedHash(expected, &context->peerFinishedHash, sender, context));
    return Ssl_CheckProof({body, length}, expected);
}
