// Registry scripts: trees of keys that are written on registration and removed again afterwards.
//
//     script := "HKCR" "{" entry... "}"
//     entry  := ["NoRemove" | "ForceRemove"] name ["= s" text] ["{" entry... "}"]
//             | "val" name "= s" text
//
// Words stand apart by white space or within single quotes. A NoRemove key is never deleted. A
// ForceRemove key is deleted with all that is under it, also before it is written. Any other key is
// deleted once no key is left under it.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <string_view>

// Stands for %name% in a word. Its value is never read as part of the script.
struct ScriptVariable {
    std::string_view name;
    std::wstring value;
};

// A script that is not well formed changes nothing and gives DISP_E_EXCEPTION.
HRESULT Registrar_Register(std::string_view script, std::span<const ScriptVariable> variables);

// A key that is not there is no failure.
HRESULT Registrar_Unregister(std::string_view script, std::span<const ScriptVariable> variables);
