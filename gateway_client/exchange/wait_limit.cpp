#include "gateway_client/exchange/wait_limit.h"

const uint32_t kGatewayWaitMilliseconds = 120'000;
