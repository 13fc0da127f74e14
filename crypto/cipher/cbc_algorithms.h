// The algorithm records of the CBC ciphers. The last two have no accessor: they are set with
// AlgorithmObject_SetInfoInternal.
#pragma once

#include "crypto/object/algorithm_object.h"

extern const AlgorithmInfoType DesCbcAlgInfo;
extern const AlgorithmInfoType Des3EdeCbcAlgInfo;
extern const AlgorithmInfoType Rc2CbcAlgInfo;

// DES-CBC with the padding of PKCS #5. It takes the IV, and binds the methods of plain DES-CBC.
extern const AlgorithmInfoType DesCbcPadAlgInfo;

// Gives an object of one of the above a new IV, which takes effect at its next Init or Final.
extern const AlgorithmInfoType IvResetAlgInfo;
