/*
 * Settles on one cipher suite that both sides list. Ssl_NegotiateSuite turns wire entries into
 * 16-bit ids, CipherSuite_Choose finds the first shared one in the preferred order, and only a
 * match reaches Ssl_SelectSuite.
 */
#include "ssl/suite_choice.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/result.h"
#include "ssl/context.h"

int CipherSuite_Choose(const SslBuffer* received, uint16_t* chosen, bool peerOrder,
                       SslContext* context) {
    const auto preferred = SuiteList_Ids(peerOrder ? *received : context->offeredSuites);
    const auto accepted = SuiteList_Ids(peerOrder ? context->offeredSuites : *received);
    // With 5, 4 received and 4, 5 offered, `peerOrder` gives 5 and our own order gives 4.
    const auto common = std::ranges::find_first_of(preferred, accepted);

    *chosen = common == preferred.end() ? kNoSuite : *common;
    // Entries that name no suite arrive as kNoSuite, so a match on that value counts as none.
    return *chosen == kNoSuite ? SslError_Negotiation : 0;
}

int Ssl_NegotiateSuite(ByteView list, const SuiteListForm& form, SslContext* context) {
    const size_t count = list.size() / form.entrySize;
    ScopedBuffer received;
    RETURN_IF_ERROR(SslBuffer_Alloc(&received, count * sizeof(uint16_t)));
    ByteReader entries(list);
    std::generate_n(reinterpret_cast<uint16_t*>(received.data), count,
                    [&] { return form.toSuiteId(entries.Number(form.entrySize)); });

    uint16_t chosen = kNoSuite;
    RETURN_IF_ERROR(CipherSuite_Choose(&received, &chosen, form.peerOrder, context));
    return Ssl_SelectSuite(chosen, context);
}
