// Keys and algorithm objects: what they accept, what they give back, and what they own.
#include "crypto/object/algorithm_object.h"
#include "crypto/object/key_object.h"
#include "tests/crypto/helpers.h"
#include "tests/support/allocation_sweep.h"

namespace {

// A key in a form that consists of `length` bytes, in hex, or the code of the refusal.
std::string ReadKey(KeyObject* key, KeyInfoAccessor form, size_t length) {
    // GetInfo yields a bare pointer, so the caller must pass the exact length of the form. A form
    // whose information is a struct, such as KeyInfo_KeyBytes, cannot be read this way.
    const uint8_t* bytes = nullptr;
    const int result = KeyObject_GetInfo(&bytes, key, form);
    return result == 0 ? ToHex({bytes, length}) : std::to_string(result);
}

// Takes a key through its states in order: no object, created but empty, set, and destroyed.
TEST(KeyObject, TakesItsInformationOnce) {
    // As long as the longer of the two forms, so the same buffer is valid input for both.
    const ByteVector bytes(kDes3KeyLength);
    // Reports success but names no type, so the result alone must not be enough for SetInfo and
    // GetInfo.
    const KeyInfoAccessor failing = [](const KeyInfoType**) { return 0; };
    const void* info = nullptr;
    OwnedKey key;
    EXPECT_EQ(KeyObject_SetInfo(key, KeyInfo_DesKey, bytes.data()), ToolkitError_BadKeyObject);
    EXPECT_EQ(KeyObject_GetInfo(&info, key, KeyInfo_DesKey), ToolkitError_BadKeyObject);

    ASSERT_EQ(KeyObject_Create(key.Address()), 0);
    EXPECT_EQ(KeyObject_GetInfo(&info, key, KeyInfo_DesKey), ToolkitError_KeyNotSet);
    // This refusal must leave the key empty, or the next call would get KeyAlreadySet.
    EXPECT_EQ(KeyObject_SetInfo(key, failing, bytes.data()), ToolkitError_WrongOperation);
    EXPECT_EQ(KeyObject_SetInfo(key, KeyInfo_DesKey, bytes.data()), 0);
    EXPECT_EQ(KeyObject_SetInfo(key, KeyInfo_Des3Key, bytes.data()), ToolkitError_KeyAlreadySet);
    EXPECT_EQ(KeyObject_GetInfo(&info, key, failing), ToolkitError_WrongOperation);

    // Destroy gets the address of the handle, so that it can set the handle itself to null.
    KeyObject_Destroy(key.Address());
    EXPECT_EQ(*key.Address(), nullptr);
}

TEST(KeyObject, ConvertsBetweenTheFormsOfASymmetricKey) {
    const std::string refused = std::to_string(ToolkitError_WrongKeyInfo);
    // DES uses the lowest bit of a byte to make its count of set bits odd: 00 becomes 01, ff
    // becomes fe and 12 becomes 13, while 34 has three set bits and stays.
    const std::string mixedParity = "0001feff12345678";
    const std::string oddParity = "0101fefe13345779";
    // Two of the three parts have bytes of even parity, yet the whole must come back unchanged:
    // unlike the single DES form, this one is not adjusted.
    const std::string triple = mixedParity + oddParity + mixedParity;

    // The vector from FromHex is gone after this statement, so the reads below depend on the key
    // object having its own copy.
    const OwnedKey des = MakeKey(KeyInfo_DesKey, FromHex(mixedParity).data());
    EXPECT_EQ(ReadKey(des, KeyInfo_DesKey, kDesKeyLength), oddParity);
    EXPECT_EQ(ReadKey(des, KeyInfo_Des3Key, kDes3KeyLength), refused);
    const ByteItem* bytes = nullptr;
    ASSERT_EQ(KeyObject_GetInfo(&bytes, des, KeyInfo_KeyBytes), 0);
    EXPECT_EQ(ToHex(bytes->View()), oddParity);

    const OwnedKey des3 = MakeKey(KeyInfo_Des3Key, FromHex(triple).data());
    EXPECT_EQ(ReadKey(des3, KeyInfo_Des3Key, kDes3KeyLength), triple);
    EXPECT_EQ(ReadKey(des3, KeyInfo_DesKey, kDesKeyLength), refused);

    // Plain bytes serve as a DES key if their parity is already odd. They are not corrected on
    // this path, so the mixed key is refused.
    EXPECT_EQ(ReadKey(MakeKeyOfBytes(FromHex(oddParity)), KeyInfo_DesKey, kDesKeyLength),
              oddParity);
    EXPECT_EQ(ReadKey(MakeKeyOfBytes(FromHex(mixedParity)), KeyInfo_DesKey, kDesKeyLength),
              refused);
}

TEST(AlgorithmObject, TakesItsAlgorithmOnceAndKeepsACopyOfTheParameters) {
    ByteVector iv = FromHex("0102030405060708");
    // One more than the 1024 effective bits that are accepted below.
    const Rc2CbcParams tooStrong = {1025, iv.data()};
    const Rc2CbcParams parameters = {1024, iv.data()};
    const AlgInfoAccessor failing = [](const AlgorithmInfoType**) { return 1; };
    const Rc2CbcParams* stored = nullptr;
    OwnedAlgorithm object;
    EXPECT_EQ(AlgorithmObject_SetInfo(object, AlgInfo_Md5, nullptr),
              ToolkitError_BadAlgorithmObject);

    ASSERT_EQ(AlgorithmObject_Create(object.Address()), 0);
    EXPECT_EQ(AlgorithmObject_SetInfo(object, failing, nullptr), ToolkitError_BadAlgorithmInfo);
    // A refused SetInfo must not leave a half-set algorithm behind, so GetInfo still finds none
    // and the valid call after it succeeds.
    EXPECT_EQ(AlgorithmObject_SetInfo(object, AlgInfo_Rc2Cbc, &tooStrong),
              ToolkitError_BadParameters);
    EXPECT_EQ(AlgorithmObject_GetInfo(&stored, object, AlgInfo_Rc2Cbc),
              ToolkitError_AlgorithmNotSet);
    EXPECT_EQ(AlgorithmObject_SetInfo(object, AlgInfo_Rc2Cbc, &parameters), 0);
    EXPECT_EQ(AlgorithmObject_SetInfo(object, AlgInfo_DesCbc, iv.data()),
              ToolkitError_AlgorithmAlreadySet);

    // Changes the caller's IV after it was handed over. The stored one must still begin with 01,
    // so the copy has to include the bytes behind the pointer and not just the struct.
    iv.front() = 0;
    EXPECT_EQ(AlgorithmObject_GetInfo(&stored, object, failing), ToolkitError_BadAlgorithmInfo);
    EXPECT_EQ(AlgorithmObject_GetInfo(&stored, object, AlgInfo_DesCbc),
              ToolkitError_WrongAlgorithmInfo);
    ASSERT_EQ(AlgorithmObject_GetInfo(&stored, object, AlgInfo_Rc2Cbc), 0);
    EXPECT_EQ(stored->effectiveKeyBits, 1024u);
    EXPECT_EQ(ToHex({stored->iv, kCbcBlockLength}), "0102030405060708");
}

TEST(Objects, ACopyOfAnObjectIsRefusedAndNotFreed) {
    const OwnedKey key = MakeKeyOfBytes(FromHex("01"));
    const OwnedAlgorithm rc4 = MakeAlgorithm(AlgInfo_Rc4);
    // The copies hold the same values as the originals, any pointers included, but at another
    // address. Destroying one as if it were real would free what the original still uses.
    KeyObject keyCopy = *key;
    AlgorithmObject rc4Copy = *rc4;
    // Both copies are bad, and the algorithm object is reported first. The next call pairs the key
    // copy with a good object to get its own code.
    EXPECT_EQ(Encrypt_Init(&rc4Copy, &keyCopy, Rc4MethodList, nullptr),
              ToolkitError_BadAlgorithmObject);
    EXPECT_EQ(Encrypt_Init(rc4, &keyCopy, Rc4MethodList, nullptr), ToolkitError_BadKeyObject);

    // Destroy needs a handle that it can clear. The copies live on the stack, so an attempt to
    // free them would be an error in itself.
    KeyObject* keyHandle = &keyCopy;
    AlgorithmObject* rc4Handle = &rc4Copy;
    KeyObject_Destroy(&keyHandle);
    AlgorithmObject_Destroy(&rc4Handle);
    EXPECT_TRUE(!keyHandle && !rc4Handle);
    // The originals must still work together after everything that was tried with their copies.
    EXPECT_EQ(Encrypt_Init(rc4, key, Rc4MethodList, nullptr), 0);
}

// A key is smaller than an algorithm object: the sanitizer sees a check that reads beyond it.
TEST(Objects, AHandleOfTheOtherKindIsRefusedAndNotFreed) {
    const OwnedKey key = MakeKeyOfBytes(FromHex("01"));
    const OwnedAlgorithm rc4 = MakeAlgorithm(AlgInfo_Rc4);
    // The inner cast takes the plain handle out of its owner, and the outer one changes just the
    // type: the pointer still leads to the key.
    auto* keyAsAlgorithm = reinterpret_cast<AlgorithmObject*>(static_cast<KeyObject*>(key));
    auto* rc4AsKey = reinterpret_cast<KeyObject*>(static_cast<AlgorithmObject*>(rc4));
    const void* info = nullptr;
    uint8_t byte = 0;
    uint32_t length = 0;
    EXPECT_EQ(AlgorithmObject_SetInfo(keyAsAlgorithm, AlgInfo_Md5, nullptr),
              ToolkitError_BadAlgorithmObject);
    EXPECT_EQ(Encrypt_Init(keyAsAlgorithm, key, Rc4MethodList, nullptr),
              ToolkitError_BadAlgorithmObject);
    EXPECT_EQ(Random_Generate(keyAsAlgorithm, &byte, 1, nullptr), ToolkitError_BadRandomObject);
    EXPECT_EQ(KeyObject_GetInfo(&info, rc4AsKey, KeyInfo_KeyBytes), ToolkitError_BadKeyObject);
    EXPECT_EQ(Encrypt_Init(rc4, rc4AsKey, Rc4MethodList, nullptr), ToolkitError_BadKeyObject);
    // Bound first, so that the random object is the one thing wrong with the Update that follows.
    ASSERT_EQ(Encrypt_Init(rc4, key, Rc4MethodList, nullptr), 0);
    EXPECT_EQ(Encrypt_Update(rc4, &byte, &length, 1, &byte, 1, keyAsAlgorithm, nullptr),
              ToolkitError_BadRandomObject);

    // The handles are cleared though nothing is freed: `key` and `rc4` still own these objects,
    // and the last Init uses both.
    AlgorithmObject_Destroy(&keyAsAlgorithm);
    KeyObject_Destroy(&rc4AsKey);
    EXPECT_TRUE(!keyAsAlgorithm && !rc4AsKey);
    EXPECT_EQ(Encrypt_Init(rc4, key, Rc4MethodList, nullptr), 0);
}

TEST(Objects, NoAlgorithmLeaksWhenMemoryRunsOut) {
    const uint8_t iv[kCbcBlockLength] = {};
    const Rc2CbcParams rc2 = {40, iv};
    // The last entry has parameters, so it also covers the memory for their copy.
    const std::pair<AlgInfoAccessor, const void*> algorithms[] = {{AlgInfo_Sha1, nullptr},
                                                                  {AlgInfo_Md5Random, nullptr},
                                                                  {AlgInfo_Rc4, nullptr},
                                                                  {AlgInfo_Rc2Cbc, &rc2}};
    for (const auto& algorithm : algorithms) {
        FailEachAllocationInTurn([&](const HeapProbe& heap) {
            OwnedAlgorithm object;
            int result = AlgorithmObject_Create(object.Address());
            // Without an object SetInfo would answer BadAlgorithmObject and hide the NoMemory that
            // is expected.
            if (result == 0) {
                result = AlgorithmObject_SetInfo(object, algorithm.first, algorithm.second);
            }
            // A run in which an allocation failed must say so, and a run without a failure must
            // succeed.
            EXPECT_EQ(result, heap.HasFailed() ? ToolkitError_NoMemory : 0);
        });
    }
}

// Enough buffers to make the list grow twice.
TEST(OwnedMemory, KeepsEveryBufferThroughGrowthAndFailure) {
    // The first is stripped to 010002, keeping the zero inside it; the second is all zeros and is
    // stripped to nothing.
    const ByteVector integers[] = {FromHex("0000010002"), FromHex("0000")};
    FailEachAllocationInTurn([&](const HeapProbe&) {
        OwnedMemoryList memory{};
        std::vector<ByteItem> copies(25);
        // One buffer, grown from 0 to 24 bytes in turn with the copies, so it may move while the
        // list itself grows.
        void* growing = nullptr;
        for (size_t i = 0; i < copies.size(); ++i) {
            // Repeating a failed call with the same arguments works only if the failure left the
            // list and the output usable.
            while (ByteItem_CopyStripped(&copies[i], ByteItem_Of(integers[i % 2]), &memory) != 0) {
                continue;
            }
            while (OwnedMemory_Grow(&memory, &growing, i) != 0) continue;
        }
        // 25 copies and the growing buffer make 26. Failed attempts and repeated growth must add
        // no entry, while the copies that were stripped to nothing still count.
        EXPECT_EQ(memory.count, copies.size() + 1);
        for (size_t i = 0; i < copies.size(); ++i) {
            EXPECT_EQ(ToHex(copies[i].View()), i % 2 ? "" : "010002");
        }
        OwnedMemory_Destroy(&memory);
    });
}

}  // namespace
