// Raw RSA as the dispatch layer knows it.
#pragma once

#include "crypto/object/algorithm_object.h"

extern const AlgorithmInfoType RsaRawPublicAlgInfo;
extern const AlgorithmInfoType RsaRawPrivateAlgInfo;

extern const MethodRecord RsaPublicEncryptMethod;
extern const MethodRecord RsaPublicDecryptMethod;
extern const MethodRecord RsaPrivateEncryptMethod;
extern const MethodRecord RsaPrivateDecryptMethod;
