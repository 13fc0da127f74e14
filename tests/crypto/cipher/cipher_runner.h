#pragma once

#include "tests/crypto/helpers.h"

// The entry points of one direction.
struct CipherSide {
    decltype(&Encrypt_Init) init;
    decltype(&Encrypt_Update) update;
    decltype(&Encrypt_Final) final;
};

constexpr CipherSide kEncrypting = {Encrypt_Init, Encrypt_Update, Encrypt_Final};
constexpr CipherSide kDecrypting = {Decrypt_Init, Decrypt_Update, Decrypt_Final};

// Drives a cipher object in one direction and gathers what it writes. Each call gets a buffer of
// exactly the room that it is told, so the sanitizer sees a write beyond it.
class CipherRunner {
public:
    CipherRunner(const CipherSide& side, AlgInfoAccessor algorithm, const void* parameters)
        : object(MakeAlgorithm(algorithm, parameters)), side_(side) {}

    int Init(KeyObject* key, MethodList methods) {
        return side_.init(object, key, methods, nullptr);
    }

    int Update(ByteView in) { return Update(in, in.size() + kCbcBlockLength); }
    int Update(ByteView in, uint32_t room) {
        return Gather(room, [&](uint8_t* out, uint32_t* length) {
            return side_.update(object, out, length, room, in.data(), in.size(), nullptr, nullptr);
        });
    }

    int Final(uint32_t room = 2 * kCbcBlockLength) {
        return Gather(room, [&](uint8_t* out, uint32_t* length) {
            return side_.final(object, out, length, room, nullptr, nullptr);
        });
    }

    // What has been written since the last time, in hex.
    std::string Take() { return std::exchange(output_, {}); }

    // The output length that the last call reported, whatever its result.
    uint32_t Reported() const { return reported_; }

    std::string Message(const std::vector<ByteView>& pieces) {
        for (const ByteView piece : pieces) EXPECT_EQ(Update(piece), 0);
        EXPECT_EQ(Final(), 0);
        return Take();
    }

    OwnedAlgorithm object;

private:
    template <typename Call>
    int Gather(uint32_t room, Call call) {
        ByteVector out(room);
        uint32_t length = UINT32_MAX;
        const int result = call(out.data(), &length);
        reported_ = length;
        if (result == 0) output_ += ToHex(ByteView(out).first(length));
        return result;
    }

    CipherSide side_;
    std::string output_;
    uint32_t reported_ = 0;
};
