// The three digests as the dispatch layer knows them. MD2 has no accessor: only signatures use it.
#pragma once

#include "crypto/object/algorithm_object.h"

extern const AlgorithmInfoType Md2AlgInfo;
extern const AlgorithmInfoType Md5AlgInfo;
extern const AlgorithmInfoType Sha1AlgInfo;

extern const MethodRecord Md2Method;
extern const MethodRecord Md5Method;
extern const MethodRecord Sha1Method;
