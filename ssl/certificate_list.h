// The engine's lists of certificates. A chain runs from the root at the head to the end entity.
#pragma once

#include "base/bytes.h"
#include "ssl/cert/cert.h"

struct CertificateNode {
    CertificateNode* next;
    ByteString der;
    uint32_t trustedIndex;  // of the trusted certificate that it equals, or 0
    CertificateRecord record;
    bool borrowed;  // `der` and `record` belong to a node of the trusted list
};

// Copies and decodes a certificate into a new node in front of `*link`. A failure, which is
// SslError_NoMemory or the decoder's own code, leaves the list as it was.
int CertificateList_Insert(CertificateNode** link, ByteView der, uint32_t trustedIndex = 0);

// The same for a node that shares what `owner` holds.
int CertificateList_InsertBorrowed(CertificateNode** link, const CertificateNode& owner);

// The link behind the last node, where an insertion appends.
CertificateNode** CertificateList_End(CertificateNode** list);

// The end entity of a chain; null for an empty one.
CertificateNode* CertificateList_Last(CertificateNode* list);

uint32_t CertificateList_Count(const CertificateNode* list);

int CertificateList_Free(CertificateNode* list);
