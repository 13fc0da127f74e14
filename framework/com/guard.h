// Keeps exceptions on our side of a call that the system or the host has made.
#pragma once

#include <windows.h>

#include <new>

// Gives the HRESULT of `body`, or a failure in place of whatever it throws.
template <typename Body>
HRESULT Com_Guard(Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// Leaves the function with the HRESULT of a step that failed.
#define RETURN_IF_FAILED(step)                                                  \
    do {                                                                        \
        if (const HRESULT failure_ = (step); FAILED(failure_)) return failure_; \
    } while (false)
