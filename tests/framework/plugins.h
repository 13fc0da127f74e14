// What the host knows of the three plug-ins, for tests that hold for each of them.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/host/host.h"

inline const std::string kGatewaySide = "{B4DC25B4-9224-11D3-8CBB-0060080A8C4E}";
inline const std::string kTransactionSide = "{2CC320A3-AE69-11D3-8CBF-0060080A8C4E}";
inline const std::string kDispatch = "{00020400-0000-0000-C000-000000000046}";
inline const std::string kErrorInfo = "{DF0B3D60-548F-101B-8E65-08002B2BD119}";

struct ClassFacts {
    std::string name;
    std::string id;
    int scriptId;
    std::vector<std::string> interfaces;  // that its objects answer, besides IUnknown
};

struct PluginFacts {
    std::string name;
    std::string libraryName;
    std::string libraryId;
    std::vector<ClassFacts> classes;  // the gateway first
    DWORD managerContext;
    bool keepsTypeLibrary;
    size_t largestSize;
    std::string helpRequest;  // file, command, data
};

inline const PluginFacts kPlugins[] = {
    {.name = "Halvern",
     .libraryName = "HALVERNLib",
     .libraryId = "{8E8F4689-E9C7-40B3-A4F7-8693A38F967A}",
     .classes = {{"PaymentGateway",
                  "{8E8F4688-E9C7-40B3-A4F7-8693A38F967A}",
                  103,
                  {kGatewaySide, kDispatch, kTransactionSide, kErrorInfo}},
                 {"PymtGtwyProcessTrans",
                  "{D5F71675-6484-4184-B6A1-4C90F922A71E}",
                  105,
                  {kDispatch, kTransactionSide, kErrorInfo}}},
     .managerContext = 0x07,
     .keepsTypeLibrary = true,
     .largestSize = 1'000'000,
     .helpRequest = "Halvern.hlp 3 0"},
    {.name = "Bexlow",
     .libraryName = "QuadrelLib",
     .libraryId = "{6B9CE591-1D31-11D4-8D1F-00A0C936B251}",
     .classes = {{"PaymentGateway",
                  "{6B9CE590-1D31-11D4-8D1F-00A0C936B251}",
                  102,
                  {kGatewaySide, kDispatch, kTransactionSide}},
                 {"PymtGtwyProcessTrans",
                  "{2CC320A4-AE69-11D3-8CBF-0060080A8C4E}",
                  103,
                  {kDispatch, kTransactionSide}}},
     .managerContext = 0x17,
     .largestSize = 1'000'000,
     .helpRequest = "Bexlow.hlp 257 Settings"},
    {.name = "Marlquin",
     .libraryName = "MARLQUINLib",
     .libraryId = "{B4DC25A7-9224-11D3-8CBB-0060080A8C4E}",
     .classes = {{"PaymentGateway",
                  "{B4DC25B5-9224-11D3-8CBB-0060080A8C4E}",
                  102,
                  {kGatewaySide, kDispatch}}},
     .managerContext = 0x17,
     .largestSize = 3'000'000,
     .helpRequest = "Marlq.hlp 1 1"},
};

inline void PrintTo(const PluginFacts& plugin, std::ostream* out) {
    *out << plugin.name;
}

// The DLL is loaded, but not yet registered.
class PluginTest : public testing::TestWithParam<PluginFacts> {
protected:
    ~PluginTest() override { dll.Call("DllUnregisterServer"); }
    void TearDown() override { EXPECT_EQ(merchant.Problems(), ""); }

    void Register() { RequireOk(dll.Call("DllRegisterServer"), "registering"); }

    const PluginFacts& plugin = GetParam();
    const std::string path = Plugin_Path(plugin.name);
    const std::string gatewayProgId = plugin.name + ".PaymentGateway";
    LoadedPlugin dll{path};
    StandInCipher quellith{StandInCipher::Component_Quellith};
    StandInCipher crypto{StandInCipher::Component_Crypto};
    Merchant merchant;
};

#define FOR_EACH_PLUGIN(Suite)                                     \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::ValuesIn(kPlugins), \
                             testing::PrintToStringParamName())
