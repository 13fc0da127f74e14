#include "ssl/mac_spec.h"

#include "base/memory.h"
#include "base/result.h"
#include "base/scope_guard.h"
#include "ssl/buffer.h"
#include "ssl/toolkit.h"

namespace {

// A cell holds the handle of a toolkit digest.
constexpr uint32_t kCellSize = sizeof(AlgorithmObject*);

// Null for a cell that is missing, too small or empty.
AlgorithmObject* LoadDigest(uint32_t size, const uint8_t* cell) {
    AlgorithmObject* digest = nullptr;
    if (cell && size >= kCellSize) Mem_Copy(&digest, cell, kCellSize);
    return digest;
}

void StoreDigest(uint8_t* cell, AlgorithmObject* digest) {
    Mem_Copy(cell, &digest, kCellSize);
}

int InitDigest(uint32_t size, uint8_t* cell, AlgInfoAccessor algorithm, MethodList methods) {
    if (!cell || size < kCellSize) return SslError_BadArgument;
    StoreDigest(cell, nullptr);

    OwnedAlgorithm digest;
    RETURN_IF_ERROR(Ssl_NewAlgorithm(digest.Address(), algorithm, nullptr));
    RETURN_IF_ERROR(Ssl_CheckToolkit(Digest_Init(digest, nullptr, methods, nullptr)));
    StoreDigest(cell, digest.Release());
    return 0;
}

int HashMac_Update(uint32_t size, uint8_t* cell, uint32_t length, const uint8_t* data) {
    AlgorithmObject* digest = LoadDigest(size, cell);
    if (!digest) return SslError_BadArgument;
    return Ssl_CheckToolkit(Digest_Update(digest, data, length, nullptr));
}

int HashMac_Free(uint32_t size, uint8_t* cell) {
    AlgorithmObject* digest = LoadDigest(size, cell);
    if (!digest) return SslError_BadArgument;

    AlgorithmObject_Destroy(&digest);
    StoreDigest(cell, nullptr);
    return 0;
}

template <uint32_t digestSize>
int HashMac_Final(uint32_t size, uint8_t* cell, uint32_t capacity, uint8_t* output) {
    AlgorithmObject* digest = LoadDigest(size, cell);
    if (!digest || !output || capacity < digestSize) return SslError_BadArgument;

    uint32_t written = 0;
    return Ssl_CheckToolkit(Digest_Final(digest, output, &written, digestSize, nullptr));
}

template <uint32_t digestSize>
int HashMac_FinalFree(uint32_t size, uint8_t* cell, uint32_t capacity, uint8_t* output) {
    const int result = HashMac_Final<digestSize>(size, cell, capacity, output);
    HashMac_Free(size, cell);
    return result;
}

int Md5Mac_Init(uint32_t size, uint8_t* cell) {
    return InitDigest(size, cell, AlgInfo_Md5, Md5MethodList);
}

int Sha1Mac_Init(uint32_t size, uint8_t* cell) {
    return InitDigest(size, cell, AlgInfo_Sha1, Sha1MethodList);
}

constexpr auto Md5Mac_Final = HashMac_Final<kMd5DigestLength>;
constexpr auto Md5Mac_FinalFree = HashMac_FinalFree<kMd5DigestLength>;
constexpr auto Sha1Mac_Final = HashMac_Final<kSha1DigestLength>;
constexpr auto Sha1Mac_FinalFree = HashMac_FinalFree<kSha1DigestLength>;

}  // namespace

constexpr MacSpec kNullMacSpec = {
    .init = Ssl_NoOp,
    .update = Ssl_NoOp,
    .final = Ssl_NoOp,
    .finalAndFree = Ssl_NoOp,
    .free = Ssl_NoOp,
};

constexpr MacSpec kMd5MacSpec = {
    .contextSize = kCellSize,
    .digestSize = kMd5DigestLength,
    .padSize = 48,
    .init = Md5Mac_Init,
    .update = HashMac_Update,
    .final = Md5Mac_Final,
    .finalAndFree = Md5Mac_FinalFree,
    .free = HashMac_Free,
};

constexpr MacSpec kSha1MacSpec = {
    .contextSize = kCellSize,
    .digestSize = kSha1DigestLength,
    .padSize = 40,
    .init = Sha1Mac_Init,
    .update = HashMac_Update,
    .final = Sha1Mac_Final,
    .finalAndFree = Sha1Mac_FinalFree,
    .free = HashMac_Free,
};

int MacSpec_NewContext(const MacSpec* spec, SslBuffer* hash) {
    ScopedBuffer cell;
    RETURN_IF_ERROR(SslBuffer_Alloc(&cell, spec->contextSize));
    RETURN_IF_ERROR(spec->init(cell.length, cell.data));
    cell.MoveTo(hash);
    return 0;
}

int MacSpec_Update(const MacSpec* spec, SslBuffer* hash, std::initializer_list<ByteView> pieces) {
    for (const ByteView piece : pieces) {
        RETURN_IF_ERROR(spec->update(hash->length, hash->data, piece.size(), piece.data()));
    }
    return 0;
}

void MacSpec_FreeContext(const MacSpec* spec, SslBuffer* hash) {
    if (hash->data) spec->free(hash->length, hash->data);
    SslBuffer_Free(hash);
}

int MacSpec_Hash(const MacSpec* spec, std::initializer_list<ByteView> pieces, ByteSpan digest) {
    SslBuffer hash;
    RETURN_IF_ERROR(MacSpec_NewContext(spec, &hash));
    const ScopeGuard release([&] { MacSpec_FreeContext(spec, &hash); });

    RETURN_IF_ERROR(MacSpec_Update(spec, &hash, pieces));
    return spec->final(hash.length, hash.data, digest.size(), digest.data());
}

int Ssl_CheckProof(ByteView received, ByteView expected) {
    const bool same = received.size() == expected.size() &&
                      Mem_EqualInConstantTime(received.data(), expected.data(), expected.size());
    return same ? 0 : SslError_Protocol;
}
