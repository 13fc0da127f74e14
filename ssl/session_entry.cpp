/*
 * Turns a context's session into one flat block of bytes and back. An entry is the raw header,
 * then the peer's certificates, each behind a 32-bit length, then the offered suites; the header's
 * lengths tell the decoder where to cut. SessionEntry_Decode does the checking, and the getters
 * and SessionEntry_GetChain build on an entry that has passed it.
 */
#include "ssl/session_entry.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/result.h"
#include "ssl/layout.h"
#include "ssl/v2/cipher_kind.h"

namespace {

// The fields add up to 4+32+4+4+2+48+2+4+20+4+4+4+4 = 136. `zero` takes bytes 94 and 95, which
// would otherwise be padding before the 4-byte `chainResult`. The struct goes into entries as raw
// memory, so a changed field makes entries stored earlier unreadable.
static_assert(sizeof(SessionHeader) == 136, "stored entries rely on a layout without padding");

// A trusted certificate is stored as its index. No certificate is as short as that.
constexpr uint32_t kIndexSize = 4;

// Runs once to measure and once to write, so that `certificatesLength` agrees with the bytes that
// follow. A trusted certificate takes 8 bytes: the length 4, then the index.
void WriteCertificates(auto& entry, const CertificateNode* node) {
    for (; node; node = node->next) {
        if (node->trustedIndex != 0) {
            entry.U32(kIndexSize);
            entry.U32(node->trustedIndex);
        } else {
            entry.Vector32(node->der.View());
        }
    }
}

int FillHeader(SessionHeader& header, const SslContext* context) {
    const ByteView sessionId = context->sessionId.Bytes();
    // Checked before the copy, which would otherwise run past the header's fixed array.
    if (sessionId.size() > header.sessionId.size()) return SslError_BadArgument;
    header.sessionIdLength = sessionId.size();
    std::ranges::copy(sessionId, header.sessionId.begin());
    header.created = static_cast<uint32_t>(Clock_Now());
    header.version = context->version;
    header.suiteId = context->suiteId;
    header.masterSecret = context->masterSecret;
    header.chainResult = context->chainResult;
    header.offeredSuitesLength = context->offeredSuites.Bytes().size();
    header.flags = context->flags & kSessionFlags;
    header.certificateCount = CertificateList_Count(context->peerChain);
    header.certificatesLength =
        Layout_Size([&](auto& entry) { WriteCertificates(entry, context->peerChain); });
    return Ssl_HashLocalCertificate(context->localChain, header.localCertificateHash);
}

bool HoldsCertificates(ByteView bytes, uint32_t count) {
    ByteReader certificates(bytes);
    uint32_t found = 0;
    for (; !certificates.AtEnd(); ++found) {
        if (certificates.Vector32().size() < kIndexSize) return false;
    }
    return found == count;
}

// SSL 2.0 resumes with the entry's suite, where SSL 3.0 takes the one of the new hellos.
bool NamesKnownProtocol(const SessionHeader& header) {
    if (header.version != SslVersion_Ssl2) return header.version == SslVersion_Ssl3;
    const CipherSuiteEntry* suite = nullptr;
    return CipherSuite_Find(header.suiteId, &suite) == 0 &&
           SslV2_CipherKindOf(header.suiteId) != kNoCipherKind;
}

int InsertStored(CertificateNode** link, ByteView stored, const CertificateNode* trusted) {
    if (stored.size() != kIndexSize) {
        const int result = CertificateList_Insert(link, stored);
        // Lack of memory keeps a code of its own, so that it isn't taken for a damaged entry.
        if (result == SslError_NoMemory || result == CertError_NoMemory) return SslError_NoMemory;
        return result == 0 ? 0 : SslError_NoSession;
    }

    // The trusted list may have changed since the entry was stored. An index that is gone gives
    // SslError_NoSession rather than a chain with a gap.
    const uint32_t index = ByteReader(stored).U32();
    while (trusted && trusted->trustedIndex != index) trusted = trusted->next;
    return trusted ? CertificateList_InsertBorrowed(link, *trusted) : SslError_NoSession;
}

}  // namespace

int SessionEntry_Encode(SslBuffer* out, const SslContext* context) {
    Wiped<SessionHeader> header;
    RETURN_IF_ERROR(FillHeader(header, context));
    return Layout_Encode(out, [&](auto& entry) {
        entry.Bytes({reinterpret_cast<const uint8_t*>(&header), sizeof(SessionHeader)});
        WriteCertificates(entry, context->peerChain);
        entry.Bytes(context->offeredSuites.Bytes());
    });
}

int SessionEntry_Decode(ByteView bytes, SessionEntry* entry) {
    SessionHeader& header = entry->header;
    ByteReader reader(bytes);
    const auto headerBytes = reader.Bytes(sizeof header);
    if (!reader.Ok()) return SslError_NoSession;
    Mem_Copy(&header, headerBytes.data(), sizeof header);
    entry->certificates = reader.Bytes(header.certificatesLength);
    entry->offeredSuites = reader.Bytes(header.offeredSuitesLength);

    // The three parts must use up the entry exactly: a header of 136 bytes, 8 of certificates and
    // 4 of suites make 148, and a longer or shorter entry is refused. The id length is bounded
    // here because SessionId() cuts the header's array by it.
    const bool sound = reader.Finished() && header.sessionIdLength <= kMaxSessionIdSize &&
                       HoldsCertificates(entry->certificates, header.certificateCount) &&
                       NamesKnownProtocol(header);
    return sound ? 0 : SslError_NoSession;
}

int SessionEntry_GetChain(const SessionEntry& entry, const CertificateNode* trusted,
                          CertificateNode** chain) {
    for (ByteReader certificates(entry.certificates); !certificates.AtEnd();) {
        // Moving to the end each time keeps the stored order. On an error the certificates added
        // so far stay in the caller's chain.
        chain = CertificateList_End(chain);
        RETURN_IF_ERROR(InsertStored(chain, certificates.Vector32(), trusted));
    }
    return 0;
}

int SessionEntry_GetSessionId(uint32_t length, const uint8_t* entry, SslBuffer* out) {
    Wiped<SessionEntry> session;
    RETURN_IF_ERROR(SessionEntry_Decode({entry, length}, &session));
    // SessionId() points into the local `session`, so the id has to be copied out before
    // returning.
    return SslBuffer_Assign(out, session.SessionId());
}

int SessionEntry_GetVersion(uint32_t length, const uint8_t* entry, uint32_t* version) {
    Wiped<SessionEntry> session;
    RETURN_IF_ERROR(SessionEntry_Decode({entry, length}, &session));
    *version = session.header.version;
    return 0;
}

int SessionEntry_GetSuite(uint32_t length, const uint8_t* entry, uint16_t* suite) {
    Wiped<SessionEntry> session;
    RETURN_IF_ERROR(SessionEntry_Decode({entry, length}, &session));
    *suite = session.header.suiteId;
    return 0;
}

int Ssl_HashLocalCertificate(CertificateNode* chain, CertificateHash& hash) {
    hash.fill(0);
    const CertificateNode* endEntity = CertificateList_Last(chain);
    return endEntity ? MacSpec_Hash(&kSha1MacSpec, {endEntity->der.View()}, hash) : 0;
}
