// Wine answers 0 to GetProcessHandleCount and GetGuiResources. But its handles are small numbers,
// and it takes them without their upper half, so the live ones can be counted by trying each in
// turn.
#include "tests/plugins/process_usage.h"

#include <windows.h>

#include <array>

namespace {

// CountLive multiplies each number by its step, so kernel handles are tried from 4 up to 32768 and
// windows from 2 up to 16384.
constexpr uintptr_t kHandlesTried = 8192;

template <typename Handle, typename IsLive>
size_t CountLive(uintptr_t step, IsLive isLive) {
    size_t count = 0;
    for (uintptr_t i = 1; i <= kHandlesTried; ++i) {
        if (isLive(reinterpret_cast<Handle>(i * step))) ++count;
    }
    return count;
}

bool IsKernelHandle(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags);
}

bool IsIcon(HICON icon) {
    ICONINFO info;
    if (!GetIconInfo(icon, &info)) return false;
    // GetIconInfo makes new bitmaps that the caller owns. If they were kept, each measurement
    // would itself raise the next count of GDI objects.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return true;
}

bool IsOwnWindow(HWND window) {
    DWORD process = 0;
    // Window handles are shared between processes, so a live window counts only if this process
    // made it. A dead handle gives thread 0.
    return GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId();
}

void AddHeap(HANDLE heap, ProcessUsage& usage) {
    // HeapWalk starts from a zeroed entry and goes on from the one it last filled in.
    for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
        if (!(entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)) continue;
        ++usage.heapBlocks;
        usage.heapBytes += entry.cbData;
    }
}

}  // namespace

ProcessUsage ProcessUsage_Measure() {
    ProcessUsage usage = {
        .handles = CountLive<HANDLE>(4, IsKernelHandle),
        .gdiObjects = CountLive<HGDIOBJ>(1, GetObjectType),
        .userObjects = CountLive<HWND>(2, IsOwnWindow) + CountLive<HMENU>(2, IsMenu) +
                       CountLive<HICON>(2, IsIcon),
    };
    // Unused places stay null and are skipped below.
    std::array<HANDLE, 64> heaps{};
    GetProcessHeaps(heaps.size(), heaps.data());
    for (const HANDLE heap : heaps) {
        if (heap) AddHeap(heap, usage);
    }
    return usage;
}

std::ostream& operator<<(std::ostream& out, const ProcessUsage& usage) {
    return out << usage.heapBytes << " bytes in " << usage.heapBlocks << " heap blocks, "
               << usage.handles << " handles, " << usage.gdiObjects << " GDI objects, "
               << usage.userObjects << " USER objects";
}
