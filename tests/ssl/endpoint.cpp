/*
 * Drives one side of the SSL engine over two byte queues in memory. The constructor hands the
 * engine callbacks together with the object's own address, through which they find the queues, the
 * random generator and the verdict count. Set-up steps record their first failure instead of
 * returning it, and Handshake reports it before it calls the engine. Handshake, Read and Write
 * repeat a call that would block while there is still something to move, so a test can treat a
 * transport of single bytes like any other.
 */
#include "tests/ssl/endpoint.h"

#include <algorithm>

#include "base/result.h"
#include "ssl/toolkit.h"
#include "tests/support/certificates/certificates.h"

namespace {

constexpr uint32_t kDhPrivateBits = 160;

int LoadPrivateKey(const std::string& name, KeyObject** key) {
    const ByteVector der = TestCertificateBytes(name + ".key.der");
    BerTree tree;
    RETURN_IF_ERROR(Ber_DecodeTree(ByteString_Of(der), tree));
    RETURN_IF_ERROR(KeyObject_Create(key));
    return Rsa_DecodePrivateKey(tree.get(), *key);
}

int LoadDhGroup(AlgorithmObject** object) {
    const ByteVector der = TestCertificateBytes("dh1024.der");
    BerTree tree;
    RETURN_IF_ERROR(Ber_DecodeTree(ByteString_Of(der), tree));
    DhParams group{.privateValueBits = kDhPrivateBits};
    // The children count from 1: the prime comes first, then the base.
    RETURN_IF_ERROR(BerNode_GetUnsigned(BerNode_Child(tree.get(), 1), &group.prime));
    RETURN_IF_ERROR(BerNode_GetUnsigned(BerNode_Child(tree.get(), 2), &group.base));
    return Ssl_NewAlgorithm(object, AlgInfo_DhParams, &group);
}

int AddSession(uint32_t keyLength, const uint8_t* key, uint32_t length, const uint8_t* entry,
               void* store) {
    // An entry stored again under the same key replaces the earlier one.
    static_cast<SessionStore*>(store)->insert_or_assign(ToVector({key, keyLength}),
                                                        ToVector({entry, length}));
    return 0;
}

int GetSession(uint32_t keyLength, const uint8_t* key, SslBuffer* out, void* store) {
    const auto& sessions = *static_cast<SessionStore*>(store);
    const auto found = sessions.find(ToVector({key, keyLength}));
    return found == sessions.end() ? SslError_NoSession : SslBuffer_Assign(out, found->second);
}

int DeleteSession(uint32_t keyLength, const uint8_t* key, void* store) {
    static_cast<SessionStore*>(store)->erase(ToVector({key, keyLength}));
    return 0;
}

}  // namespace

Endpoint::Endpoint(SslSide side) {
    SslContext_Init(&context);
    SslContext_SetSide(&context, side);
    SslContext_SetRandomCallback(&context, Random);
    SslContext_SetReadCallback(&context, Receive);
    SslContext_SetWriteCallback(&context, Send);
    SslContext_SetChainVerdictHook(&context, Judge);
    // The context keeps this address, so the object must stay in place until its destructor has
    // disposed of the context.
    SslContext_SetIoHandle(&context, this);
    context.randomData = context.hookData = this;

    const ByteVector root = TestCertificateBytes("root.der");
    Note(SslContext_AddTrustedCertificate(&context, root.size(), root.data(), 1));
}

void Endpoint::Offer(std::vector<uint16_t> suites) {
    // The length counts bytes, not suites: two suites make 4.
    const SslBuffer list{static_cast<uint32_t>(suites.size() * sizeof(uint16_t)),
                         reinterpret_cast<uint8_t*>(suites.data())};
    Note(SslContext_SetCipherSuites(&context, &list));
}

void Endpoint::UseIdentity(const std::string& name) {
    // Leaves a null chain, so that a second call starts afresh instead of adding to the old chain.
    // Issuers have to be added after this call, or they are dropped here.
    CertificateList_Free(std::exchange(context.localChain, nullptr));
    AddToChain(name);
    KeyObject* key = nullptr;
    Note(LoadPrivateKey(name, &key));
    SslContext_SetPrivateKey(&context, &key);
}

void Endpoint::AddToChain(const std::string& name) {
    const ByteVector der = TestCertificateBytes(name + ".der");
    Note(SslContext_AddLocalCertificate(&context, der.size(), der.data(), true, false));
}

// The context holds only the store's address, so the store must outlive its use by the endpoint.
// Endpoints of successive connections share one store to resume a session.
void Endpoint::UseCache(SessionStore& store) {
    context.cacheAddCallback = AddSession;
    context.cacheGetCallback = GetSession;
    context.cacheDeleteCallback = DeleteSession;
    context.cacheData = &store;
    Note(SslBuffer_Assign(&context.peerId, Bytes_OfText("peer")));
}

void Endpoint::UseEphemeralKeys() {
    Note(LoadPrivateKey("server512", &context.tempKey));
    Note(LoadDhGroup(&context.dhParams));
}

int Endpoint::Handshake() {
    RETURN_IF_ERROR(setUpResult_);
    int result = 0;
    do {
        result = Ssl_Handshake(&context);
    } while (CanGoOn(result));
    if (result != 0) Ssl_FlushWriteQueue(&context);
    return result;
}

int Endpoint::Write(std::string_view text) {
    uint32_t count = text.size();
    int result = Ssl_Write(Bytes_OfText(text).data(), &count, &context);
    // An unchanged count means that the engine took the whole text and only its sending is
    // unfinished, so flushing is enough; a second Ssl_Write would send the text twice. A lower
    // count ends the loop at once and the caller gets the would-block.
    while (result == SslError_WouldBlock && count == text.size()) {
        result = Ssl_FlushWriteQueue(&context);
    }
    return result;
}

int Endpoint::Read() {
    int result = 0;
    do {
        std::array<uint8_t, 1000> buffer;
        uint32_t count = buffer.size();
        result = Ssl_Read(buffer.data(), &count, &context);
        received += Bytes_AsText({buffer.data(), count});
    } while (result == 0 || CanGoOn(result));
    // What the last call queued, such as an alert, still has to reach `outgoing`.
    Ssl_FlushWriteQueue(&context);
    return result == SslError_WouldBlock ? 0 : result;
}

int Endpoint::Random(uint32_t count, uint8_t* buffer, void* self) {
    // generate_n takes its generator by value. Without std::ref each call would advance a copy and
    // hand out the same bytes again.
    std::generate_n(buffer, count, std::ref(static_cast<Endpoint*>(self)->random_));
    return 0;
}

int Endpoint::Receive(uint32_t count, uint8_t* buffer, uint32_t* done, void* self) {
    auto& endpoint = *static_cast<Endpoint*>(self);
    ByteVector& bytes = endpoint.incoming;
    *done = std::min<size_t>(endpoint.trickle ? 1 : count, bytes.size());
    std::copy_n(bytes.begin(), *done, buffer);
    bytes.erase(bytes.begin(), bytes.begin() + *done);
    // A short read still delivers what there is: with 5 bytes asked for and 3 queued, `done` is 3
    // and the result is would-block.
    return *done == count ? 0 : SslError_WouldBlock;
}

int Endpoint::Send(uint32_t count, const uint8_t* data, uint32_t* done, void* self) {
    auto& endpoint = *static_cast<Endpoint*>(self);
    *done = endpoint.trickle ? 1 : count;
    endpoint.outgoing.insert(endpoint.outgoing.end(), data, data + *done);
    return *done == count ? 0 : SslError_WouldBlock;
}

// A failure that the engine has already found stands. Otherwise a chain with a trustedIndex of 0
// is refused, while a null chain, from a peer without a certificate, passes.
int Endpoint::Judge(PeerCertificateInfo* chain, uint32_t trustedIndex, int result, void* self) {
    ++static_cast<Endpoint*>(self)->verdicts;
    RETURN_IF_ERROR(result);
    return chain && trustedIndex == 0 ? SslError_NoRoot : 0;
}

void Endpoint::Note(int result) {
    // Later failures often follow from the first, so only the first is kept.
    if (setUpResult_ == 0) setUpResult_ = result;
}

bool Endpoint::CanGoOn(int result) const {
    // With no input left and nothing queued for sending, another call could only block again.
    return result == SslError_WouldBlock && (!incoming.empty() || context.writeQueue);
}
