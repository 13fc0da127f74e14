// The merchant's key file, loaded as the gateway client loads it, and a signature with its key.
#include <sys/mman.h>
#include <unistd.h>

#include "base/result.h"
#include "gateway_client/exchange/client_context.h"
#include "gateway_client/exchange/credentials.h"
#include "ssl/context.h"
#include "ssl/toolkit.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/certificates/certificates.h"

namespace {

int LoadFile(ByteView text, SslContext* context) {
    static const int file = memfd_create("key file", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(file);
    Fuzz_Require(ftruncate(file, 0) == 0 && pwrite(file, text.data(), text.size(), 0) >= 0,
                 "the file can be written");

    KeyFileBlocks keyFile;
    RETURN_IF_ERROR(keyFile.Read(path.c_str()));
    RETURN_IF_ERROR(Ssl_LoadTrustedRoots(context, keyFile));
    return Ssl_LoadIdentity(context, keyFile);
}

// Few changes survive base64, so an input may also be the decoded block of the private key.
int LoadBareKey(ByteView der, SslContext* context) {
    BerTree tree;
    RETURN_IF_ERROR(Ber_DecodeTree(ByteString_Of(der), tree));
    RETURN_IF_ERROR(KeyObject_Create(&context->privateKey));
    return Rsa_DecodePrivateKey(tree.get(), context->privateKey);
}

}  // namespace

void Fuzz_Run(ByteView input) {
    for (const auto load : {LoadFile, LoadBareKey}) {
        SslContext* context = nullptr;
        Ssl_CreateClientContext(&context, SslSide_Client);
        const SslContextPtr owner(context);
        if (load(input, context) != 0) continue;

        ScopedBuffer signature;
        Ssl_RunRsa(RsaOperation_Sign, context->privateKey, FinishedHash(), &signature, context);
    }
}

std::vector<ByteVector> Fuzz_Seeds() {
    const ByteVector certificate = TestCertificateBytes("server512.pem");
    const ByteVector key = TestCertificateBytes("server512.key");
    return {
        Fuzz_Join({certificate, TestCertificateBytes("root.pem"), key}),
        Fuzz_Join({Bytes_OfText("Common-name : Acme\r\nsome words\n"), key, certificate}),
        TestCertificateBytes("server512.key.der"),
    };
}
