#include "framework/ui/dialog.h"

#include <algorithm>
#include <atomic>

#include "base/byte_reader.h"
#include "framework/ui/application.h"
#include "framework/ui/message_box.h"
#include "framework/ui/resources.h"

namespace {

std::atomic<int> runningDialogs = 0;

void FillLists(HWND dialog, ByteView initialisationData) {
    ByteReader items(initialisationData);
    while (!items.AtEnd()) {
        const uint8_t idLow = items.U8();
        const uint8_t idHigh = items.U8();
        const ByteView rest = items.Peek();
        const ByteView text = items.Bytes(std::ranges::find(rest, 0) - rest.begin());
        items.U8();
        if (items.Ok()) ComboBox(dialog, MAKEWORD(idLow, idHigh)).Add(Bytes_AsText(text));
    }
}

}  // namespace

int Dialog::RunModal() {
    ++runningDialogs;
    const INT_PTR ending = DialogBoxParamA(Application_Instance(), MAKEINTRESOURCEA(templateId_),
                                           parent_ ? parent_ : Application_FrontWindow(), Procedure,
                                           reinterpret_cast<LPARAM>(this));
    --runningDialogs;
    window_ = nullptr;
    return ending == IDOK ? IDOK : IDCANCEL;
}

bool Dialog::AnyIsRunning() {
    return runningDialogs != 0;
}

bool Dialog::OnInitDialog() {
    FillLists(window_, Resource_Bytes("LIST_ITEMS", templateId_));
    LoadControls();
    return true;
}

void Dialog::OnOK() {
    SaveControls();
    EndDialog(window_, IDOK);
}

void Dialog::LoadControls() {
    DoDataExchange({window_, DataExchange::Direction_Load});
}

void Dialog::SaveControls() {
    DoDataExchange({window_, DataExchange::Direction_Save});
}

void Dialog::Refuse(int controlId, unsigned textId, unsigned captionId) const {
    Refuse(controlId, Resource_String(textId), captionId);
}

void Dialog::Refuse(int controlId, const std::string& text, unsigned captionId) const {
    Message_Show(text, Resource_String(captionId), MB_OK | MB_ICONSTOP);
    Item(controlId).Focus();
}

INT_PTR CALLBACK Dialog::Procedure(HWND window, UINT message, WPARAM first, LPARAM second) {
    if (message == WM_INITDIALOG) SetWindowLongPtrA(window, DWLP_USER, second);
    auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
    if (!dialog) return FALSE;

    dialog->window_ = window;
    try {
        return dialog->Handle(message, first);
    } catch (...) {
        // An exception cannot pass through the system, and the dialog is left in no known state.
        EndDialog(window, IDCANCEL);
        return TRUE;
    }
}

bool Dialog::Handle(UINT message, WPARAM first) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog();
        case WM_HELP: return OnHelpInfo();
        case WM_CLOSE: OnClose(); return false;
        case WM_COMMAND:
            if (HIWORD(first) != BN_CLICKED) return false;
            OnCommand(LOWORD(first));
            return true;
        default: return false;
    }
}

void Dialog::OnCommand(int id) {
    switch (id) {
        case IDOK: OnOK(); break;
        case IDCANCEL: EndDialog(window_, IDCANCEL); break;
        default: OnClick(id);
    }
}
