// A modal dialog, made from a dialog resource of the module.
//
// Its combo boxes may get their items from initialisation data: a resource of type LIST_ITEMS with
// the dialog's id, holding for each item the control's id and a zero-terminated text.
//
//     IDD_SETTINGS LIST_ITEMS { IDC_MODE, "Test\0", IDC_MODE, "Live\0" }
#pragma once

#include "framework/ui/control.h"

class Dialog {
public:
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    virtual ~Dialog() = default;

    // Gives IDOK or IDCANCEL, and the latter also when the dialog could not be shown.
    int RunModal();

    // The module must stay loaded while one of its dialogs is up.
    static bool AnyIsRunning();

protected:
    // Without a parent the dialog belongs to the thread's front window.
    explicit Dialog(int templateId, HWND parent = nullptr)
        : templateId_(templateId), parent_(parent) {}

    virtual void DoDataExchange(const DataExchange&) {}

    // Fills the lists and loads the controls. True puts the focus on the first control.
    virtual bool OnInitDialog();

    // Saves the controls and ends the dialog.
    virtual void OnOK();

    // A click on any button but OK and Cancel.
    virtual void OnClick(int /*id*/) {}

    // F1 or the caption's help button. False leaves the request to the system.
    virtual bool OnHelpInfo() { return false; }

    // The close box, which then goes on to cancel the dialog.
    virtual void OnClose() {}

    void LoadControls();
    void SaveControls();

    // Says with the stop icon why the input is refused, and puts the focus on the control to mend.
    void Refuse(int controlId, unsigned textId, unsigned captionId) const;
    void Refuse(int controlId, const std::string& text, unsigned captionId) const;

    // Only while the dialog is up.
    HWND Window() const { return window_; }
    Control Item(int id) const { return {window_, id}; }
    ComboBox Combo(int id) const { return {window_, id}; }

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM first, LPARAM second);
    bool Handle(UINT message, WPARAM first);
    void OnCommand(int id);

    int templateId_;
    HWND parent_;
    HWND window_ = nullptr;
};
