/*
 * Holds the table of known cipher suites and picks from it. CipherSuite_Find maps an id to its
 * entry, on which selection and filtering both rest. The list builders reserve room for the
 * largest possible result, then append the ids that pass their tests, so a list can end up shorter
 * than its allocation. Ids are kept in the machine's own byte order, as SuiteList_Ids reads them.
 */
#include "ssl/cipher_suite.h"

#include <iterator>

#include "base/memory.h"
#include "base/result.h"
#include "ssl/context.h"
#include "ssl/toolkit.h"

namespace {

// In the order of the default offer.
constexpr CipherSuiteEntry CipherSuiteTable[] = {
    {SslSuite_RsaDes3Sha, false, KeyExchangeKind_Rsa, &kSha1MacSpec, &kDes3CipherSpec},
    {SslSuite_RsaRc4Sha, false, KeyExchangeKind_Rsa, &kSha1MacSpec, &kRc4CipherSpec},
    {SslSuite_RsaRc4Md5, false, KeyExchangeKind_Rsa, &kMd5MacSpec, &kRc4CipherSpec},
    {SslSuite_RsaDesSha, false, KeyExchangeKind_Rsa, &kSha1MacSpec, &kDesCipherSpec},
    {SslSuite_RsaExportRc4Md5, true, KeyExchangeKind_RsaExport, &kMd5MacSpec,
     &kRc4ExportCipherSpec},
    {SslSuite_RsaExportDesSha, true, KeyExchangeKind_RsaExport, &kSha1MacSpec,
     &kDesExportCipherSpec},
    {SslSuite_RsaExportRc2Md5, true, KeyExchangeKind_RsaExport, &kMd5MacSpec,
     &kRc2ExportCipherSpec},
    {SslSuite_DhAnonDes3Sha, false, KeyExchangeKind_DhAnon, &kSha1MacSpec, &kDes3CipherSpec},
    {SslSuite_DhAnonRc4Md5, false, KeyExchangeKind_DhAnon, &kMd5MacSpec, &kRc4CipherSpec},
    {SslSuite_DhAnonDesSha, false, KeyExchangeKind_DhAnon, &kSha1MacSpec, &kDesCipherSpec},
    {SslSuite_RsaNullSha, true, KeyExchangeKind_Rsa, &kSha1MacSpec, &kNullCipherSpec},
    {SslSuite_RsaNullMd5, true, KeyExchangeKind_Rsa, &kMd5MacSpec, &kNullCipherSpec},
};

// The key exchanges for which a server has the keys.
struct ServerKeys {
    bool rsa = false;
    bool exportRsa = false;
    bool diffieHellman = false;

    bool Serve(KeyExchangeKind kind) const {
        switch (kind) {
            case KeyExchangeKind_Rsa: return rsa;
            // The export exchange signs with the certified key and encrypts to a short one, so it
            // needs both.
            case KeyExchangeKind_RsaExport: return rsa && exportRsa;
            case KeyExchangeKind_DhAnon: return diffieHellman;
            default: return false;
        }
    }
};

// Either key may be the short one. With a private key of 128 bytes and a temporary key of 64, the
// first leaves exportRsa false and the second sets it. A key whose modulus cannot be read fails
// the whole call.
int FindServerKeys(ServerKeys& keys, const SslContext* context) {
    keys.rsa = context->localChain && context->privateKey;
    keys.diffieHellman = context->dhParams != nullptr;
    for (KeyObject* key : {context->privateKey, context->tempKey}) {
        if (!key || keys.exportRsa) continue;
        uint32_t modulusLength = 0;
        RETURN_IF_ERROR(Rsa_ModulusLength(key, &modulusLength));
        keys.exportRsa = modulusLength <= kMaxExportModulusLength;
    }
    return 0;
}

// Makes an empty list with room for `size` bytes of ids.
int ReserveList(SslBuffer* list, uint32_t size) {
    RETURN_IF_ERROR(SslBuffer_Alloc(list, size));
    // The allocation sets the length to the full size; AppendId needs it to start at 0, as it
    // writes at that offset.
    list->length = 0;
    return 0;
}

// Does not check for room: the caller must have reserved 2 bytes for each id it may append.
void AppendId(SslBuffer* list, uint16_t id) {
    Mem_Copy(list->data + list->length, &id, sizeof id);
    list->length += sizeof id;
}

}  // namespace

constexpr CipherSuiteEntry kNullCipherSuite = {SslSuite_Null, true, KeyExchangeKind_None,
                                               &kNullMacSpec, &kNullCipherSpec};

int CipherSuite_Find(uint16_t id, const CipherSuiteEntry** entry) {
    for (const CipherSuiteEntry& suite : CipherSuiteTable) {
        if (suite.id != id) continue;
        *entry = &suite;
        return 0;
    }
    // `entry` is left untouched for an unknown id.
    return SslError_Negotiation;
}

int Ssl_SelectSuite(uint16_t id, SslContext* context) {
    context->suiteId = id;
    return CipherSuite_Find(id, &context->suite);
}

int Ssl_BuildDefaultSuites(SslBuffer* out) {
    RETURN_IF_ERROR(ReserveList(out, std::size(CipherSuiteTable) * sizeof(uint16_t)));
    for (const CipherSuiteEntry& suite : CipherSuiteTable) {
        // Of the 12 suites in the table this drops the three anonymous ones and the two without a
        // cipher, whose key length is 0. The result is 7 ids, or 14 bytes.
        if (KeyExchange_IsCertified(suite.keyExchange) && suite.cipher->keyLength > 0) {
            AppendId(out, suite.id);
        }
    }
    return 0;
}

int Ssl_BuildOfferedSuites(const SslBuffer* list, SslBuffer* out, SslContext* context) {
    if (!SuiteList_IsValid(list) || !out) return SslError_BadArgument;

    const bool server = SslContext_IsServer(context);
    ServerKeys keys;
    if (server) RETURN_IF_ERROR(FindServerKeys(keys, context));

    // Each id is appended at most once for each time it is listed, so the input's length is
    // enough.
    RETURN_IF_ERROR(ReserveList(out, list->length));
    for (const uint16_t id : SuiteList_Ids(*list)) {
        const CipherSuiteEntry* suite = nullptr;
        // Unknown ids are dropped without an error, and the rest keep the caller's order.
        if (CipherSuite_Find(id, &suite) != 0) continue;
        if (server && !keys.Serve(suite->keyExchange)) continue;

        // Each suite depends on one flag alone. With just SslFlag_ExportSuites set,
        // SslSuite_RsaDes3Sha is dropped and SslSuite_RsaNullSha, marked exportable, stays.
        const SslFlag permit = suite->exportable ? SslFlag_ExportSuites : SslFlag_StrongSuites;
        if (SslContext_TestFlag(context, permit)) AppendId(out, id);
    }
    return 0;
}
