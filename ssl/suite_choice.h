// Choosing the cipher suite from those that the peer lists.
#pragma once

#include "ssl/ssl.h"

constexpr uint16_t kNoSuite = 0xFFFF;

// Picks one of the `received` ids, which are in host byte order, that the context offers: the
// peer's favourite with `peerOrder`, else our own. With none in common the result is
// SslError_Negotiation and kNoSuite.
int CipherSuite_Choose(const SslBuffer* received, uint16_t* chosen, bool peerOrder,
                       SslContext* context);

// How a message lists suites.
struct SuiteListForm {
    uint32_t entrySize;
    uint16_t (*toSuiteId)(uint32_t entry);  // kNoSuite for an entry that names none
    bool peerOrder;
};

// For entries that are suite ids themselves, whatever their size.
constexpr uint16_t SuiteList_PlainId(uint32_t entry) {
    return entry < kNoSuite ? static_cast<uint16_t>(entry) : kNoSuite;
}

// Chooses from a list as it came on the wire and makes the choice the context's suite.
int Ssl_NegotiateSuite(ByteView list, const SuiteListForm& form, SslContext* context);
