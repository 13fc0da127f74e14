/*
 * Wraps the plain MD2, MD5 and SHA-1 functions in the uniform tables that the digest handler
 * calls. One template makes all three tables, casting the untyped context and adding the result
 * codes that the plain functions don't return. Each table is then tied to its algorithm type in a
 * method record.
 */
#include "crypto/digest/digest_methods.h"

#include "crypto/digest/digest_handler.h"
#include "crypto/digest/md2.h"
#include "crypto/digest/md5.h"
#include "crypto/digest/sha1.h"

namespace {

// The method table over a digest's three functions. Update and Final also get the `kExtra`
// arguments.
template <typename Context, uint32_t kLength, auto kInit, auto kUpdate, auto kFinal, auto... kExtra>
struct DigestMethods {
    static int ContextSize(uint32_t* size, const void*) {
        *size = sizeof(Context);
        return 0;
    }

    // The plain init functions return nothing, so starting a digest can't fail, and the cancel
    // context goes unused.
    static int Init(void* context, const void*, const CancelContext*) {
        kInit(static_cast<Context*>(context));
        return 0;
    }

    static int Update(void* context, const uint8_t* data, uint32_t length, const CancelContext*) {
        // `kExtra` is empty for MD2 and MD5. For SHA-1 this becomes Sha1_Update(context, data,
        // length, Sha1_Block).
        kUpdate(static_cast<Context*>(context), data, length, kExtra...);
        return 0;
    }

    static int Final(void* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                     const CancelContext*) {
        *outLength = kLength;
        // The length is set before this check, so a refused caller learns what it needs: SHA-1
        // with room for 16 bytes reports 20. The context hasn't been finished yet, so Final can be
        // called again with a larger buffer.
        if (maxOut < kLength) return MethodError_OutputTooSmall;
        kFinal(static_cast<Context*>(context), out, kExtra...);
        return 0;
    }

    static int DigestLength(const void*, uint32_t* length) {
        *length = kLength;
        return 0;
    }

    static constexpr DigestMethodTable kTable = {ContextSize, Init, Update, Final, DigestLength};
};

constexpr DigestMethodTable Md2MethodTable =
    DigestMethods<Md2Context, kMd2DigestLength, Md2_Init, Md2_Update, Md2_Final>::kTable;
constexpr DigestMethodTable Md5MethodTable =
    DigestMethods<Md5Context, kMd5DigestLength, Md5_Init, Md5_Update, Md5_Final>::kTable;
constexpr DigestMethodTable Sha1MethodTable =
    DigestMethods<Sha1Context, kSha1DigestLength, Sha1_Init, Sha1_Update, Sha1_Final,
                  Sha1_Block>::kTable;

}  // namespace

// The header's extern declarations give these constants external linkage; constexpr alone would
// keep them local to this source.
constexpr AlgorithmInfoType Md2AlgInfo = {AlgInfo_SetNoParameters, DigestHandler_Create};
constexpr AlgorithmInfoType Md5AlgInfo = {AlgInfo_SetNoParameters, DigestHandler_Create};
constexpr AlgorithmInfoType Sha1AlgInfo = {AlgInfo_SetNoParameters, DigestHandler_Create};

constexpr MethodRecord Md2Method = {&Md2AlgInfo, Direction_OneWay, nullptr, &Md2MethodTable};
constexpr MethodRecord Md5Method = {&Md5AlgInfo, Direction_OneWay, nullptr, &Md5MethodTable};
constexpr MethodRecord Sha1Method = {&Sha1AlgInfo, Direction_OneWay, nullptr, &Sha1MethodTable};

// The null entry ends the list.
constexpr const MethodRecord* Md5MethodList[] = {&Md5Method, nullptr};
constexpr const MethodRecord* Sha1MethodList[] = {&Sha1Method, nullptr};

int AlgInfo_Md5(const AlgorithmInfoType** type) {
    return AlgInfo_Yield(type, Md5AlgInfo);
}

int AlgInfo_Sha1(const AlgorithmInfoType** type) {
    return AlgInfo_Yield(type, Sha1AlgInfo);
}
