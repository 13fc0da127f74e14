// A look into HKEY_CLASSES_ROOT.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

// A key's default value, or a named one; empty when it has none, and nothing when there is no key.
inline std::optional<std::string> Registered(const std::string& path, const char* name = nullptr) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key)) return std::nullopt;
    std::array<char, MAX_PATH> text{};
    DWORD size = text.size();
    RegGetValueA(key, nullptr, name, RRF_RT_REG_SZ, nullptr, text.data(), &size);
    RegCloseKey(key);
    return text.data();
}
