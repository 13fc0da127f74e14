/*
 * Keeps certificates in singly linked lists whose nodes own their contents or borrow them from
 * another node. Insertion works on a link, the pointer that leads to a node, so the same call
 * prepends at the head or appends at the link from CertificateList_End.
 */
#include "ssl/certificate_list.h"

#include <utility>

#include "base/memory.h"
#include "base/result.h"
#include "base/scope_guard.h"
#include "ssl/ssl.h"

int CertificateList_Insert(CertificateNode** link, ByteView der, uint32_t trustedIndex) {
    auto* node = Mem_New<CertificateNode>();
    if (!node) return SslError_NoMemory;
    ScopeGuard release([&] { CertificateList_Free(node); });

    if (ByteString_Copy(der, &node->der) != 0) return SslError_NoMemory;
    RETURN_IF_ERROR(X509_DecodeDer(&node->der, &node->record));

    // Nothing can fail from here on, so the list is touched only once the node is complete.
    release.Dismiss();
    node->trustedIndex = trustedIndex;
    node->next = std::exchange(*link, node);
    return 0;
}

int CertificateList_InsertBorrowed(CertificateNode** link, const CertificateNode& owner) {
    auto* node = Mem_New<CertificateNode>();
    if (!node) return SslError_NoMemory;

    *node = owner;
    // Set after the assignment, which has also copied the owner's own flag and `next`.
    node->borrowed = true;
    node->next = std::exchange(*link, node);
    return 0;
}

CertificateNode** CertificateList_End(CertificateNode** list) {
    while (*list) list = &(*list)->next;
    return list;
}

CertificateNode* CertificateList_Last(CertificateNode* list) {
    while (list && list->next) list = list->next;
    return list;
}

uint32_t CertificateList_Count(const CertificateNode* list) {
    uint32_t count = 0;
    for (; list; list = list->next) ++count;
    return count;
}

int CertificateList_Free(CertificateNode* list) {
    while (list) {
        if (!list->borrowed) {
            CertificateRecord_Free(&list->record);
            ByteString_Free(&list->der);
        }
        // The exchange reads `next` before the node is deleted.
        Mem_Delete(std::exchange(list, list->next));
    }
    return 0;
}
