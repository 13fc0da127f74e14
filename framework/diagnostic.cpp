#include "framework/diagnostic.h"

#include <array>
#include <charconv>
#include <string>

#include "framework/text.h"
#include "framework/ui/resources.h"

void ReportComError(unsigned stringId, HRESULT result) {
    ReportComError(Resource_String(stringId), result);
}

void ReportComError(std::string_view message, HRESULT result) {
    const auto code = static_cast<DWORD>(result);
    std::array<char, sizeof("ffffffff")> hex{};
    std::to_chars(hex.data(), hex.data() + hex.size(), code, 16);
    const std::string line =
        Text_Format("%s\r\nError (%s):  %s\n", {message, hex.data(), Resource_SystemMessage(code)});

    // Straight to the handle: the runtime's stream would buffer the line and double its CR.
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), line.size(), &written, nullptr);
}
