// A loaded DLL's headers and imports.
#pragma once

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <utility>

// Reads a module as it lies in memory, where offsets in the headers count from its start. The
// pointers it gives out are into that module and are valid while it stays loaded.
class Image {
public:
    explicit Image(HMODULE module) : start_(reinterpret_cast<char*>(module)) {
        // A descriptor without a name ends the import table.
        for (const auto* from = Table<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT);
             from->Name; ++from) {
            importedDlls.insert(At<char>(from->Name));
            void** cell = At<void*>(from->FirstThunk);
            // The names come from the original table because the loader has overwritten the first
            // with addresses. Both are walked in step, also past imports by ordinal, which have no
            // name.
            for (const DWORD* name = At<DWORD>(from->OriginalFirstThunk); *name; ++name, ++cell) {
                if (IMAGE_SNAP_BY_ORDINAL(*name)) continue;
                importCells[At<char>(*name + offsetof(IMAGE_IMPORT_BY_NAME, Name))] = cell;
            }
        }
    }

    const IMAGE_NT_HEADERS32& Headers() const {
        return *At<IMAGE_NT_HEADERS32>(At<IMAGE_DOS_HEADER>(0)->e_lfanew);
    }

    template <typename T>
    const T* Table(int directory) const {
        return At<T>(Headers().OptionalHeader.DataDirectory[directory].VirtualAddress);
    }

    std::set<std::string> importedDlls;
    std::map<std::string, void**> importCells;  // by the function's name

private:
    template <typename T>
    T* At(size_t offset) const {
        return reinterpret_cast<T*>(start_ + offset);
    }

    char* start_;
};

// Sends one DLL's calls of a system function to a stand-in for as long as it lives.
class DivertedImport {
public:
    template <typename Function>
    DivertedImport(HMODULE module, const char* name, Function* standIn)
        : cell_(Image(module).importCells.at(name)),
          original_(Exchange(reinterpret_cast<void*>(standIn))) {}
    DivertedImport(const DivertedImport&) = delete;
    DivertedImport& operator=(const DivertedImport&) = delete;
    ~DivertedImport() { Exchange(original_); }

private:
    void* Exchange(void* function) {
        DWORD protection = 0;
        // The import table may be read-only, and writing to it would then fault.
        VirtualProtect(cell_, sizeof(*cell_), PAGE_READWRITE, &protection);
        return std::exchange(*cell_, function);
    }

    // Has to stay ahead of original_, whose initialiser already writes through it.
    void** cell_;
    void* original_;
};
