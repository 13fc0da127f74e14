#include "framework/ui/message_box.h"

#include "framework/ui/application.h"
#include "framework/ui/resources.h"

void Message_Show(const std::string& text) {
    Message_Show(text, Application_Name(), MB_OK);
}

int Message_Show(const std::string& text, const std::string& caption, UINT style) {
    return MessageBoxA(Application_FrontWindow(), text.c_str(), caption.c_str(), style);
}

void Message_ShowFileError(const std::string& path, DWORD error) {
    Message_Show(path + "\n\n" + Resource_SystemMessage(error), Application_Name(),
                 MB_OK | MB_ICONWARNING);
}
