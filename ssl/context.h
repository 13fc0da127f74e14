// The record that holds all of one connection. It owns every list, key, algorithm object and buffer
// in it, also those that a program assigns.
#pragma once

#include <array>

#include "crypto/crypto.h"
#include "ssl/buffer.h"
#include "ssl/certificate_list.h"
#include "ssl/cipher_spec.h"
#include "ssl/cipher_suite.h"
#include "ssl/handshake_hash.h"
#include "ssl/ssl.h"

struct WriteQueueEntry;

constexpr uint32_t kHelloRandomSize = 32;
constexpr uint32_t kMaxSessionIdSize = 32;
constexpr uint32_t kMasterSecretSize = 48;

enum SslState : uint32_t {
    SslState_Idle = 0,
    SslState_Closed = 1,
    SslState_Failed = 2,
    SslState_ServerReady = 3,  // waiting for a hello, or the handshake is complete
    SslState_ClientReady = 4,  // starting, or the handshake is complete
    SslState_AwaitServerHello = 5,
    SslState_AwaitServerHelloAny = 6,  // of either protocol
    SslState_AwaitServerKeyExchange = 7,
    SslState_AwaitServerCertificate = 8,
    SslState_AwaitServerHelloDone = 9,
    SslState_AwaitClientCertificate = 10,
    SslState_AwaitClientKeyExchange = 11,
    SslState_AwaitCertificateVerify = 12,
    SslState_AwaitChangeCipherSpec = 13,
    SslState_AwaitFinished = 14,
    // The rest are SSL 2.0's.
    SslState_AwaitClientMasterKey = 15,
    SslState_AwaitClientFinished = 16,
    SslState_AwaitV2ServerHello = 17,
    SslState_AwaitServerVerify = 18,
    SslState_AwaitServerFinished = 19,
};

// The DER name of an acceptable certificate authority; the node comes from Mem_New.
struct CaNameNode {
    CaNameNode* next;
    SslBuffer name;
};

struct SslContext {
    SslRandomCallback randomCallback;
    void* randomData;
    SslProgressCallback progressCallback;
    void* progressData;
    CancelContext cancel;  // goes to every toolkit operation and asks `progressCallback`
    SslReadCallback readCallback;
    SslWriteCallback writeCallback;
    void* ioHandle;
    SslCacheAddCallback cacheAddCallback;  // the cache is used only when all three are set
    SslCacheGetCallback cacheGetCallback;
    SslCacheDeleteCallback cacheDeleteCallback;
    void* cacheData;
    SslChainCheckHook chainCheckHook;
    SslChainVerdictHook chainVerdictHook;
    void* hookData;
    SslHandshakeDoneCallback doneCallback;
    void* doneData;

    uint32_t version;  // an SslVersion
    SslBuffer sessionId;
    CertificateNode* peerChain;
    KeyObject* peerTempKey;  // from a ServerKeyExchange
    int chainResult;         // of verifying `peerChain`, before the hooks had their say
    SslBuffer peerId;        // a client's cache key; without one it caches nothing
    SslBuffer cachedEntry;

    CipherState readState;
    CipherState writeState;
    CipherState pendingReadState;
    CipherState pendingWriteState;
    uint16_t suiteId;
    const CipherSuiteEntry* suite;

    SslState state;
    CertificateNode* trustedList;  // the one added last comes first
    SslBuffer offeredSuites;       // in this handshake
    SslBuffer configuredSuites;    // the default offer applies while `data` is null
    uint32_t flags;                // SslFlag bits
    uint32_t v2ChallengeLength;
    uint32_t v2ConnectionIdLength;
    CaNameNode* caNames;  // that a client received, or that a server sends

    CertificateNode* localChain;
    KeyObject* privateKey;
    KeyObject* tempKey;            // a server's RSA key of at most 512 bits, for export suites
    AlgorithmObject* dhParams;     // a server's, for anonymous suites
    AlgorithmObject* dhAgreement;  // a client's, in this handshake
    SslBuffer peerDhPublic;
    SslBuffer ownDhPublic;

    std::array<uint8_t, kHelloRandomSize> clientRandom;
    std::array<uint8_t, kHelloRandomSize> serverRandom;
    SslBuffer preMasterSecret;  // freed as soon as the keys are made
    std::array<uint8_t, kMasterSecretSize> masterSecret;
    HandshakeHashPair verifyHash;
    HandshakeHashPair ownFinishedHash;
    HandshakeHashPair peerFinishedHash;

    SslBuffer reassembly;         // room for a handshake message that goes on in the next record
    uint32_t reassemblyReceived;  // how much of it has come
    SslBuffer recordBuffer;       // the record being read
    uint32_t recordReceived;      // how much of it has come
    WriteQueueEntry* writeQueue;
    WriteQueueEntry* writeQueueLast;  // meaningful while the queue is not empty
    SslBuffer pendingData;            // application data that did not fit the reader's buffer
    uint32_t pendingPosition;         // how much of it has been delivered
};

inline bool SslContext_IsServer(const SslContext* context) {
    return SslContext_TestFlag(context, SslFlag_Server);
}

// The state before and after a handshake.
inline SslState SslContext_ReadyState(const SslContext* context) {
    return SslContext_IsServer(context) ? SslState_ServerReady : SslState_ClientReady;
}

// Forgets what belongs to one handshake, so that the next starts clean.
void SslContext_ResetHandshake(SslContext* context);

// Fills `bytes` from the random callback.
int SslContext_FillRandom(SslContext* context, ByteSpan bytes);

// Both give nonzero when the progress callback wants the running operation cancelled.
int SslContext_CancelAdapter(void* handle);
int SslContext_ReportProgress(SslContext* context);
