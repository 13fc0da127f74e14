// The public operations: each checks its objects and forwards to the handler of its family.
#include "crypto/object/algorithm_object.h"
#include "crypto/object/key_object.h"

namespace {

// For an object whose family has been checked.
template <typename Operations>
const Operations& OperationsOf(const AlgorithmObject* object) {
    // The cast is unchecked, so the type asked for must be the one that belongs to the family just
    // tested. That test has also ruled out a null handler.
    return *static_cast<const Operations*>(object->handler->operations);
}

// Reports a bad object before a bad key, and either before a missing or wrong algorithm. It does
// not ask for an earlier Init or refuse one, so an object can be bound again.
int CheckInit(const AlgorithmObject* object, const KeyObject* key, HandlerFamily family) {
    RETURN_IF_ERROR(AlgorithmObject_Check(object));
    RETURN_IF_ERROR(KeyObject_Check(key));
    return AlgorithmObject_CheckKind(object, family);
}

// A failed binding may have torn down the previous one, so it leaves the object unusable.
int RecordBinding(AlgorithmObject* object, int result) {
    // The handler's init has already run when this is reached, as its result is the argument. An
    // Init refused by CheckInit never gets here, so the object keeps the ready flag it had. The IV
    // flag is left alone.
    object->flags &= ~AlgorithmFlag_Initialised;
    if (result == 0) object->flags |= AlgorithmFlag_Initialised;
    return result;
}

// A null `random` passes, which is how operations without one use the default. Of a given one only
// the object itself is checked, not its family or whether it is bound; Random_Generate tests those
// when something draws from it.
int CheckWork(const AlgorithmObject* object, HandlerFamily family,
              const AlgorithmObject* random = nullptr) {
    RETURN_IF_ERROR(AlgorithmObject_Check(object));
    RETURN_IF_ERROR(AlgorithmObject_CheckOptional(random));
    return AlgorithmObject_CheckReady(object, family);
}

// The generator has codes of its own, so that the caller of an operation that draws from one can
// tell which of its two objects is at fault.
int AsRandomError(int result) {
    // Success and the codes for a missing algorithm or a wrong family pass through unchanged.
    switch (result) {
        case ToolkitError_BadAlgorithmObject: return ToolkitError_BadRandomObject;
        case ToolkitError_NotInitialised: return ToolkitError_RandomNotInitialised;
        default: return result;
    }
}

}  // namespace

int Digest_Init(AlgorithmObject* object, KeyObject* key, MethodList methods,
                const CancelContext* cancel) {
    RETURN_IF_ERROR(CheckInit(object, key, HandlerFamily_Digest));
    const auto& digest = OperationsOf<DigestOperations>(object);
    return RecordBinding(object, digest.init(object->handler, key, methods, cancel));
}

// An error from the handler does not clear the ready flag, so a later call still reaches it.
int Digest_Update(AlgorithmObject* object, const uint8_t* data, uint32_t length,
                  const CancelContext* cancel) {
    RETURN_IF_ERROR(CheckWork(object, HandlerFamily_Digest));
    const auto& digest = OperationsOf<DigestOperations>(object);
    return digest.update(object->handler, data, length, cancel);
}

// `maxOut` is not looked at here but goes to the handler as it comes. The object stays marked as
// ready afterwards, so CheckWork lets further calls through without a new Init.
int Digest_Final(AlgorithmObject* object, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                 const CancelContext* cancel) {
    RETURN_IF_ERROR(CheckWork(object, HandlerFamily_Digest));
    const auto& digest = OperationsOf<DigestOperations>(object);
    return digest.final(object->handler, out, outLength, maxOut, cancel);
}

int Random_Init(AlgorithmObject* object, MethodList methods, const CancelContext* cancel) {
    // A generator takes no key, hence the null. Only the check is translated: what the handler's
    // init returns goes back as it is.
    RETURN_IF_ERROR(AsRandomError(CheckInit(object, nullptr, HandlerFamily_Random)));
    const auto& generator = OperationsOf<RandomOperations>(object);
    return RecordBinding(object, generator.init(object->handler, methods, cancel));
}

int Random_Seed(AlgorithmObject* object, const uint8_t* data, uint32_t length,
                const CancelContext* cancel) {
    // Before a successful Random_Init this gives ToolkitError_RandomNotInitialised, where the
    // other families give ToolkitError_NotInitialised.
    RETURN_IF_ERROR(AsRandomError(CheckWork(object, HandlerFamily_Random)));
    const auto& generator = OperationsOf<RandomOperations>(object);
    return generator.seed(object->handler, data, length, cancel);
}

// There is no output length, so only the result can tell the caller that fewer than `length` bytes
// were produced.
int Random_Generate(AlgorithmObject* object, uint8_t* out, uint32_t length,
                    const CancelContext* cancel) {
    RETURN_IF_ERROR(AsRandomError(CheckWork(object, HandlerFamily_Random)));
    const auto& generator = OperationsOf<RandomOperations>(object);
    return generator.generate(object->handler, out, length, cancel);
}

// Encryption and decryption share one family and one ready flag, and the checks do not look at the
// direction. The caller has to follow an Encrypt_Init with the Encrypt calls, because a
// Decrypt_Update would pass the same checks.
int Encrypt_Init(AlgorithmObject* object, KeyObject* key, MethodList methods,
                 const CancelContext* cancel) {
    RETURN_IF_ERROR(CheckInit(object, key, HandlerFamily_Cipher));
    const auto& cipher = OperationsOf<CipherOperations>(object);
    return RecordBinding(object, cipher.encryptInit(object->handler, key, methods, cancel));
}

int Encrypt_Update(AlgorithmObject* object, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                   const uint8_t* in, uint32_t inLength, AlgorithmObject* random,
                   const CancelContext* cancel) {
    // `random` may be null here; the plain cipher handler, for one, ignores it.
    RETURN_IF_ERROR(CheckWork(object, HandlerFamily_Cipher, random));
    const auto& cipher = OperationsOf<CipherOperations>(object);
    return cipher.encryptUpdate(object->handler, out, outLength, maxOut, in, inLength, random,
                                cancel);
}

int Encrypt_Final(AlgorithmObject* object, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                  AlgorithmObject* random, const CancelContext* cancel) {
    RETURN_IF_ERROR(CheckWork(object, HandlerFamily_Cipher, random));
    const auto& cipher = OperationsOf<CipherOperations>(object);
    return cipher.encryptFinal(object->handler, out, outLength, maxOut, random, cancel);
}

int Decrypt_Init(AlgorithmObject* object, KeyObject* key, MethodList methods,
                 const CancelContext* cancel) {
    RETURN_IF_ERROR(CheckInit(object, key, HandlerFamily_Cipher));
    const auto& cipher = OperationsOf<CipherOperations>(object);
    // A failure here also ends an earlier binding for encryption, since the flag serves both
    // directions.
    return RecordBinding(object, cipher.decryptInit(object->handler, key, methods, cancel));
}

int Decrypt_Update(AlgorithmObject* object, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                   const uint8_t* in, uint32_t inLength, AlgorithmObject* random,
                   const CancelContext* cancel) {
    RETURN_IF_ERROR(CheckWork(object, HandlerFamily_Cipher, random));
    const auto& cipher = OperationsOf<CipherOperations>(object);
    // In the plain cipher handler this slot holds the same function as the encrypting one, and the
    // bound method makes the difference.
    return cipher.decryptUpdate(object->handler, out, outLength, maxOut, in, inLength, random,
                                cancel);
}

int Decrypt_Final(AlgorithmObject* object, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                  AlgorithmObject* random, const CancelContext* cancel) {
    RETURN_IF_ERROR(CheckWork(object, HandlerFamily_Cipher, random));
    const auto& cipher = OperationsOf<CipherOperations>(object);
    return cipher.decryptFinal(object->handler, out, outLength, maxOut, random, cancel);
}

int Verify_Init(AlgorithmObject* object, KeyObject* key, MethodList methods,
                const CancelContext* cancel) {
    RETURN_IF_ERROR(CheckInit(object, key, HandlerFamily_Signature));
    const auto& verifier = OperationsOf<SignatureOperations>(object);
    return RecordBinding(object, verifier.verifyInit(object->handler, key, methods, cancel));
}

// Takes the data that was signed; the signature itself is not passed in until Verify_Final.
int Verify_Update(AlgorithmObject* object, const uint8_t* data, uint32_t length,
                  const CancelContext* cancel) {
    RETURN_IF_ERROR(CheckWork(object, HandlerFamily_Signature));
    const auto& verifier = OperationsOf<SignatureOperations>(object);
    return verifier.verifyUpdate(object->handler, data, length, cancel);
}

// The signature is input and there is no output parameter, so the verdict reaches the caller only
// as the result: anything but zero has to be treated as not verified.
int Verify_Final(AlgorithmObject* object, const uint8_t* signature, uint32_t signatureLength,
                 AlgorithmObject* random, const CancelContext* cancel) {
    RETURN_IF_ERROR(CheckWork(object, HandlerFamily_Signature, random));
    const auto& verifier = OperationsOf<SignatureOperations>(object);
    return verifier.verifyFinal(object->handler, signature, signatureLength, random, cancel);
}

int KeyAgreement_Init(AlgorithmObject* object, KeyObject* key, MethodList methods,
                      const CancelContext* cancel) {
    RETURN_IF_ERROR(CheckInit(object, key, HandlerFamily_KeyAgreement));
    const auto& agreement = OperationsOf<KeyAgreementOperations>(object);
    return RecordBinding(object, agreement.init(object->handler, key, methods, cancel));
}

// Both phases pass the same check, which tells only that KeyAgreement_Init succeeded, so their
// order is not enforced at this level. Phase 1 can be given a `random`; phase 2 takes the peer's
// value instead.
int KeyAgreement_Phase1(AlgorithmObject* object, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                        AlgorithmObject* random, const CancelContext* cancel) {
    RETURN_IF_ERROR(CheckWork(object, HandlerFamily_KeyAgreement, random));
    const auto& agreement = OperationsOf<KeyAgreementOperations>(object);
    return agreement.phase1(object->handler, out, outLength, maxOut, random, cancel);
}

int KeyAgreement_Phase2(AlgorithmObject* object, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                        const uint8_t* peerValue, uint32_t peerLength,
                        const CancelContext* cancel) {
    RETURN_IF_ERROR(CheckWork(object, HandlerFamily_KeyAgreement));
    const auto& agreement = OperationsOf<KeyAgreementOperations>(object);
    return agreement.phase2(object->handler, out, outLength, maxOut, peerValue, peerLength, cancel);
}
