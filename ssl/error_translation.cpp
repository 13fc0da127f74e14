/*
 * Folds the error codes of the certificate code and of the cryptographic toolkit into SslError
 * values, through two functions that keep no state. Several source codes share one result, so a
 * caller cannot tell from the translated value which check failed. A code that neither function
 * maps comes back unchanged.
 */
#include "ssl/ssl.h"

int CertError_ToSsl(int code) {
    if (code == CertError_BadArgument) return SslError_BadArgument;
    if (code == CertError_NoMemory) return SslError_NoMemory;
    if (code == CertError_Io) return SslError_Io;
    // The test relies on the order of the enumeration: each value from Truncated to IntegerRange,
    // both ends included, becomes SslError_BadCertificate, and so would a new code placed between
    // them.
    const bool malformed = code >= CertError_Truncated && code <= CertError_IntegerRange;
    return malformed ? SslError_BadCertificate : code;
}

int ToolkitError_ToSsl(int code) {
    switch (code) {
        case ToolkitError_AlgorithmAlreadySet:
        case ToolkitError_NotInitialised:
        case ToolkitError_AlgorithmNotSet:
        case ToolkitError_KeyAlreadySet:
        case ToolkitError_KeyNotSet:
        case ToolkitError_BadKeyObject:
        case ToolkitError_ContextNotReady:
        case ToolkitError_RandomNotInitialised:
        case ToolkitError_Reserved543:
        case ToolkitError_Reserved544:
        case ToolkitError_NoMethod: return SslError_Protocol;

        case ToolkitError_BadParameters:
        case ToolkitError_BadAlgorithmObject:
        case ToolkitError_Failed:
        case ToolkitError_Reserved521:
        case ToolkitError_Reserved522:
        case ToolkitError_BadData:
        case ToolkitError_BadInputLength:
        case ToolkitError_Reserved527:
        case ToolkitError_BadKeyLength:
        case ToolkitError_Reserved532:
        case ToolkitError_OutputTooSmall:
        case ToolkitError_EncodingTooLong:
        case ToolkitError_BadRandomObject:
        case ToolkitError_WrongAlgorithmInfo:
        case ToolkitError_WrongKeyInfo:
        case ToolkitError_Reserved546: return SslError_BadArgument;

        case ToolkitError_WrongOperation:
        case ToolkitError_BadAlgorithmInfo:
        case ToolkitError_BadModulus:
        case ToolkitError_NotSupported: return SslError_Unsupported;

        case ToolkitError_NoMemory: return SslError_NoMemory;
        case ToolkitError_BadSignature: return SslError_BadSignature;
        // Codes without a case go through as they are, so a caller may still meet a toolkit value
        // here.
        default: return code;
    }
}
