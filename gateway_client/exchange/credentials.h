// Loads the merchant's key file into an SSL context. The file holds the merchant's certificate,
// then its issuers up to the root, and the merchant's RSA private key. Results are 0, an SslError,
// or the certificate layer's code for a block that is no certificate.
#pragma once

#include "ssl/ssl.h"

// The blocks of a key file as it was read once, so that both loaders can take them.
class KeyFileBlocks {
public:
    KeyFileBlocks() = default;
    KeyFileBlocks(const KeyFileBlocks&) = delete;
    KeyFileBlocks& operator=(const KeyFileBlocks&) = delete;
    ~KeyFileBlocks() { KeyFile_Free(entries_); }

    // SslError_Io for a file that cannot be opened, else the reader's result.
    int Read(const char* path);

    const KeyFileEntry* First(KeyFileLabel label) const {
        return KeyFile_Find(entries_, KeyFileKind_Block, label);
    }

    // The next block with the same label.
    static const KeyFileEntry* After(const KeyFileEntry* block) {
        return KeyFile_Find(block->next, KeyFileKind_Block, block->id);
    }

private:
    KeyFileEntry* entries_ = nullptr;
};

// Trusts every certificate of the file, numbered from 1 in file order. 0 when all were added, also
// when there was none.
int Ssl_LoadTrustedRoots(SslContext* context, const char* path);

// Sets the own chain and the private key, the file's first RSA PRIVATE KEY block. A chain that has
// expired, has no root or is badly signed is taken all the same: that is for the gateway to judge.
// A file that cannot be read as a key file, or whose key is not that of its first certificate (by
// modulus and public exponent), gives SslError_NoPrivateKey.
int Ssl_LoadIdentity(SslContext* context, const char* path);

// The same two from blocks that were read before: the exchange reads the file once for both.
int Ssl_LoadTrustedRoots(SslContext* context, const KeyFileBlocks& keyFile);
int Ssl_LoadIdentity(SslContext* context, const KeyFileBlocks& keyFile);
