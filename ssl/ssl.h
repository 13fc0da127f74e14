// The SSL engine: one SSL 3.0 or SSL 2.0 connection, as client or server, over the caller's
// transport.
//
// The caller allocates SslContext_Size() bytes, calls SslContext_Init and gives the context its
// callbacks, certificates and key. Ssl_Handshake, Ssl_Write, Ssl_Read and Ssl_Close then drive the
// connection, and SslContext_Dispose ends it. The engine has no socket, thread or random source of
// its own: one thread at a time drives a context, and every callback runs inside one of its calls.
//
// Results are 0 or an SslError; a callback's or a hook's own code is passed on unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bytes.h"
#include "crypto/crypto.h"
#include "ssl/cert/cert.h"

struct SslContext;

enum SslError : int {
    SslError_NoMemory = -7000,
    SslError_Unsupported = -6999,    // the peer's version, compression method or key exchange
    SslError_Toolkit = -6997,        // a cryptographic operation failed
    SslError_Protocol = -6996,       // a malformed or unexpected record or message
    SslError_Negotiation = -6995,    // no acceptable cipher suite
    SslError_AlertReceived = -6994,  // a fatal alert, or a warning that counts as one
    SslError_WouldBlock = -6993,     // nothing is lost: repeat the operation later
    SslError_Io = -6992,
    SslError_NoSession = -6991,
    SslError_Closed = -6990,  // by either side, or the transport ended between two records
    SslError_Failed = -6989,  // the context failed earlier
    SslError_BadCertificate = -6988,
    SslError_BadChain = -6986,  // empty, or an issuer is not the subject before it
    SslError_CertificateExpired = -6985,
    SslError_NoRoot = -6983,  // the chain does not start with a self-signed certificate
    SslError_NoExtension = -6982,
    SslError_BadArgument = -6981,
    SslError_PeerClosed = -6980,
    SslError_NoPrivateKey = -6978,
    SslError_BadSignature = -6977,
    SslError_BasicConstraints = -6976,
    SslError_CriticalExtension = -6975,
    SslError_KeyUsage = -6974,
};

// The engine's codes for those of the layers below. A code without a counterpart stays as it is.
int CertError_ToSsl(int code);
int ToolkitError_ToSsl(int code);

enum SslSide : int {
    SslSide_Server = 1,
    SslSide_Client = 2,
};

enum SslVersion : uint32_t {
    SslVersion_Undetermined = 0,  // opens in the SSL 2.0 form and speaks either protocol
    SslVersion_Ssl2 = 2,
    SslVersion_Ssl3WithSsl2Hello = 100,
    SslVersion_Ssl3Only = 101,
    SslVersion_Ssl3 = 0x0300,  // negotiated
};

enum SslSuite : uint16_t {
    SslSuite_Null = 0x0000,
    SslSuite_RsaNullMd5 = 0x0001,
    SslSuite_RsaNullSha = 0x0002,
    SslSuite_RsaExportRc4Md5 = 0x0003,
    SslSuite_RsaRc4Md5 = 0x0004,
    SslSuite_RsaRc4Sha = 0x0005,
    SslSuite_RsaExportRc2Md5 = 0x0006,
    SslSuite_RsaExportDesSha = 0x0008,
    SslSuite_RsaDesSha = 0x0009,
    SslSuite_RsaDes3Sha = 0x000A,
    SslSuite_DhAnonRc4Md5 = 0x0018,
    SslSuite_DhAnonDesSha = 0x001A,
    SslSuite_DhAnonDes3Sha = 0x001B,
};

enum SslExportPolicy : int {
    SslExportPolicy_AllSuites = 0,
    SslExportPolicy_StrongOnly = 1,
    SslExportPolicy_ExportOnly = 2,
    SslExportPolicy_ExportWithStepUp = 3,  // strong suites once the server's certificate allows it
};

enum SslReadMode : int {
    SslReadMode_Fill = 0,  // Ssl_Read fills the buffer unless the peer closes
    SslReadMode_OneRecord = 1,
};

enum SslFlag : uint32_t {
    SslFlag_Server = 1 << 0,
    SslFlag_Ssl3Capable = 1 << 1,               // SSL 2.0 carries the rollback marker
    SslFlag_RequestClientCertificate = 1 << 2,  // the one flag that a program sets itself
    SslFlag_ClientCertificateReceived = 1 << 3,
    SslFlag_CertificateRequested = 1 << 4,
    SslFlag_RsaCertificateAccepted = 1 << 5,
    SslFlag_SendCertificateVerify = 1 << 6,
    SslFlag_ReadOneRecord = 1 << 7,
    SslFlag_Resumable = 1 << 8,  // the session cache is usable in this handshake
    SslFlag_Resumed = 1 << 9,
    SslFlag_StrongSuites = 1 << 10,
    SslFlag_ExportSuites = 1 << 11,
    SslFlag_StepUpAllowed = 1 << 12,
    SslFlag_StepUpCertificate = 1 << 13,  // a certificate that grants step-up was seen
    SslFlag_StepUpPending = 1 << 14,      // the client renegotiates after this handshake
    SslFlag_SteppedUp = 1 << 15,
    SslFlag_HandshakeDone = 1 << 16,           // stays set through later handshakes
    SslFlag_RenegotiationRequested = 1 << 17,  // a server sent a HelloRequest
};

// The engine's byte buffer. It holds nothing while `data` is null, whatever `length` says.
struct SslBuffer {
    uint32_t length = 0;
    uint8_t* data = nullptr;

    ByteSpan Bytes() const { return {data, data ? length : 0}; }
};

// One of the peer's certificates as a hook sees it, valid during that call only.
struct PeerCertificateDer {
    uint32_t length;
    const uint8_t* der;
};

struct PeerCertificateInfo {
    PeerCertificateInfo* next;
    uint32_t length;
    const uint8_t* der;
    uint32_t trustedIndex;  // of the trusted certificate that it equals, or 0
    CertificateRecord* record;
};

// Makes every random value of the engine, so it must be cryptographically secure.
using SslRandomCallback = int (*)(uint32_t count, uint8_t* buffer, void* randomData);

// The transport. `done` receives the number of bytes moved, whatever the result: 0,
// SslError_WouldBlock, SslError_PeerClosed or SslError_Io. After a 0 with fewer than `count` bytes
// the engine goes on with the rest at once.
using SslReadCallback = int (*)(uint32_t count, uint8_t* buffer, uint32_t* done, void* ioHandle);
using SslWriteCallback = int (*)(uint32_t count, const uint8_t* data, uint32_t* done,
                                 void* ioHandle);

// Asked during long cryptographic operations; nonzero cancels.
using SslProgressCallback = int (*)(void* progressData);

// The session cache, keyed by the session id on a server and by the peer id on a client. Add must
// copy the entry. On a hit, get stores a copy from Mem_Alloc in `out`, which the context then owns.
using SslCacheAddCallback = int (*)(uint32_t keyLength, const uint8_t* key, uint32_t entryLength,
                                    const uint8_t* entry, void* cacheData);
using SslCacheGetCallback = int (*)(uint32_t keyLength, const uint8_t* key, SslBuffer* out,
                                    void* cacheData);
using SslCacheDeleteCallback = int (*)(uint32_t keyLength, const uint8_t* key, void* cacheData);

// The hooks have the last word on the peer's chain, which they see root first; 0 accepts it. The
// check hook sees only a chain that verified. The verdict hook, used when there is no check hook,
// also sees one that is broken, badly signed, expired or without a root; `lastTrustedIndex` belongs
// to the trusted certificate nearest the end entity and is 0 when the chain has none.
using SslChainCheckHook = int (*)(uint32_t count, const PeerCertificateDer* chain, void* hookData);
using SslChainVerdictHook = int (*)(PeerCertificateInfo* chain, uint32_t lastTrustedIndex,
                                    int chainResult, void* hookData);

// Told of each completed SSL 3.0 handshake; its error becomes the handshake's result.
using SslHandshakeDoneCallback = int (*)(uint16_t suiteId, void* doneData);

size_t SslContext_Size();

// Makes a client of undetermined version that offers every RSA suite which encrypts.
int SslContext_Init(SslContext* context);

// Frees all that the context owns and wipes the record, which the caller then frees.
int SslContext_Dispose(SslContext* context);

void SslContext_SetFlag(SslContext* context, uint32_t bits, bool on);
bool SslContext_TestFlag(const SslContext* context, uint32_t bits);  // any of them

int SslContext_SetSide(SslContext* context, int side);
int SslContext_SetVersion(SslContext* context, uint32_t version);
int SslContext_SetExportPolicy(SslContext* context, int policy);
int SslContext_SetReadMode(SslContext* context, int mode);

// Copies a list of 16-bit suite ids in host byte order, the preferred one first.
int SslContext_SetCipherSuites(SslContext* context, const SslBuffer* list);

// Every connection needs these.
int SslContext_SetRandomCallback(SslContext* context, SslRandomCallback callback);
int SslContext_SetReadCallback(SslContext* context, SslReadCallback callback);
int SslContext_SetWriteCallback(SslContext* context, SslWriteCallback callback);
int SslContext_SetIoHandle(SslContext* context, void* ioHandle);

int SslContext_SetChainVerdictHook(SslContext* context, SslChainVerdictHook hook);

// Adds a certificate to the own chain, which runs from the root at the front to the end entity.
// With `verify` the result is that of verifying the chain, and a null `der` only verifies. Bytes
// that are no certificate give the certificate layer's code, here and for a trusted certificate.
int SslContext_AddLocalCertificate(SslContext* context, uint32_t length, const uint8_t* der,
                                   bool atFront, bool verify);

// `trustedIndex`, from 1, names the certificate to the verdict hook.
int SslContext_AddTrustedCertificate(SslContext* context, uint32_t length, const uint8_t* der,
                                     uint32_t trustedIndex);

// The context takes the key over, and the caller's handle becomes null.
int SslContext_SetPrivateKey(SslContext* context, KeyObject** key);

int SslContext_CountPeerCertificates(const SslContext* context, uint32_t* count);

// The remaining settings (the session cache and the peer id, the check hook, the progress and done
// callbacks, the callbacks' user data, a server's temporary key and Diffie-Hellman parameters) are
// plain fields. A program that needs them includes ssl/context.h and assigns them before the
// handshake.

// Completes a handshake and sends all that is queued. This, Ssl_Write and Ssl_Read give
// SslError_Closed on a closed context and SslError_Failed on a failed one. A handshake that either
// side has refused leaves the context failed.
int Ssl_Handshake(SslContext* context);

// Starts the handshake if need be, sends what is queued, and reads and processes one record.
int Ssl_HandshakeStep(SslContext* context);

// `count` holds the bytes to send, and then the bytes accepted: all or none. Accepted bytes are
// queued even when the result is SslError_WouldBlock, and leave with the next flush. Runs the
// handshake first if none has completed, as does Ssl_Read.
int Ssl_Write(const uint8_t* data, uint32_t* count, SslContext* context);

// `count` holds the room in `buffer`, and then the bytes delivered, whatever the result. The peer's
// close_notify shows as a successful read that is short. Renegotiation runs inside this call: a
// client follows the server's HelloRequest, and a server refuses a ClientHello that it did not ask
// for with a HelloRequest (handshake_failure).
int Ssl_Read(uint8_t* buffer, uint32_t* count, SslContext* context);

// A write callback that succeeds without taking a byte ends the flush with SslError_Io.
int Ssl_FlushWriteQueue(SslContext* context);

// Sends close_notify behind whatever is queued, a fatal alert included; a context that has failed,
// or that the peer's close_notify has closed, sends only what is queued. The context is closed
// whatever the result, and a transport that is already broken is no error.
int Ssl_Close(SslContext* context);

// The calendar time, in seconds since 1970-01-01 00:00 UTC.
int64_t Clock_Now();
