#include "framework/com/registrar.h"

#include <shlwapi.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "framework/com/guard.h"

namespace {

struct Entry {
    enum Kind { Kind_Key, Kind_NoRemove, Kind_ForceRemove, Kind_Value };

    Kind kind = Kind_Key;
    std::wstring name;
    std::optional<std::wstring> text;
    std::vector<Entry> children;
};

// Like ByteReader, it fails for good at the first fault and is asked once, at the end.
class ScriptReader {
public:
    ScriptReader(std::string_view script, std::span<const ScriptVariable> variables)
        : rest_(script), variables_(variables) {}

    std::optional<std::vector<Entry>> Script() {
        Expect("HKCR");
        Expect("{");
        std::vector<Entry> entries = Entries();
        if (!ok_ || !Peek().empty()) return std::nullopt;
        return entries;
    }

private:
    // Up to and including the closing brace.
    std::vector<Entry> Entries() {
        std::vector<Entry> entries;
        while (ok_ && !Accept("}")) {
            Entry& entry = entries.emplace_back();
            entry.kind = Modifier();
            entry.name = Word();
            if (Accept("=")) {
                Expect("s");
                entry.text = Word();
            }
            if (entry.kind == Entry::Kind_Value) {
                Require(entry.text.has_value());
            } else {
                Require(!entry.name.empty());  // which would stand for the parent itself
                if (Accept("{")) entry.children = Entries();
            }
        }
        return entries;
    }

    Entry::Kind Modifier() {
        if (Accept("NoRemove")) return Entry::Kind_NoRemove;
        if (Accept("ForceRemove")) return Entry::Kind_ForceRemove;
        return Accept("val") ? Entry::Kind_Value : Entry::Kind_Key;
    }

    std::wstring Word() {
        std::string_view word = Peek();
        rest_.remove_prefix(word.size());
        Require(!word.empty() && word != "{" && word != "}");
        if (word.starts_with('\'')) word = word.substr(1, word.size() - 2);
        return Expand(word);
    }

    std::wstring Expand(std::string_view word) {
        std::wstring text;
        for (size_t mark = word.find('%'); mark != word.npos; mark = word.find('%')) {
            const size_t end = word.find('%', mark + 1);
            const auto variable = std::ranges::find(
                variables_, word.substr(mark + 1, end - mark - 1), &ScriptVariable::name);
            Require(end != word.npos && variable != variables_.end());
            if (!ok_) return {};
            text.append(word.begin(), word.begin() + mark).append(variable->value);
            word.remove_prefix(end + 1);
        }
        return text.append(word.begin(), word.end());
    }

    // The next word with its quotes, which stays unread; empty at the end.
    std::string_view Peek() {
        constexpr std::string_view kSpace = " \t\r\n";
        rest_.remove_prefix(std::min(rest_.find_first_not_of(kSpace), rest_.size()));
        if (!rest_.starts_with('\'')) return rest_.substr(0, rest_.find_first_of(kSpace));
        const size_t closing = rest_.find('\'', 1);
        Require(closing != rest_.npos);
        return ok_ ? rest_.substr(0, closing + 1) : std::string_view();
    }

    bool Accept(std::string_view word) {
        if (Peek() != word) return false;
        rest_.remove_prefix(word.size());
        return true;
    }

    void Expect(std::string_view word) { Require(Accept(word)); }
    void Require(bool condition) { ok_ = ok_ && condition; }

    std::string_view rest_;
    std::span<const ScriptVariable> variables_;
    bool ok_ = true;
};

struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using OwnedKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

HRESULT ResultOf(LSTATUS status) {
    return HRESULT_FROM_WIN32(status);
}

HRESULT ResultOfRemoval(LSTATUS status) {
    return status == ERROR_FILE_NOT_FOUND ? S_OK : ResultOf(status);
}

HRESULT SetText(HKEY key, const wchar_t* name, const std::wstring& text) {
    return ResultOf(RegSetValueExW(key, name, 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(text.c_str()),
                                   (text.size() + 1) * sizeof(wchar_t)));
}

HRESULT Write(HKEY parent, const Entry& entry) {
    const wchar_t* name = entry.name.c_str();
    if (entry.kind == Entry::Kind_Value) return SetText(parent, name, *entry.text);
    if (entry.kind == Entry::Kind_ForceRemove) {
        RETURN_IF_FAILED(ResultOfRemoval(SHDeleteKeyW(parent, name)));
    }

    HKEY created = nullptr;
    RETURN_IF_FAILED(ResultOf(RegCreateKeyExW(parent, name, 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                              nullptr, &created, nullptr)));
    const OwnedKey key(created);
    if (entry.text) RETURN_IF_FAILED(SetText(key.get(), nullptr, *entry.text));
    for (const Entry& child : entry.children) RETURN_IF_FAILED(Write(key.get(), child));
    return S_OK;
}

HRESULT Remove(HKEY parent, const Entry& entry) {
    const wchar_t* name = entry.name.c_str();
    if (entry.kind == Entry::Kind_Value) return ResultOfRemoval(RegDeleteValueW(parent, name));
    if (entry.kind == Entry::Kind_ForceRemove) return ResultOfRemoval(SHDeleteKeyW(parent, name));

    HKEY opened = nullptr;
    const LSTATUS status = RegOpenKeyExW(parent, name, 0, KEY_READ | KEY_WRITE, &opened);
    if (status != ERROR_SUCCESS) return ResultOfRemoval(status);
    const OwnedKey key(opened);
    for (const Entry& child : entry.children) RETURN_IF_FAILED(Remove(key.get(), child));
    if (entry.kind == Entry::Kind_NoRemove) return S_OK;

    DWORD subkeys = 0;
    RETURN_IF_FAILED(ResultOf(SHQueryInfoKeyW(key.get(), &subkeys, nullptr, nullptr, nullptr)));
    return subkeys == 0 ? ResultOfRemoval(RegDeleteKeyW(parent, name)) : S_OK;
}

HRESULT Run(std::string_view script, std::span<const ScriptVariable> variables,
            HRESULT (*action)(HKEY, const Entry&)) {
    const auto entries = ScriptReader(script, variables).Script();
    if (!entries) return DISP_E_EXCEPTION;
    for (const Entry& entry : *entries) RETURN_IF_FAILED(action(HKEY_CLASSES_ROOT, entry));
    return S_OK;
}

}  // namespace

HRESULT Registrar_Register(std::string_view script, std::span<const ScriptVariable> variables) {
    return Run(script, variables, Write);
}

HRESULT Registrar_Unregister(std::string_view script, std::span<const ScriptVariable> variables) {
    return Run(script, variables, Remove);
}
