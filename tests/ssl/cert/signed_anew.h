// Certificates changed after they were made, and signed anew by the peer with their issuer's key.
#pragma once

#include <cryptopp/randpool.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

#include "tests/ssl/cert/decoded.h"
#include "tests/support/certificates/certificates.h"

// The signed part of `der` signed anew over `Hash` with the key of the certificate `issuer`. The
// algorithm that the certificate names stays as it was, and so must suit the hash.
template <typename Hash = CryptoPP::SHA1>
ByteVector SignedAnew(ByteVector der, const std::string& issuer = "root") {
    const ByteVector issuerKey = TestCertificateBytes(issuer + ".key.der");
    CryptoPP::ArraySource source(issuerKey.data(), issuerKey.size(), /*pumpAll=*/true);
    typename CryptoPP::RSASS<CryptoPP::PKCS1v15, Hash>::Signer signer;
    signer.AccessKey().BERDecodePrivateKey(source, /*parametersPresent=*/false, issuerKey.size());

    // The signature's BIT STRING is the third element, whatever may follow it. What cannot be read
    // is left for the reader under test to refuse.
    const DecodedTree certificate(der);
    if (certificate.result != 0) return der;
    const ByteView signedPart = certificate.get()->firstChild->encoding.View();
    const BerNode* signature = BerNode_Child(certificate.get(), 3);
    const size_t start = signature->contents.data - certificate.bytes.data() + 1;
    CryptoPP::RandomPool blinding;
    signer.SignMessage(blinding, signedPart.data(), signedPart.size(), &der[start]);
    return der;
}

// `change` applied to the decoded certificate `name`, which is then encoded and signed anew.
template <typename Change>
ByteVector ChangedCertificate(const std::string& name, Change change,
                              const std::string& issuer = "root") {
    const DecodedTree certificate(TestCertificateBytes(name + ".der"));
    change(certificate.get());
    return SignedAnew(Encoded(certificate.get()), issuer);
}

// Appends a copy of the element `hex` to the children of `parent`.
inline void AppendElement(BerNode* parent, const char* hex) {
    BerNode* element = nullptr;
    BerNode_New(&element);
    BerNode_Copy(DecodedTree(hex).get(), element);
    BerNode_Append(parent, element);
}
