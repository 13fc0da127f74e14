// How long an exchange waits for the gateway: from the start of the connection to the last byte of
// the answer. A gateway that takes longer, however it spreads its bytes, is taken for a cut line,
// so that it cannot hold the merchant's dialog, and with it the store manager, for ever.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

// Alone in wait_limit.cpp, so that a test can link a shorter one in its place.
extern const uint32_t kGatewayWaitMilliseconds;

// The moment by which an exchange must be over, on the steady clock, which setting the time of day
// does not move. The empty one never comes.
using Deadline = std::optional<std::chrono::steady_clock::time_point>;

// An exchange's, when it starts now.
inline Deadline Deadline_OfExchange() {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(kGatewayWaitMilliseconds);
}

// How long one step may wait: kGatewayWaitMilliseconds, or less as the deadline nears; 0 once it
// has passed.
inline uint32_t Deadline_StepWait(const Deadline& deadline) {
    if (!deadline) return kGatewayWaitMilliseconds;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return 0;
    return static_cast<uint32_t>(std::min<int64_t>(left.count(), kGatewayWaitMilliseconds));
}
