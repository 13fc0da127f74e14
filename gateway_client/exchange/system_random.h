// The operating system's cryptographically secure random source.
#pragma once

#include "base/bytes.h"

// False when the source fails; the bytes must then not be used.
[[nodiscard]] bool SystemRandom_Fill(ByteSpan bytes);
