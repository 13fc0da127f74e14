// DES, triple DES and RC2 in CBC mode as methods.
#include "crypto/cipher/cbc.h"
#include "crypto/cipher/cbc_algorithms.h"
#include "crypto/cipher/cipher_keys.h"
#include "crypto/cipher/des.h"
#include "crypto/cipher/rc2.h"

namespace {

// What differs between the ciphers: the parameters, the key schedule and the block functions.

// A cipher whose only parameter is the IV.
struct PlainIv {
    static int CheckParameters(const void*) { return 0; }
    // The parameters are the IV itself, as SetIv files it.
    static const uint8_t* Iv(const void* parameters) {
        return static_cast<const uint8_t*>(parameters);
    }
};

// The direction of DES lies wholly in the key schedule, which is why Des and Des3Ede name one
// block function for both directions.
void ScheduleDes(DesSchedule* schedule, const uint8_t* key, bool encrypting) {
    (encrypting ? Des_KeySchedule : Des_DecryptKeySchedule)(schedule, key);
}

struct Des : PlainIv {
    using Schedule = DesSchedule;
    static constexpr auto kEncrypt = Des_Block;
    static constexpr auto kDecrypt = Des_Block;

    static int SetKey(Schedule* schedule, const void* key, const void*, bool encrypting) {
        ScheduleDes(schedule, static_cast<const uint8_t*>(key), encrypting);
        return 0;
    }
};

struct Des3Ede : PlainIv {
    using Schedule = Des3Schedule;
    static constexpr auto kEncrypt = Des3_Block;
    static constexpr auto kDecrypt = Des3_Block;

    // Encrypting runs encrypt with key 1, decrypt with key 2, encrypt with key 3. Decrypting
    // undoes this from the end: decrypt with key 3, encrypt with key 2, decrypt with key 1. The
    // key is three DES keys laid end to end.
    static int SetKey(Schedule* schedules, const void* key, const void*, bool encrypting) {
        const auto* key1 = static_cast<const uint8_t*>(key);
        const uint8_t* key2 = key1 + kDesKeyLength;
        const uint8_t* key3 = key2 + kDesKeyLength;
        auto& [first, second, third] = *schedules;
        ScheduleDes(&first, encrypting ? key1 : key3, encrypting);
        // The middle step runs against the outer two in both directions. With three equal keys the
        // first two steps cancel and single DES remains.
        ScheduleDes(&second, key2, !encrypting);
        ScheduleDes(&third, encrypting ? key3 : key1, encrypting);
        return 0;
    }
};

// RC2 is the reverse of DES here: one expanded key serves both directions and the block functions
// differ, so SetKey ignores its direction argument.
struct Rc2 {
    using Schedule = Rc2Key;
    static constexpr auto kEncrypt = Rc2_EncryptBlock;
    static constexpr auto kDecrypt = Rc2_DecryptBlock;

    static int CheckParameters(const void* parameters) {
        return Rc2_CheckEffectiveBits(Bits(parameters));
    }
    static const uint8_t* Iv(const void* parameters) {
        return static_cast<const Rc2CbcParams*>(parameters)->iv;
    }
    static uint32_t Bits(const void* parameters) {
        return static_cast<const Rc2CbcParams*>(parameters)->effectiveKeyBits;
    }

    // The key must be a ByteItem, not bare bytes as for DES, because an RC2 key varies in length.
    // Expansion can fail, and Init passes that result on.
    static int SetKey(Schedule* schedule, const void* key, const void* parameters, bool) {
        return Rc2_ExpandKey(schedule, static_cast<const ByteItem*>(key), Bits(parameters));
    }
};

// Encrypting never holds back a whole block, so Final has no output; a partial block left over is
// an error, as no padding is added. The cast relies on cbc being the first member of every
// Context.
int EncryptFinal(void* context, uint8_t*, uint32_t* outLength, uint32_t, const CancelContext*) {
    *outLength = 0;
    return Cbc_EncryptFinal(static_cast<CbcContext*>(context));
}

// Rounds up to whole blocks: 13 gives 16. This also bounds what one Update writes whatever is
// pending, because the pending bytes exceed those held back by at most 7 in every hold-back mode.
// It doesn't cover what decrypting's Final releases.
int OutputLength(const void*, uint32_t* length, uint32_t inLength) {
    *length = (inLength + kCbcBlockLength - 1) / kCbcBlockLength * kCbcBlockLength;
    // Above 0xFFFFFFF8 the addition wraps and the result falls below inLength: 0xFFFFFFFA gives 0.
    // That is how the overflow is noticed.
    return *length < inLength ? MethodError_BadInputLength : 0;
}

int BlockSize(const void*, uint32_t* size) {
    *size = kCbcBlockLength;
    return 0;
}

// The two method tables of a cipher.
template <typename Cipher>
struct CbcMethods {
    struct Context {
        CbcContext cbc;  // first, so that it can be reached without knowing the cipher
        typename Cipher::Schedule schedule;
    };

    // Gives a block function that takes a typed schedule the untyped signature that the chaining
    // code calls. The schedule passed in must be this cipher's own.
    template <auto kBlockFunction>
    static void Block(const void* schedule, uint8_t* out, const uint8_t* in) {
        kBlockFunction(static_cast<const typename Cipher::Schedule*>(schedule), out, in);
    }

    // The size is written even when the parameters are refused. Init doesn't call CheckParameters
    // again.
    static int ContextSize(uint32_t* size, const void*, const void* parameters) {
        *size = sizeof(Context);
        return Cipher::CheckParameters(parameters);
    }

    template <bool kEncrypting>
    static int Init(void* context, const void* key, const void* parameters, uint32_t mode,
                    const CancelContext*) {
        // The binding follows the order of Context's members, so a change there must be matched
        // here and in the methods below.
        auto& [cbc, schedule] = *static_cast<Context*>(context);
        // If the key is refused, the chaining state is left unset and the context isn't ready for
        // use.
        RETURN_IF_ERROR(Cipher::SetKey(&schedule, key, parameters, kEncrypting));
        // The mode becomes the hold-back setting. Decrypting alone reads it; for encrypting its
        // value has no effect.
        Cbc_SetIv(&cbc, Cipher::Iv(parameters), mode);
        return 0;
    }

    // Cbc_Encrypt and Cbc_Decrypt have the same signature, so one wrapper serves both. The table
    // must pair each with the block function of its own direction.
    template <auto kChain, auto kBlockFunction>
    static int Update(void* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                      const uint8_t* in, uint32_t inLength, const CancelContext*) {
        auto& [cbc, schedule] = *static_cast<Context*>(context);
        return kChain(&cbc, &schedule, Block<kBlockFunction>, out, outLength, maxOut, in, inLength);
    }

    // Unlike encrypting's Final this needs the schedule, since blocks held back by Update are
    // decrypted only now.
    static int DecryptFinal(void* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                            const CancelContext*) {
        auto& [cbc, schedule] = *static_cast<Context*>(context);
        return Cbc_DecryptFinal(&cbc, &schedule, Block<Cipher::kDecrypt>, out, outLength, maxOut);
    }

    // Init's template argument must agree with the direction of the update entry: for DES and
    // triple DES a wrong schedule would silently run the cipher the other way.
    static constexpr CipherMethodTable kEncryptTable = {
        .contextSize = ContextSize,
        .init = Init<true>,
        .update = Update<Cbc_Encrypt, Cipher::kEncrypt>,
        .final = EncryptFinal,
        .outputLength = OutputLength,
        .blockSize = BlockSize,
    };
    static constexpr CipherMethodTable kDecryptTable = {
        .contextSize = ContextSize,
        .init = Init<false>,
        .update = Update<Cbc_Decrypt, Cipher::kDecrypt>,
        .final = DecryptFinal,
        .outputLength = OutputLength,
        .blockSize = BlockSize,
    };
};

constexpr CipherMethodTable DesCbcEncryptMethodTable = CbcMethods<Des>::kEncryptTable;
constexpr CipherMethodTable DesCbcDecryptMethodTable = CbcMethods<Des>::kDecryptTable;
constexpr CipherMethodTable Des3EdeCbcEncryptMethodTable = CbcMethods<Des3Ede>::kEncryptTable;
constexpr CipherMethodTable Des3EdeCbcDecryptMethodTable = CbcMethods<Des3Ede>::kDecryptTable;
constexpr CipherMethodTable Rc2CbcEncryptMethodTable = CbcMethods<Rc2>::kEncryptTable;
constexpr CipherMethodTable Rc2CbcDecryptMethodTable = CbcMethods<Rc2>::kDecryptTable;

// A record ties an algorithm and a direction to a key type and a method table. The key type
// matters for correctness, because SetKey casts the key without a check.
constexpr MethodRecord DesCbcEncryptMethod = {&DesCbcAlgInfo, Direction_Encrypt, &DesKeyInfoType,
                                              &DesCbcEncryptMethodTable};
constexpr MethodRecord DesCbcDecryptMethod = {&DesCbcAlgInfo, Direction_Decrypt, &DesKeyInfoType,
                                              &DesCbcDecryptMethodTable};
constexpr MethodRecord Des3EdeCbcEncryptMethod = {&Des3EdeCbcAlgInfo, Direction_Encrypt,
                                                  &Des3KeyInfoType, &Des3EdeCbcEncryptMethodTable};
constexpr MethodRecord Des3EdeCbcDecryptMethod = {&Des3EdeCbcAlgInfo, Direction_Decrypt,
                                                  &Des3KeyInfoType, &Des3EdeCbcDecryptMethodTable};
// RC2 pairs with the key type for plain key bytes, and its SetKey reads the key as a ByteItem.
constexpr MethodRecord Rc2CbcEncryptMethod = {&Rc2CbcAlgInfo, Direction_Encrypt, &KeyBytesInfoType,
                                              &Rc2CbcEncryptMethodTable};
constexpr MethodRecord Rc2CbcDecryptMethod = {&Rc2CbcAlgInfo, Direction_Decrypt, &KeyBytesInfoType,
                                              &Rc2CbcDecryptMethodTable};

}  // namespace

// The null entry ends the list, so further methods go before it.
constexpr const MethodRecord* DesCbcMethodList[] = {
    &DesCbcEncryptMethod,
    &DesCbcDecryptMethod,
    nullptr,
};
constexpr const MethodRecord* Des3EdeCbcMethodList[] = {
    &Des3EdeCbcEncryptMethod,
    &Des3EdeCbcDecryptMethod,
    nullptr,
};
constexpr const MethodRecord* Rc2CbcMethodList[] = {
    &Rc2CbcEncryptMethod,
    &Rc2CbcDecryptMethod,
    nullptr,
};
