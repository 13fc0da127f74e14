// Whether a certificate chain is acceptable. A chain runs from its root to its end entity.
#pragma once

#include "ssl/cert_extension.h"
#include "ssl/context.h"

enum ChainRole : uint32_t {
    ChainRole_Root = 0,       // a self-signed head
    ChainRole_Authority = 1,  // any other issuer
    // The end entity has one of these, which is called the mode of the verification.
    ChainRole_Client = 2,
    ChainRole_EncipheringServer = 3,  // the key exchange encrypts to its key
    ChainRole_SigningServer = 4,      // its key signs a temporary key
    ChainRole_Own = 5,
};

// Completes and verifies the peer's chain, stores `chainResult`, and gives the final result: the
// hooks' answer for the results that they may overrule, and any other result as it is.
int Ssl_JudgePeerChain(SslContext* context, ChainRole mode);

// Puts issuers from the trusted list in front of the peer's chain, and gives each certificate that
// is, byte for byte, a trusted one its trusted index.
int Ssl_CompletePeerChain(SslContext* context);

// Gives 0 or the first of these that is wrong: links and signatures, extensions, validity periods,
// an unknown critical extension, a missing root. Codes of the layers below pass unchanged.
//
// A result of 0 says that each certificate is trusted or was signed by the one before it. It does
// not say that any is trusted, since anyone can make a root: that is for the hooks to ask.
int Ssl_VerifyChain(CertificateNode* chain, SslContext* context, ChainRole mode);

// `depth` is the number of certificates below the node.
int Ssl_CheckBasicConstraints(SslContext* context, CertificateNode* node, ChainRole role,
                              uint32_t depth);
int Ssl_CheckExtension(SslContext* context, const CertExtension* extension, ChainRole role);
int Ssl_CheckKeyUsage(SslContext* context, const CertExtension* extension, ChainRole role);
int Ssl_CheckExtendedKeyUsage(SslContext* context, const CertExtension* extension, ChainRole role);

// The hooks' answer on the peer's chain; without a hook, `chainResult` itself.
int Ssl_ApplyVerifyHooks(int chainResult, SslContext* context);

// Step-up lets an export client use strong ciphers with a server whose certificate says so.
enum StepUpGrant : uint32_t {
    StepUpGrant_None = 0,
    StepUpGrant_Alternate = 1,
    StepUpGrant_Primary = 2,
};

// Grants it when `chainResult` is 0, the end entity lists a step-up purpose, and the head has the
// key of one of the roots in ssl/step_up_roots.h.
int Ssl_CheckStepUp(SslContext* context, CertificateNode* chain, uint32_t* grant);

// ObjectId_AlternateStepUp, else ObjectId_StepUp, else 0.
int Ssl_GetStepUpPurpose(CertificateNode* node, uint32_t* purpose);

// The SHA-1 digest of the node's RSAPublicKey in DER.
int Ssl_HashRootKey(SslContext* context, CertificateNode* node, uint8_t digest[kSha1DigestLength]);
