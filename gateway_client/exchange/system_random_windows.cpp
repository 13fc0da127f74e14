#include <windows.h>

#include <ntsecapi.h>

#include "gateway_client/exchange/system_random.h"

bool SystemRandom_Fill(ByteSpan bytes) {
    return RtlGenRandom(bytes.data(), bytes.size()) != FALSE;
}
