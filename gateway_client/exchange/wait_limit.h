// How long an exchange waits for the gateway: to connect, and then for each send and each receive.
// A gateway that says nothing for longer is taken for a cut line, so a silent one cannot hold the
// merchant's dialog, and with it the store manager, for ever.
#pragma once

#include <cstdint>

// Alone in wait_limit.cpp, so that a test can link a shorter one in its place.
extern const uint32_t kGatewayWaitMilliseconds;
