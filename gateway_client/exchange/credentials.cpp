#include "gateway_client/exchange/credentials.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "base/memory.h"
#include "base/result.h"
#include "base/scope_guard.h"

namespace {

int LoadLocalChain(SslContext* context, const KeyFileBlocks& blocks) {
    for (const KeyFileEntry* block = blocks.First(KeyFileLabel_Certificate); block;
         block = KeyFileBlocks::After(block)) {
        RETURN_IF_ERROR(SslContext_AddLocalCertificate(
            context, block->value.length, block->value.data, /*atFront=*/true, /*verify=*/false));
    }
    const int result =
        SslContext_AddLocalCertificate(context, 0, nullptr, /*atFront=*/true, /*verify=*/true);
    const bool isTolerated = result == SslError_CertificateExpired || result == SslError_NoRoot ||
                             result == CertError_BadSignature;
    return isTolerated ? 0 : result;
}

// A number as the magnitude that it is, whatever zeros lead it.
ByteView Magnitude(const ByteItem& number) {
    ByteView bytes = number.View();
    while (!bytes.empty() && bytes.front() == 0) bytes = bytes.subspan(1);
    return bytes;
}

bool AreEqual(const ByteItem& a, const ByteItem& b) {
    return std::ranges::equal(Magnitude(a), Magnitude(b));
}

// The merchant's certificate comes first in the file. A key that is not the one of its public key
// could sign nothing that the gateway would take.
int CheckKeyIsTheCertificates(KeyObject* key, const KeyFileBlocks& blocks) {
    const KeyFileEntry* block = blocks.First(KeyFileLabel_Certificate);
    if (!block) return SslError_NoPrivateKey;
    CertificateRecord certificate = {};
    const ScopeGuard freeCertificate([&] { CertificateRecord_Free(&certificate); });
    RETURN_IF_ERROR(CertError_ToSsl(X509_DecodeDer(&block->value, &certificate)));

    const RsaPublicKeyInfo* published = nullptr;
    const RsaPrivateKeyInfo* held = nullptr;
    RETURN_IF_ERROR(ToolkitError_ToSsl(
        KeyObject_GetInfo(&published, certificate.publicKey, KeyInfo_RsaPublic)));
    RETURN_IF_ERROR(ToolkitError_ToSsl(KeyObject_GetInfo(&held, key, KeyInfo_RsaPrivateCrt)));
    const bool matches = AreEqual(published->modulus, held->modulus) &&
                         AreEqual(published->publicExponent, held->publicExponent);
    return matches ? 0 : SslError_NoPrivateKey;
}

int LoadPrivateKey(SslContext* context, const KeyFileBlocks& blocks) {
    const KeyFileEntry* block = blocks.First(KeyFileLabel_RsaPrivateKey);
    if (!block) return SslError_NoPrivateKey;

    BerTree tree;
    RETURN_IF_ERROR(CertError_ToSsl(Ber_DecodeTree(block->value, tree)));
    OwnedKey key;
    RETURN_IF_ERROR(ToolkitError_ToSsl(KeyObject_Create(key.Address())));
    RETURN_IF_ERROR(CertError_ToSsl(Rsa_DecodePrivateKey(tree.get(), key)));
    RETURN_IF_ERROR(CheckKeyIsTheCertificates(key, blocks));
    return SslContext_SetPrivateKey(context, key.Address());
}

int TrustEveryCertificate(SslContext* context, const KeyFileBlocks& blocks) {
    uint32_t index = 0;
    for (const KeyFileEntry* block = blocks.First(KeyFileLabel_Certificate); block;
         block = KeyFileBlocks::After(block)) {
        RETURN_IF_ERROR(SslContext_AddTrustedCertificate(context, block->value.length,
                                                         block->value.data, ++index));
    }
    return 0;
}

}  // namespace

int KeyFileBlocks::Read(const char* path) {
    if (!path) return SslError_BadArgument;
    // The stream's own buffer would be freed with the private key still in it.
    Wiped<std::array<char, 4096>> streamBuffer;
    std::FILE* stream = std::fopen(path, "r");
    if (!stream) return SslError_Io;
    const ScopeGuard closeStream([&] { std::fclose(stream); });
    if (std::setvbuf(stream, streamBuffer.data(), _IOFBF, streamBuffer.size()) != 0) {
        return SslError_Io;
    }
    return KeyFile_Read(stream, &entries_);
}

int Ssl_LoadTrustedRoots(SslContext* context, const KeyFileBlocks& keyFile) {
    if (!context) return SslError_BadArgument;
    return TrustEveryCertificate(context, keyFile);
}

int Ssl_LoadIdentity(SslContext* context, const KeyFileBlocks& keyFile) {
    if (!context) return SslError_BadArgument;
    RETURN_IF_ERROR(LoadLocalChain(context, keyFile));
    return LoadPrivateKey(context, keyFile);
}

int Ssl_LoadTrustedRoots(SslContext* context, const char* path) {
    if (!context || !path) return SslError_BadArgument;
    KeyFileBlocks keyFile;
    RETURN_IF_ERROR(CertError_ToSsl(keyFile.Read(path)));
    return Ssl_LoadTrustedRoots(context, keyFile);
}

int Ssl_LoadIdentity(SslContext* context, const char* path) {
    if (!context || !path) return SslError_BadArgument;
    KeyFileBlocks keyFile;
    const int read = keyFile.Read(path);
    if (read == SslError_Io) return SslError_Io;
    if (read != 0) return SslError_NoPrivateKey;
    return Ssl_LoadIdentity(context, keyFile);
}
