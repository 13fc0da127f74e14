// No block that the built Halvern.dll or Bexlow.dll frees may still hold the card's number, its
// holder's name or a line of the merchant's key. The test points the DLL's imports of the C
// library's free and realloc, and of the system's BSTR and VARIANT release, at functions that keep
// a copy of each block before it goes.
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "base/scope_guard.h"
#include "tests/plugins/card_plugin_test.h"

namespace {

std::string* freedBytes = nullptr;

void Keep(const void* block, size_t size) {
    if (block && freedBytes) freedBytes->append(static_cast<const char*>(block), size);
}

void (*originalFree)(void*) = nullptr;
void(WINAPI* originalSysFreeString)(BSTR) = nullptr;
HRESULT(WINAPI* originalVariantClear)(VARIANTARG*) = nullptr;

void KeepingFree(void* block) {
    if (block) Keep(block, _msize(block));
    originalFree(block);
}

// Moves every block that grows or shrinks, so that the old one is always freed and kept.
void* KeepingRealloc(void* block, size_t size) {
    if (!block) return std::malloc(size);
    if (size == 0) {
        KeepingFree(block);
        return nullptr;
    }
    void* const moved = std::malloc(size);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(size, _msize(block)));
    KeepingFree(block);
    return moved;
}

void WINAPI KeepingSysFreeString(BSTR text) {
    if (text) Keep(text, SysStringByteLen(text));
    originalSysFreeString(text);
}

HRESULT WINAPI KeepingVariantClear(VARIANTARG* value) {
    if (value && V_VT(value) == VT_BSTR && V_BSTR(value)) {
        Keep(V_BSTR(value), SysStringByteLen(V_BSTR(value)));
    }
    return originalVariantClear(value);
}

// The module's import of `function` from `dll`: the slot that its calls go through.
void** ImportSlot(HMODULE module, const char* dll, const char* function) {
    auto* const base = reinterpret_cast<BYTE*>(module);
    const auto* const headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name; ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), dll) != 0) continue;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* named =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(named->Name), function) == 0) {
                return reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
    }
    return nullptr;
}

// For as long as it lives, the module's calls to one imported function go to another.
class ImportHook {
public:
    template <typename Function>
    ImportHook(HMODULE module, const char* dll, const char* function, Function* hook,
               Function** original)
        : slot_(ImportSlot(module, dll, function)) {
        if (!slot_) throw std::runtime_error(std::string("no import of ") + function);
        *original = reinterpret_cast<Function*>(*slot_);
        previous_ = Swap(reinterpret_cast<void*>(hook));
    }
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;
    ~ImportHook() { Swap(previous_); }

private:
    void* Swap(void* address) {
        DWORD protection = 0;
        VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &protection);
        void* const old = std::exchange(*slot_, address);
        VirtualProtect(slot_, sizeof *slot_, protection, &protection);
        return old;
    }

    void** slot_;
    void* previous_ = nullptr;
};

// A text as it is stored in a BSTR.
std::string Wide(std::string_view text) {
    std::string wide;
    for (const char character : text) wide += {character, '\0'};
    return wide;
}

// What the DLL frees while `work` runs.
template <typename Work>
std::string FreedDuring(const CardPlugin& plugin, Work work) {
    const HMODULE module = GetModuleHandleA(Plugin_Path(plugin.name).c_str());
    if (!module) throw std::runtime_error(std::string(plugin.name) + " is not loaded");
    void* (*originalRealloc)(void*, size_t) = nullptr;
    std::string freed;
    const ImportHook free(module, "msvcrt.dll", "free", KeepingFree, &originalFree);
    const ImportHook realloc(module, "msvcrt.dll", "realloc", KeepingRealloc, &originalRealloc);
    const ImportHook bstr(module, "oleaut32.dll", "SysFreeString", KeepingSysFreeString,
                          &originalSysFreeString);
    const ImportHook variant(module, "oleaut32.dll", "VariantClear", KeepingVariantClear,
                             &originalVariantClear);
    freedBytes = &freed;
    const ScopeGuard stop([] { freedBytes = nullptr; });
    work();
    return freed;
}

template <typename Plugin>
class FreedMemory : public CardPluginTest<Plugin::kPlugin> {};

struct HalvernPlugin {
    static constexpr const CardPlugin& kPlugin = kHalvern;
};
struct BexlowPlugin {
    static constexpr const CardPlugin& kPlugin = kBexlow;
};

using BothPlugins = testing::Types<HalvernPlugin, BexlowPlugin>;
TYPED_TEST_SUITE(FreedMemory, BothPlugins);

TYPED_TEST(FreedMemory, HoldsNothingOfTheCard) {
    this->Configure();
    const std::string freed = FreedDuring(TypeParam::kPlugin, [&] {
        EXPECT_EQ(this->Run("Sale").paymentStatus, "Payment Received");
    });
    this->Messages();

    const StandInOrder::Fields order = SampleOrder();
    ASSERT_GT(freed.size(), 1000u);  // the search looks where there is something to find
    for (const char* const field : {"Ecom_Payment_Card_Number", "Ecom_Payment_Card_Name"}) {
        const std::string& secret = order.at(field);
        EXPECT_EQ(freed.find(secret), freed.npos) << field;
        EXPECT_EQ(freed.find(Wide(secret)), freed.npos) << field << ", wide";
    }
}

// The test's own copies of the key live on a heap of their own. Blocks of the C library's heap that
// the test freed could otherwise come back to the DLL, which would free them again with the test's
// copy of the key still in their slack.
template <typename T>
struct OwnHeapAllocator {
    using value_type = T;
    OwnHeapAllocator() = default;
    template <typename U>
    OwnHeapAllocator(const OwnHeapAllocator<U>&) {}

    static HANDLE Heap() {
        static const HANDLE heap = HeapCreate(0, 0, 0);
        return heap;
    }
    T* allocate(size_t count) {
        void* const block = HeapAlloc(Heap(), 0, count * sizeof(T));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { HeapFree(Heap(), 0, block); }
    template <typename U>
    bool operator==(const OwnHeapAllocator<U>&) const {
        return true;
    }
};
using OwnText = std::basic_string<char, std::char_traits<char>, OwnHeapAllocator<char>>;

OwnText ReadOwn(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot read " + path);
    const ScopeGuard close([&] { CloseHandle(file); });
    OwnText text(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    if (!ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr) ||
        read != text.size()) {
        throw std::runtime_error("cannot read " + path);
    }
    return text;
}

void WriteOwn(const std::string& path, const OwnText& text) {
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + path);
    const ScopeGuard close([&] { CloseHandle(file); });
    DWORD written = 0;
    if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
        throw std::runtime_error("cannot write " + path);
    }
}

// The settings read the key file for its certificates, and each payment reads the key. A file in
// UTF-16, or one whose key has lost its armour lines, is read by the settings as well.
TYPED_TEST(FreedMemory, HoldsNothingOfTheKeyFilesKey) {
    const OwnText file = ReadOwn(StandInGateway::KeyFile());
    const size_t keyStart = file.find("-----BEGIN RSA PRIVATE KEY-----\n");
    ASSERT_NE(keyStart, file.npos);
    std::vector<OwnText, OwnHeapAllocator<OwnText>> keyLines;
    OwnText bareKey;
    for (size_t start = keyStart; start < file.size();) {
        const size_t end = std::min(file.find('\n', start), file.size());
        const std::string_view line(file.data() + start, end - start);
        start = end + 1;
        if (line.starts_with("-----END")) break;
        if (line.starts_with("-----")) continue;
        keyLines.emplace_back(line);
        bareKey.append(line).append("\n");
    }
    ASSERT_GT(keyLines.size(), 10u);
    OwnText utf16 = "\xFF\xFE";
    for (const char character : file) utf16.append({character, '\0'});

    const std::string odd = "C:\\odd_key_file.pem";
    const ScopeGuard remove([&] { std::filesystem::remove(odd); });
    this->Configure();
    const std::string freed = FreedDuring(TypeParam::kPlugin, [&] {
        WriteOwn(odd, utf16);
        this->merchant.Then(EnterAccount(TypeParam::kPlugin, {.keyFile = odd}));
        this->merchant.ThenPress(IDCANCEL);
        this->desk.Configure();
        WriteOwn(odd, file.substr(0, keyStart) + bareKey);
        this->Configure({.keyFile = odd});
        this->Configure();
        EXPECT_EQ(this->Run("Sale").paymentStatus, "Payment Received");
    });
    EXPECT_EQ(this->Messages().size(), 2u);  // the refusal and the approval

    ASSERT_GT(freed.size(), 1000u);
    for (const OwnText& line : keyLines) {
        const std::string_view text(line);
        EXPECT_EQ(freed.find(text), freed.npos) << text;
        EXPECT_EQ(freed.find(Wide(text)), freed.npos) << text << ", wide";
    }
}

}  // namespace
