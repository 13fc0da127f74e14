/*
 * Chains 8-byte blocks over a block function passed in by the caller, for input that arrives in
 * pieces of any length. Encrypting and decrypting both work out how many whole blocks they can
 * deliver, check the room, and then send the bytes through one shared loop that joins pending
 * bytes with new input. Bytes that can't be converted yet wait in the context for the next call or
 * for Final. Cbc_SetIv must come first, and each finished message puts the chain back to the
 * stored IV.
 */
#include "crypto/cipher/cbc.h"

#include <algorithm>

#include "base/scope_guard.h"
#include "crypto/object/method.h"
#include "crypto/object/toolkit_memory.h"
#include "crypto/words.h"

namespace {

// The fewest bytes that stay pending in each hold-back mode. One byte keeps its whole block back.
constexpr uint32_t kHeldBytes[] = {0, 1, kCbcBlockLength + 1};

// The bytes in the whole blocks among `count`.
uint64_t WholeBlocks(uint64_t count) {
    // For example, 21 bytes give 16.
    return count - count % kCbcBlockLength;
}

void XorInto(uint8_t* block, const uint8_t* other) {
    // Loads and stores use the same byte order, so the result is a plain bytewise XOR on any
    // machine.
    for (size_t i = 0; i < kCbcBlockLength; i += sizeof(uint32_t)) {
        Word_StoreLittleEndian(block + i,
                               Word_LoadLittleEndian(block + i) ^ Word_LoadLittleEndian(other + i));
    }
}

// Doesn't check the room: callers must leave at most 16 bytes pending. Encrypting leaves up to 7,
// decrypting up to 16 when two blocks are held back.
void AppendPending(CbcContext* context, ByteView bytes) {
    Toolkit_MemCopy(context->pending.data() + context->pendingCount, bytes.data(), bytes.size());
    context->pendingCount += bytes.size();
}

// Takes `length` bytes, a whole number of blocks, through `convert(out, block)`: first the pending
// ones, then straight from the input. The rest of the input becomes pending.
template <typename Convert>
void ConvertBlocks(CbcContext* context, uint8_t* out, uint32_t length, ByteView in,
                   Convert convert) {
    // Example with two blocks held back, 12 bytes pending and 13 new: length is 16. The first
    // round needs no input, converts 8 pending bytes and moves the other 4 down; the second takes
    // 4 new bytes to fill the block. The last 9 bytes become pending.
    uint32_t done = 0;
    for (; done < length && context->pendingCount != 0; done += kCbcBlockLength) {
        const size_t missing = kCbcBlockLength - std::min(context->pendingCount, kCbcBlockLength);
        AppendPending(context, in.first(missing));
        in = in.subspan(missing);

        uint8_t* const first = context->pending.data();
        convert(out + done, first);
        // Moves the second half down even when it holds nothing useful; pendingCount tells how
        // much of it counts.
        Toolkit_MemCopy(first, first + kCbcBlockLength, kCbcBlockLength);
        context->pendingCount -= kCbcBlockLength;
    }
    for (; done < length; done += kCbcBlockLength) {
        convert(out + done, in.data());
        in = in.subspan(kCbcBlockLength);
    }
    AppendPending(context, in);
}

void DecryptBlocks(CbcContext* context, const void* schedule, CbcBlockFunction* decrypt,
                   uint8_t* out, uint32_t length, ByteView in) {
    ConvertBlocks(context, out, length, in, [&](uint8_t* plaintext, const uint8_t* ciphertext) {
        // The old chain block must be saved before the ciphertext replaces it, since the XOR after
        // decryption needs it.
        const CbcBlock previous = context->chain;
        std::memcpy(context->chain.data(), ciphertext, kCbcBlockLength);
        decrypt(schedule, plaintext, ciphertext);
        XorInto(plaintext, previous.data());
    });
}

// Reads the IV from the context each time, so an IV written there between messages takes effect
// here.
void RestartChain(CbcContext* context) {
    context->chain = context->iv;
    context->pendingCount = 0;
}

}  // namespace

// Stores holdBack unchecked; Cbc_Decrypt tests its range.
void Cbc_SetIv(CbcContext* context, const uint8_t* iv, uint32_t holdBack) {
    Toolkit_MemCopy(context->iv.data(), iv, kCbcBlockLength);
    context->holdBack = holdBack;
    RestartChain(context);
}

int Cbc_Encrypt(CbcContext* context, const void* schedule, CbcBlockFunction* encrypt, uint8_t* out,
                uint32_t* outLength, uint32_t maxOut, const uint8_t* in, uint32_t inLength) {
    // The sum is 64 bits wide because 7 pending bytes and 4294967295 new ones would wrap in 32. A
    // length cut to UINT32_MAX exceeds any maxOut, so past the check *outLength is exact.
    const uint64_t length = WholeBlocks(uint64_t{context->pendingCount} + inLength);
    *outLength = static_cast<uint32_t>(std::min<uint64_t>(length, UINT32_MAX));
    if (length > maxOut) return MethodError_OutputTooSmall;

    uint8_t* const chain = context->chain.data();
    // The chain block serves as the work buffer: after the in-place encryption it holds the
    // ciphertext that the next block needs.
    const auto encryptBlock = [&](uint8_t* ciphertext, const uint8_t* plaintext) {
        XorInto(chain, plaintext);
        encrypt(schedule, chain, chain);
        std::memcpy(ciphertext, chain, kCbcBlockLength);
    };
    ConvertBlocks(context, out, *outLength, {in, inLength}, encryptBlock);
    return 0;
}

int Cbc_Decrypt(CbcContext* context, const void* schedule, CbcBlockFunction* decrypt, uint8_t* out,
                uint32_t* outLength, uint32_t maxOut, const uint8_t* in, uint32_t inLength) {
    *outLength = 0;
    // Guards the table index below.
    if (context->holdBack >= std::size(kHeldBytes)) return MethodError_NotInitialised;

    const uint64_t total = uint64_t{context->pendingCount} + inLength;
    // The inner minimum stops the subtraction from going below zero. With one block held back, 16
    // bytes yield 8 and keep 8, while 17 yield 16 and keep 1.
    const uint64_t length =
        WholeBlocks(total - std::min<uint64_t>(total, kHeldBytes[context->holdBack]));
    *outLength = static_cast<uint32_t>(std::min<uint64_t>(length, UINT32_MAX));
    if (length > maxOut) return MethodError_OutputTooSmall;

    DecryptBlocks(context, schedule, decrypt, out, *outLength, {in, inLength});
    return 0;
}

int Cbc_EncryptFinal(CbcContext* context) {
    // Must be read before the restart sets the count to zero.
    const bool leftOver = context->pendingCount != 0;
    RestartChain(context);
    return leftOver ? MethodError_BadInputLength : 0;
}

int Cbc_DecryptFinal(CbcContext* context, const void* schedule, CbcBlockFunction* decrypt,
                     uint8_t* out, uint32_t* outLength, uint32_t maxOut) {
    *outLength = context->pendingCount;
    if (context->pendingCount > maxOut) return MethodError_OutputTooSmall;

    // Set up only after the room check, so a caller with too little room can try again with the
    // context intact. It runs after the decryption below, which still needs the chain.
    const ScopeGuard restart([context] { RestartChain(context); });
    if (context->pendingCount % kCbcBlockLength != 0) {
        *outLength = 0;
        return MethodError_BadInputLength;
    }
    // Here 0, 8 or 16 bytes are pending, and all of them are converted without new input.
    DecryptBlocks(context, schedule, decrypt, out, *outLength, {});
    return 0;
}
