#pragma once

#include <gtest/gtest.h>

#include "tests/support/heap_probe.h"

// Runs `scenario(const HeapProbe&)` with its first allocation failing, then its second, and so on
// until a run gets all that it asks for, and expects that no run leaks. The scenario judges its own
// results; the probe's HasFailed() tells it whether an error is in order.
template <typename Scenario>
void FailEachAllocationInTurn(Scenario scenario) {
    for (size_t failing = 0; !testing::Test::HasFailure(); ++failing) {
        SCOPED_TRACE(testing::Message() << "failing allocation " << failing);
        HeapProbe heap(failing);
        scenario(heap);
        EXPECT_EQ(heap.liveBlocks, 0);
        if (!heap.HasFailed()) return;
    }
}
