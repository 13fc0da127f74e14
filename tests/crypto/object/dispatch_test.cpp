// The checks of the entry points, and the choice of a method.
#include <functional>

#include "crypto/cipher/cipher_keys.h"
#include "crypto/digest/digest_methods.h"
#include "tests/crypto/helpers.h"

namespace {

// Supplies one trailing argument of an entry point: `random` where the parameter is an
// AlgorithmObject*, and otherwise a value-initialised one, so null for a pointer and 0 for a
// length.
template <typename Argument>
Argument RandomOrNothing(AlgorithmObject* random) {
    // A plain `if` would compile this return for integer parameters too, and a pointer does not
    // convert to those.
    if constexpr (std::is_same_v<Argument, AlgorithmObject*>) return random;
    return {};
}

// An entry point with zero for every argument but the object and the random object.
struct BareCall {
    // Arguments is deduced from the parameters after the leading object, so the folds do not count
    // that object. One MethodList among them marks an Init, and a second AlgorithmObject* marks a
    // call that takes a random object.
    template <typename... Arguments>
    BareCall(HandlerFamily ofFamily, int (*entryPoint)(AlgorithmObject*, Arguments...))
        : family(ofFamily),
          isInit((std::is_same_v<Arguments, MethodList> || ...)),
          takesRandom((std::is_same_v<Arguments, AlgorithmObject*> || ...)),
          call([entryPoint](AlgorithmObject* object, AlgorithmObject* random) {
              return entryPoint(object, RandomOrNothing<Arguments>(random)...);
          }) {}

    HandlerFamily family;
    bool isInit;
    bool takesRandom;
    // Erases the differing signatures, so that all entry points fit in one array.
    std::function<int(AlgorithmObject* object, AlgorithmObject* random)> call;
};

// Makes one more thing valid at each step, so the code returned shows the order of the checks: the
// object, the random object, whether an algorithm is set, its family, and last the binding.
TEST(EntryPoints, CheckTheirObjectsInOrder) {
    const BareCall entryPoints[] = {
        {HandlerFamily_Digest, Digest_Init},
        {HandlerFamily_Digest, Digest_Update},
        {HandlerFamily_Digest, Digest_Final},
        {HandlerFamily_Random, Random_Init},
        {HandlerFamily_Random, Random_Seed},
        {HandlerFamily_Random, Random_Generate},
        {HandlerFamily_Cipher, Encrypt_Init},
        {HandlerFamily_Cipher, Encrypt_Update},
        {HandlerFamily_Cipher, Encrypt_Final},
        {HandlerFamily_Cipher, Decrypt_Init},
        {HandlerFamily_Cipher, Decrypt_Update},
        {HandlerFamily_Cipher, Decrypt_Final},
        {HandlerFamily_Signature, Verify_Init},
        {HandlerFamily_Signature, Verify_Update},
        {HandlerFamily_Signature, Verify_Final},
        {HandlerFamily_KeyAgreement, KeyAgreement_Init},
        {HandlerFamily_KeyAgreement, KeyAgreement_Phase1},
        {HandlerFamily_KeyAgreement, KeyAgreement_Phase2},
    };
    // None of these belongs to the signature or key agreement family, so those entry points must
    // answer WrongOperation to all three.
    const std::pair<HandlerFamily, AlgInfoAccessor> algorithms[] = {
        {HandlerFamily_Digest, AlgInfo_Md5},
        {HandlerFamily_Random, AlgInfo_Md5Random},
        {HandlerFamily_Cipher, AlgInfo_Rc4}};
    // Not null, but never created, so it must be refused wherever it is passed.
    AlgorithmObject invalid{};
    OwnedAlgorithm empty;
    ASSERT_EQ(AlgorithmObject_Create(empty.Address()), 0);

    for (const BareCall& entry : entryPoints) {
        // The index in the table names the failing entry: 7 is Encrypt_Update.
        SCOPED_TRACE(&entry - entryPoints);
        const bool isRandom = entry.family == HandlerFamily_Random;
        EXPECT_EQ(entry.call(nullptr, &invalid),
                  isRandom ? ToolkitError_BadRandomObject : ToolkitError_BadAlgorithmObject);
        EXPECT_EQ(entry.call(empty, &invalid),
                  entry.takesRandom ? ToolkitError_BadRandomObject : ToolkitError_AlgorithmNotSet);

        // With the right family only the binding is lacking. Digest_Init then finds no method in
        // its null list, Digest_Update is NotInitialised and Random_Generate is
        // RandomNotInitialised.
        const int unbound = entry.isInit ? ToolkitError_NoMethod
                            : isRandom   ? ToolkitError_RandomNotInitialised
                                         : ToolkitError_NotInitialised;
        // The random object is null here and must pass the check that refused `invalid`, or these
        // codes would not be reached.
        for (const auto& [family, algorithm] : algorithms) {
            EXPECT_EQ(entry.call(MakeAlgorithm(algorithm), nullptr),
                      family == entry.family ? unbound : ToolkitError_WrongOperation);
        }
    }
}

// A bad key is refused while the old binding still stands, so Update goes on working. A list
// without an MD5 method fails in the choice itself, and after that nothing is bound.
TEST(EntryPoints, OnlyAFailedBindingUndoesThePreviousOne) {
    const OwnedAlgorithm md5 = MakeAlgorithm(AlgInfo_Md5);
    KeyObject invalid{};
    ASSERT_EQ(Digest_Init(md5, nullptr, Md5MethodList, nullptr), 0);
    EXPECT_EQ(Digest_Init(md5, &invalid, Md5MethodList, nullptr), ToolkitError_BadKeyObject);
    EXPECT_EQ(Digest_Update(md5, nullptr, 0, nullptr), 0);
    EXPECT_EQ(Digest_Init(md5, nullptr, Sha1MethodList, nullptr), ToolkitError_NoMethod);
    EXPECT_EQ(Digest_Update(md5, nullptr, 0, nullptr), ToolkitError_NotInitialised);
}

// A method for MD5 that refuses to be bound, with this method code.
template <int kCode>
constexpr DigestMethodTable kRefusingTable = {[](uint32_t*, const void*) { return kCode; }};
// Matches an MD5 object that has no key, so the choice gets as far as the refusing table.
template <int kCode>
constexpr MethodRecord kRefusing = {&Md5AlgInfo, Direction_OneWay, nullptr, &kRefusingTable<kCode>};

TEST(MethodLists, TheFirstUsableMethodWinsAndTheLastFailureIsReported) {
    const MethodRecord otherDirection = {&Md5AlgInfo, Direction_Encrypt, nullptr, Md5Method.table};
    // The test passes no key, so this record counts as a failure with BadKeyObject and not as a
    // mismatch.
    const MethodRecord needsKey = {&Md5AlgInfo, Direction_OneWay, &KeyBytesInfoType,
                                   Md5Method.table};
    const MethodRecord* unsupported = &kRefusing<MethodError_NotSupported>;
    const MethodRecord* cancelled = &kRefusing<MethodError_Cancelled>;
    // Unused places are null and end the list. Records for another algorithm or direction leave
    // NoMethod. A missing key or NotSupported lets the search go on, and the last of these stands
    // if nothing binds. Cancelled and NoMemory end the search even with Md5Method next in the
    // list.
    const struct {
        const MethodRecord* methods[4];
        int result;
    } cases[] = {
        {{}, ToolkitError_NoMethod},
        {{&Md2Method, &otherDirection}, ToolkitError_NoMethod},
        {{&needsKey, unsupported, &Md5Method}, 0},
        {{&Md5Method, cancelled}, 0},
        {{unsupported, &needsKey, &Md2Method}, ToolkitError_BadKeyObject},
        {{&needsKey, unsupported}, ToolkitError_NotSupported},
        {{&kRefusing<MethodError_OutOfOrder>}, ToolkitError_Failed},
        {{cancelled, &Md5Method}, ToolkitError_Cancelled},
        {{&kRefusing<MethodError_NoMemory>, &Md5Method}, ToolkitError_NoMemory},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Digest_Init(MakeAlgorithm(AlgInfo_Md5), nullptr, row.methods, nullptr),
                  row.result)
            << "row " << &row - cases;
    }
}

TEST(ContextBuffer, CleansUpOnceAndStartsFromZero) {
    // Static, so that the lambda needs no capture and still converts to a plain function pointer.
    static int cleanups;
    const auto count = [](void*) { ++cleanups; };
    ContextBuffer buffer{};
    ASSERT_EQ(ContextBuffer_Resize(&buffer, 1), 0);
    cleanups = 0;
    // Size 1 is what the buffer already has and size 2 is new; both must clean up the old content
    // and give zeros.
    for (const uint32_t size : {1, 2}) {
        *static_cast<uint8_t*>(buffer.data) = 0xFF;
        buffer.cleanup = count;
        ASSERT_EQ(ContextBuffer_Resize(&buffer, size), 0);
        EXPECT_EQ(ToVector({static_cast<uint8_t*>(buffer.data), size}), ByteVector(size));
    }
    // Resize must forget the cleanup once it has called it: the two rounds make 2, and a cleanup
    // still set would make this 3.
    ContextBuffer_Free(&buffer);
    EXPECT_EQ(cleanups, 2);
}

}  // namespace
