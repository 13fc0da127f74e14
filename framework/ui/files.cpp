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

// The text with each LF as CR LF, in one of the system's ways of creating a file. A file that this
// call created and could not write whole is removed again when `removeWhenCut` says so.
DWORD WriteText(const std::string& path, std::string_view text, DWORD creation,
                bool removeWhenCut) {
    WipedText bytes;  // the text may be a receipt, with the card holder's name, or a key
    for (const char character : text) {
        if (character == '\n') bytes += '\r';
        bytes += character;
    }

    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, creation,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    const DWORD result = WriteAndClose(file, bytes);
    if (result != ERROR_SUCCESS && removeWhenCut) DeleteFileA(path.c_str());
    return result;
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

DWORD File_WriteText(const std::string& path, std::string_view text) {
    return WriteText(path, text, CREATE_ALWAYS, false);
}

DWORD File_WriteNewText(const std::string& path, std::string_view text) {
    return WriteText(path, text, CREATE_NEW, true);
}
