#include "plugins/halvern/record_dialog.h"

#include <shellapi.h>

#include "framework/ui/application.h"
#include "framework/ui/files.h"
#include "framework/ui/message_box.h"
#include "plugins/halvern/resource_ids.h"

namespace {

constexpr const wchar_t* kPrintFile = L"Transaction.txt";
constexpr LOGFONTA kRecordFont = {.lfHeight = 10, .lfWeight = FW_MEDIUM, .lfFaceName = "Courier"};

// The library registers the control's window class, so it stays for the life of the process.
void LoadRichEdit() {
    [[maybe_unused]] static const HMODULE library = LoadLibraryA("RICHED32.DLL");
}

}  // namespace

CTransactionRecordDlg::CTransactionRecordDlg(WipedText record, HWND parent)
    : Dialog(IDD_RECORD, parent), record_(std::move(record)) {
    LoadRichEdit();
}

bool CTransactionRecordDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    font_.reset(CreateFontIndirectA(&kRecordFont));
    if (font_) Item(IDC_RECORD).SetFont(font_.get());
    Item(IDC_RECORD).SetText(record_.c_str());
    return true;
}

void CTransactionRecordDlg::OnClick(int id) {
    if (id == IDC_PRINT) OnPrint();
}

// The shell prints the file with whatever program the system has for text files.
void CTransactionRecordDlg::OnPrint() {
    const auto path = Application_FileBeside(kPrintFile);
    if (!path) return Message_ShowFileError(kPrintFile, ERROR_PATH_NOT_FOUND);
    if (const DWORD error = File_WriteText(*path, record_)) {
        return Message_ShowFileError(*path, error);
    }
    ShellExecuteW(Window(), L"Print", path->c_str(), nullptr, nullptr, SW_HIDE);
}
