// A context that has received a chain, without a handshake around it.
#pragma once

#include <gtest/gtest.h>

#include <sstream>

#include "ssl/chain.h"
#include "tests/support/certificates/certificates.h"

// The certificates with these names, which blanks separate. After a "!" the signature is spoilt.
inline std::vector<ByteVector> Certificates(const std::string& names) {
    std::vector<ByteVector> certificates;
    std::istringstream words(names);
    for (std::string name; words >> name;) {
        const bool spoilt = name.starts_with('!');
        certificates.push_back(TestCertificateBytes(name.substr(spoilt ? 1 : 0) + ".der"));
        if (spoilt) certificates.back().back() ^= 1;
    }
    return certificates;
}

struct ChainHolder : SslContext {
    // The trusted certificates are numbered from 1, and the chain is named root first.
    ChainHolder(const std::string& trusted, const std::string& chain) {
        SslContext_Init(this);
        uint32_t index = 0;
        for (const ByteVector& der : Certificates(trusted)) {
            EXPECT_EQ(CertificateList_Insert(&trustedList, der, ++index), 0);
        }
        for (const ByteVector& der : Certificates(chain)) {
            EXPECT_EQ(CertificateList_Insert(CertificateList_End(&peerChain), der), 0);
        }
    }
    ChainHolder(const ChainHolder&) = delete;
    ~ChainHolder() { SslContext_Dispose(this); }

    int Judge(ChainRole mode = ChainRole_EncipheringServer) {
        return Ssl_JudgePeerChain(this, mode);
    }
};
