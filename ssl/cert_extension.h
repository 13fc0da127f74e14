// The extensions of a decoded certificate. Results are the engine's: SslError_NoExtension for one
// that is not there. Only a malformed one may give a code of the certificate layer.
#pragma once

#include "ssl/ssl.h"

struct CertExtension {
    uint32_t objectId;  // ObjectId_Unknown when the table lacks it
    uint32_t critical;
    ByteString value;  // a view, valid while the record lives
};

int Cert_FindExtension(const CertificateRecord* record, uint32_t objectId, CertExtension* out);
int Cert_CountExtensions(const CertificateRecord* record, uint32_t* count);
int Cert_GetExtension(const CertificateRecord* record, uint32_t index, CertExtension* out);

// `extension` is a child of a record's `extensions`.
int Cert_ReadExtension(const BerNode* extension, CertExtension* out);
