#include "framework/com/registrar.h"

#include <gtest/gtest.h>

#include "tests/framework/registry.h"

namespace {

TEST(Registrar, RemovesWhatItsModifiersSayAndNothingElse) {
    const ScriptVariable variables[] = {{"PATH", L"C:\\O'Hara } 100%"}};
    const char* script =
        "HKCR { NoRemove RegistrarTest { val mark = s x  ForceRemove Forced = s '<%PATH%>' "
        "Shared { Own } } }";
    const char* others = "HKCR { RegistrarTest { Forced { Foreign } Shared { Foreign } } }";

    ASSERT_EQ(Registrar_Register(others, {}), S_OK);
    ASSERT_EQ(Registrar_Register(script, variables), S_OK);
    EXPECT_EQ(Registered("RegistrarTest\\Forced"), "<C:\\O'Hara } 100%>");
    EXPECT_EQ(Registered("RegistrarTest", "mark"), "x");
    EXPECT_FALSE(Registered("RegistrarTest\\Forced\\Foreign"));

    ASSERT_EQ(Registrar_Unregister(script, variables), S_OK);
    EXPECT_EQ(Registered("RegistrarTest", "mark"), "");
    EXPECT_FALSE(Registered("RegistrarTest\\Forced"));
    EXPECT_FALSE(Registered("RegistrarTest\\Shared\\Own"));
    EXPECT_TRUE(Registered("RegistrarTest\\Shared\\Foreign"));

    ASSERT_EQ(Registrar_Unregister(others, {}), S_OK);
    EXPECT_FALSE(Registered("RegistrarTest"));
}

TEST(Registrar, AFaultyScriptWritesNothing) {
    for (const char* rest : {"", "} }", "B { }", "'B }", "' }", "B = d 1 }", "val B }", "'' }",
                             "%UNKNOWN% }", "100% }", "ForceRemove }"}) {
        EXPECT_EQ(Registrar_Register(std::string("HKCR { RegistrarTest ") + rest, {}),
                  DISP_E_EXCEPTION)
            << rest;
        EXPECT_FALSE(Registered("RegistrarTest")) << rest;
    }
}

}  // namespace
