#include "framework/ui/files.h"

#include <commdlg.h>

#include <algorithm>
#include <array>

#include "base/scope_guard.h"
#include "framework/ui/application.h"
#include "framework/wiped_text.h"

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

DWORD File_WriteText(const std::string& path, std::string_view text) {
    WipedText bytes;  // the text may be a receipt, with the card holder's name
    for (const char character : text) {
        if (character == '\n') bytes += '\r';
        bytes += character;
    }

    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    ScopeGuard close([&] { CloseHandle(file); });

    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), bytes.size(), &written, nullptr)) return GetLastError();
    if (written != bytes.size()) return ERROR_DISK_FULL;
    close.Dismiss();
    return CloseHandle(file) ? ERROR_SUCCESS : GetLastError();
}
