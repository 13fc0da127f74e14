#include "framework/ui/files.h"

#include <commdlg.h>

#include <algorithm>
#include <array>

#include "base/scope_guard.h"
#include "framework/ui/application.h"
#include "framework/wiped_text.h"

namespace {

// Writes the bytes into a file just opened, and closes it. Gives 0 or the system's error code.
DWORD WriteAndClose(HANDLE file, std::string_view bytes) {
    ScopeGuard close([&] { CloseHandle(file); });
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), bytes.size(), &written, nullptr)) return GetLastError();
    if (written != bytes.size()) return ERROR_DISK_FULL;
    if (!FlushFileBuffers(file)) return GetLastError();
    close.Dismiss();
    return CloseHandle(file) ? ERROR_SUCCESS : GetLastError();
}

}  // namespace

std::optional<std::string> File_Choose(std::string_view filter) {
    std::string filterList(filter);
    std::ranges::replace(filterList, '|', '\0');
    std::array<char, MAX_PATH> path{};
    OPENFILENAMEA request = {
        .lStructSize = sizeof(request),
        .hwndOwner = Application_FrontWindow(),
        .lpstrFilter = filterList.c_str(),
        .nFilterIndex = 1,
        .lpstrFile = path.data(),
        .nMaxFile = path.size(),
        // The current folder is the host's.
        .Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
    };
    if (!GetOpenFileNameA(&request)) return std::nullopt;
    return path.data();
}

DWORD File_WriteText(const std::wstring& path, std::string_view text) {
    WipedText bytes;  // the text may be a receipt, with the card holder's name, or a key
    for (const char character : text) {
        if (character == '\n') bytes += '\r';
        bytes += character;
    }

    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    return WriteAndClose(file, bytes);
}

DWORD File_PlaceNewText(const std::wstring& path, std::string_view text) {
    // No two threads that run at once have the same id. Within one folder, the move is a rename.
    const std::wstring draft = path + L"." + std::to_wstring(GetCurrentThreadId()) + L".new";
    ScopeGuard removeDraft([&] { DeleteFileW(draft.c_str()); });
    if (const DWORD error = File_WriteText(draft, text)) return error;
    if (!MoveFileExW(draft.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) return GetLastError();
    removeDraft.Dismiss();
    return ERROR_SUCCESS;
}
