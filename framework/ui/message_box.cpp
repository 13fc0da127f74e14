#include "framework/ui/message_box.h"

#include "framework/ui/application.h"
#include "framework/ui/resources.h"
#include "framework/ui/wide_text.h"

void Message_Show(const std::string& text) {
    Message_Show(text, Application_Name(), MB_OK);
}

int Message_Show(const std::string& text, const std::string& caption, UINT style) {
    return MessageBoxA(Application_FrontWindow(), text.c_str(), caption.c_str(), style);
}

void Message_ShowFileError(const std::wstring& path, DWORD error) {
    // Wide, so that the path shows as it is.
    const std::wstring text = path + L"\n\n" + WideText_From(Resource_SystemMessage(error));
    MessageBoxW(Application_FrontWindow(), text.c_str(), WideText_From(Application_Name()).c_str(),
                MB_OK | MB_ICONWARNING);
}
