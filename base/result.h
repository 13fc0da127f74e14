#pragma once

// Leaves the function with the code of a step that failed. For the layers whose success is 0.
#define RETURN_IF_ERROR(step)                                       \
    do {                                                            \
        if (const int failure_ = (step); failure_) return failure_; \
    } while (false)
