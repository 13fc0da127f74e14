// The gateway client is one source compiled twice. The library that a program links defines one of
// these two names, and so chooses the variant.
#pragma once

#if defined(GATEWAY_CLIENT_HALVERN)
#include "gateway_client/halvern/variant.h"
#elif defined(GATEWAY_CLIENT_BEXLOW)
#include "gateway_client/bexlow/variant.h"
#else
#error "Link gateway_client_halvern or gateway_client_bexlow."
#endif
