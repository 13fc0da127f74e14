// Takes the place of the product's wait for the gateway: long enough for any one step of a
// handshake under emulation, short enough for a test to sit out.
#include "gateway_client/exchange/wait_limit.h"

const uint32_t kGatewayWaitMilliseconds = 6'000;
