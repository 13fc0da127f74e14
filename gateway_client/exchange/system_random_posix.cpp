#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

#include "gateway_client/exchange/system_random.h"

bool SystemRandom_Fill(ByteSpan bytes) {
    while (!bytes.empty()) {
        const ssize_t filled = TEMP_FAILURE_RETRY(getrandom(bytes.data(), bytes.size(), 0));
        if (filled <= 0) return false;
        bytes = bytes.subspan(filled);
    }
    return true;
}
