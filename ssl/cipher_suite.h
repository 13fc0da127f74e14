// The cipher suites that the engine knows, and the choice of those that a context offers.
#pragma once

#include <span>

#include "ssl/cipher_spec.h"
#include "ssl/mac_spec.h"
#include "ssl/ssl.h"

// The suites use only None, Rsa, RsaExport and DhAnon. The state machine knows which messages the
// others would take, but their encoders and processors answer SslError_Unsupported.
enum KeyExchangeKind : uint32_t {
    KeyExchangeKind_None = 0,
    KeyExchangeKind_Rsa = 1,
    KeyExchangeKind_RsaExport = 2,
    KeyExchangeKind_DhDss = 3,
    KeyExchangeKind_DhDssExport = 4,
    KeyExchangeKind_DhRsa = 5,
    KeyExchangeKind_DhRsaExport = 6,
    KeyExchangeKind_DheDss = 7,
    KeyExchangeKind_DheDssExport = 8,
    KeyExchangeKind_DheRsa = 9,
    KeyExchangeKind_DheRsaExport = 10,
    KeyExchangeKind_DhAnon = 11,
    KeyExchangeKind_DhAnonExport = 12,
    KeyExchangeKind_Fortezza = 13,
};

// False when the server sends no certificate.
constexpr bool KeyExchange_IsCertified(KeyExchangeKind kind) {
    return kind != KeyExchangeKind_None && kind != KeyExchangeKind_DhAnon &&
           kind != KeyExchangeKind_DhAnonExport;
}

// The longest RSA modulus, in bytes, that an export suite may encrypt to.
constexpr uint32_t kMaxExportModulusLength = 64;

struct CipherSuiteEntry {
    uint16_t id;
    bool exportable;
    KeyExchangeKind keyExchange;
    const MacSpec* mac;
    const CipherSpec* cipher;
};

// What a context points at before a suite is negotiated. CipherSuite_Find does not know it.
extern const CipherSuiteEntry kNullCipherSuite;

// SslError_Negotiation for an unknown id.
int CipherSuite_Find(uint16_t id, const CipherSuiteEntry** entry);

// Makes `id` the context's `suiteId` and `suite`; SslError_Negotiation for an unknown one.
int Ssl_SelectSuite(uint16_t id, SslContext* context);

inline bool SuiteList_IsValid(const SslBuffer* list) {
    return list && list->data && list->length % sizeof(uint16_t) == 0;
}

// The ids in a list such as `offeredSuites`.
inline std::span<const uint16_t> SuiteList_Ids(const SslBuffer& list) {
    return {reinterpret_cast<const uint16_t*>(list.data), list.Bytes().size() / sizeof(uint16_t)};
}

// Fills an empty buffer with every suite that is neither anonymous nor without a cipher.
int Ssl_BuildDefaultSuites(SslBuffer* out);

// Fills an empty buffer with the ids of `list` that the export policy allows and for which a server
// has the keys. There may be none.
int Ssl_BuildOfferedSuites(const SslBuffer* list, SslBuffer* out, SslContext* context);
