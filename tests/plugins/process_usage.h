// What this process holds of the system's resources.
#pragma once

#include <cstddef>
#include <ostream>

struct ProcessUsage {
    size_t heapBlocks = 0;
    size_t heapBytes = 0;
    size_t handles = 0;
    size_t gdiObjects = 0;
    size_t userObjects = 0;
};

ProcessUsage ProcessUsage_Measure();

std::ostream& operator<<(std::ostream& out, const ProcessUsage& usage);
