/*
 * Returns views of strings fixed at build time, without copying them.
 */
#include "ssl/step_up_roots.h"

std::array<std::string_view, 2> Ssl_StepUpRoots() {
    return {STEP_UP_ROOT_1, STEP_UP_ROOT_2};
}
