/*
 * Shuffles a 256-byte permutation by the key, then steps it once for each byte of data to get the
 * byte to XOR with. The permutation and both indices stay in the context, so a message may be
 * split between calls at any point. After Rc4_Final, data is refused until the next Rc4_Init.
 */
#include "crypto/cipher/rc4.h"

#include <numeric>

#include "crypto/object/method.h"

void Rc4_Init(Rc4Context* context, const ByteItem* key) {
    auto& state = context->state;
    std::iota(state.begin(), state.end(), uint8_t{0});
    uint8_t j = 0;
    for (size_t i = 0; i < state.size(); ++i) {
        // The sum wraps at 256 by its type. An empty key would divide by zero, so callers must
        // rule it out.
        j += state[i] + key->data[i % key->length];
        std::swap(state[i], state[j]);
    }
    context->i = 0;
    context->j = 0;
    context->initialised = true;
}

int Rc4_Crypt(Rc4Context* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
              const uint8_t* in, uint32_t inLength) {
    *outLength = inLength;
    if (inLength > maxOut) return MethodError_OutputTooSmall;
    *outLength = 0;
    // Empty input succeeds even without an Init.
    if (inLength == 0) return 0;
    if (!context->initialised) return MethodError_NotInitialised;

    // Copies stay in registers; the members would be read again after each byte that is written.
    uint8_t i = context->i;
    uint8_t j = context->j;
    auto& state = context->state;
#pragma GCC unroll 4
    for (uint32_t n = 0; n < inLength; ++n) {
        const uint8_t atI = state[++i];
        const uint8_t atJ = state[j += atI];
        state[i] = atJ;
        state[j] = atI;
        out[n] = in[n] ^ state[static_cast<uint8_t>(atI + atJ)];
    }
    context->i = i;
    context->j = j;
    *outLength = inLength;
    return 0;
}

int Rc4_Final(Rc4Context* context) {
    if (!context->initialised) return MethodError_NotInitialised;
    context->initialised = false;
    return 0;
}
