// The DLLs as files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/framework/image.h"
#include "tests/framework/plugins.h"

namespace {

using Binary = PluginTest;

TEST_P(Binary, IsASmallStripped32BitDllWithAslrAndDep) {
    // The reference points into the loaded DLL and not into the temporary Image, so it stays valid
    // after this line.
    const IMAGE_NT_HEADERS32& headers = Image(dll.Module()).Headers();
    EXPECT_EQ(headers.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(headers.FileHeader.NumberOfSymbols, 0u);
    EXPECT_TRUE(headers.OptionalHeader.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
    EXPECT_TRUE(headers.OptionalHeader.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);
    // The loader can move a DLL only if it has relocations. Without them the DYNAMIC_BASE flag
    // would be an empty promise.
    EXPECT_NE(headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].Size, 0u);
    EXPECT_LE(std::filesystem::file_size(path), plugin.largestSize);
}

TEST_P(Binary, ImportsOnlySystemDlls) {
    const std::set<std::string> system = {
        "advapi32.dll", "comdlg32.dll", "gdi32.dll",   "kernel32.dll", "msvcrt.dll",  "ole32.dll",
        "oleaut32.dll", "shell32.dll",  "shlwapi.dll", "user32.dll",   "wsock32.dll", "ws2_32.dll"};
    const Image image(dll.Module());
    // An empty set would let the loop below pass without checking a single name.
    EXPECT_FALSE(image.importedDlls.empty());
    // Each name is copied because CharLowerA changes it in place. The list is in lower case and
    // the comparison is exact.
    for (std::string name : image.importedDlls) {
        EXPECT_TRUE(system.contains(CharLowerA(name.data()))) << name;
    }
}

TEST_P(Binary, ExportsJustTheFourEntryPointsAtTheirOrdinals) {
    const auto* exports =
        Image(dll.Module()).Table<IMAGE_EXPORT_DIRECTORY>(IMAGE_DIRECTORY_ENTRY_EXPORT);
    // The count also covers functions exported without a name, which the loop below could not
    // find.
    EXPECT_EQ(exports->NumberOfFunctions, 4u);
    // Ordinals follow the order of the list, from 1 for DllCanUnloadNow to 4 for
    // DllUnregisterServer.
    int ordinal = 0;
    for (const char* name :
         {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"}) {
        const FARPROC byName = GetProcAddress(dll.Module(), name);
        EXPECT_TRUE(byName) << name;
        EXPECT_EQ(GetProcAddress(dll.Module(), MAKEINTRESOURCEA(++ordinal)), byName) << name;
    }
}

TEST_P(Binary, CarriesItsVersionAndItsRegistryScripts) {
    EXPECT_TRUE(FindResourceA(dll.Module(), MAKEINTRESOURCEA(1), RT_VERSION));
    for (const ClassFacts& served : plugin.classes) {
        EXPECT_TRUE(FindResourceA(dll.Module(), MAKEINTRESOURCEA(served.scriptId), "REGISTRY"));
    }
}

// The contents file beside the help file gives WinHelp its Contents tab.
TEST_P(Binary, ItsHelpContentsEndEveryLineInCrLf) {
    // A help request starts with the name of its file, so "Bexlow.hlp 2 0" leads to Bexlow.hlp and
    // from there to Bexlow.cnt.
    const std::string helpFile = plugin.helpRequest.substr(0, plugin.helpRequest.find(' '));
    auto contents = std::filesystem::path(path).replace_filename(helpFile);
    contents.replace_extension(".cnt");
    // Text mode would turn each CR LF into a bare LF and hide what is being tested.
    std::ifstream file(contents, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(file), {});
    // A file that cannot be opened gives an empty text and fails here.
    ASSERT_TRUE(text.starts_with(":Title ")) << contents;
    EXPECT_TRUE(text.ends_with("\r\n"));
    long lineEnds = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
        ++lineEnds;
    }
    EXPECT_GT(lineEnds, 1);
    // Equal counts rule out a lone CR or LF: "a\r\nb\n" has one pair but two line feeds.
    EXPECT_EQ(std::ranges::count(text, '\r'), lineEnds);
    EXPECT_EQ(std::ranges::count(text, '\n'), lineEnds);
}

FOR_EACH_PLUGIN(Binary);

}  // namespace
