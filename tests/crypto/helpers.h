// Objects and inputs for the toolkit's tests.
#pragma once

#include <gtest/gtest.h>

#include <random>

#include "crypto/crypto.h"
#include "tests/support/hex.h"

inline OwnedAlgorithm MakeAlgorithm(AlgInfoAccessor algorithm, const void* parameters = nullptr) {
    OwnedAlgorithm object;
    EXPECT_EQ(AlgorithmObject_Create(object.Address()), 0);
    EXPECT_EQ(AlgorithmObject_SetInfo(object, algorithm, parameters), 0);
    return object;
}

inline OwnedKey MakeKey(KeyInfoAccessor form, const void* info) {
    OwnedKey key;
    EXPECT_EQ(KeyObject_Create(key.Address()), 0);
    EXPECT_EQ(KeyObject_SetInfo(key, form, info), 0);
    return key;
}

inline OwnedKey MakeKeyOfBytes(ByteView bytes) {
    const ByteItem item = ByteItem_Of(bytes);
    return MakeKey(KeyInfo_KeyBytes, &item);
}

inline OwnedAlgorithm MakeGenerator(ByteView seed) {
    OwnedAlgorithm random = MakeAlgorithm(AlgInfo_Md5Random);
    EXPECT_EQ(Random_Init(random, RandomMethodList, nullptr), 0);
    EXPECT_EQ(Random_Seed(random, seed.data(), seed.size(), nullptr), 0);
    return random;
}

// Names an algorithm that the toolkit has no accessor for.
template <const AlgorithmInfoType* kType>
int AccessorOf(const AlgorithmInfoType** type) {
    *type = kType;
    return 0;
}

// Inputs that look random and are the same in every run and in both builds.
class SeededInputs {
public:
    uint32_t Between(uint32_t least, uint32_t most) {
        return least + engine_() % (most - least + 1);
    }

    ByteVector Bytes(size_t count) {
        ByteVector bytes(count);
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(engine_());
        return bytes;
    }

    // `whole` cut into pieces of up to `longest` bytes, some of them empty.
    std::vector<ByteView> Pieces(ByteView whole, uint32_t longest) {
        std::vector<ByteView> pieces;
        for (; !whole.empty(); whole = whole.subspan(pieces.back().size())) {
            pieces.push_back(whole.first(std::min<size_t>(Between(0, longest), whole.size())));
        }
        return pieces;
    }

private:
    std::mt19937 engine_;
};
