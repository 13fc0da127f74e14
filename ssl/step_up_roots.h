// The roots whose chains may grant step-up, from the build settings STEP_UP_ROOT_1 and
// STEP_UP_ROOT_2. The function has a file to itself, so a test program can link its own in its
// place.
#pragma once

#include <array>
#include <string_view>

// The SHA-1 digest of each root's RSAPublicKey in lower-case hex; empty for one that is not set.
std::array<std::string_view, 2> Ssl_StepUpRoots();
