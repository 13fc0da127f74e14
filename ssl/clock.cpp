// This is a file of its own so that a test program can link another clock in its place.
#include <chrono>

#include "ssl/ssl.h"

int64_t Clock_Now() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
}
