// No block that is freed during an exchange, by the client or by the C library on its behalf, may
// hold a piece of a secret.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <utility>

#include "tests/gateway_client/fixture.h"
#include "tests/support/certificates/certificates.h"

extern "C" size_t __sanitizer_get_allocated_size(const volatile void* block);

namespace {

constexpr size_t kPieceSize = 12;
constexpr size_t kRoomForFreedBytes = 32 * 1024 * 1024;

// A 2048-bit key opens with its public half, which is no secret.
constexpr size_t kPublicKeyBytes = 280;
constexpr size_t kPublicKeyCharacters = 420;

std::string* freedBytes = nullptr;

template <typename Work>
std::string BytesFreedDuring(Work work) {
    std::string bytes;
    bytes.reserve(kRoomForFreedBytes);
    freedBytes = &bytes;
    work();
    freedBytes = nullptr;
    EXPECT_LT(bytes.size(), kRoomForFreedBytes);
    return bytes;
}

// Knows every short piece of each secret, in both byte orders: big numbers are kept reversed.
class SecretFinder {
public:
    SecretFinder() {
        const ByteVector der = TestCertificateBytes("client.key.der");
        const ByteVector pem = TestCertificateBytes("client.key");
        const std::string_view text = Bytes_AsText(pem);
        Add("private key", Bytes_AsText(der).substr(kPublicKeyBytes));
        Add("private key's text",
            text.substr(0, text.find("-----END")).substr(kPublicKeyCharacters));
    }

    void Add(const char* name, std::string_view secret) {
        for (size_t start = 0; start + kPieceSize <= secret.size(); ++start) {
            const std::string piece(secret.substr(start, kPieceSize));
            names_[piece] = names_[{piece.rbegin(), piece.rend()}] = name;
        }
    }

    // The name of the first secret of which the bytes hold a piece.
    std::string Search(std::string_view bytes) const {
        for (size_t start = 0; start < bytes.size(); ++start) {
            const auto found = names_.find(bytes.substr(start, kPieceSize));
            if (found != names_.end()) return found->second;
        }
        return "nothing";
    }

private:
    std::map<std::string, const char*, std::less<>> names_;
};

using Wiping = GatewayTest;

TEST_F(Wiping, NoFreedBlockHoldsASecret) {
    constexpr char kCardHolder[] = "Janet Quintessa Doe";
    SetText(OrderField_BillingName, kCardHolder);
    gateway_.Script({.revealsSecrets = true});
    const std::string freed = BytesFreedDuring([&] {
        EXPECT_EQ(Process(), 1);
        Order_Destroy(std::exchange(order_, nullptr));
    });

    const std::vector<ByteVector> secrets = gateway_.OnlyVisit().secrets;
    ASSERT_EQ(secrets.size(), 3U);
    SecretFinder finder;
    finder.Add("pre-master secret", Bytes_AsText(secrets[0]));
    finder.Add("master secret", Bytes_AsText(secrets[1]));
    finder.Add("record key", Bytes_AsText(secrets[2]));
    finder.Add("card number", "4111111111111111");
    finder.Add("card holder's name", kCardHolder);
    EXPECT_EQ(finder.Search(freed), "nothing");
}

TEST_F(Wiping, TheSearchWouldFindAKeyLeftInAStreamsBuffer) {
    const std::string freed = BytesFreedDuring([] {
        std::FILE* stream = std::fopen(TestCertificatePath("client.key").c_str(), "r");
        EXPECT_EQ(std::fgetc(stream), '-');
        std::fclose(stream);
    });
    EXPECT_EQ(SecretFinder().Search(freed), "private key's text");
}

}  // namespace

// ASan calls this before it frees any block of the process. It must not allocate.
extern "C" void __sanitizer_free_hook(const volatile void* block) {
    if (!freedBytes) return;
    const size_t room = kRoomForFreedBytes - freedBytes->size();
    freedBytes->append(static_cast<const char*>(const_cast<const void*>(block)),
                       std::min(room, __sanitizer_get_allocated_size(block)));
}
