// The dialog in which the merchant edits Halvern's settings.
#pragma once

#include "framework/ui/dialog.h"
#include "plugins/halvern/settings.h"

class CHalvernSettingsDlg final : public Dialog {
public:
    explicit CHalvernSettingsDlg(HWND parent = nullptr);

    // The caller fills this list. It is rebuilt when OK is accepted, and only then.
    NameValueList& List() { return list_; }

    // After OK, what the settings keep of the key file.
    const WipedText& KeyText() const { return keyText_; }

private:
    void DoDataExchange(const DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnClick(int id) override;
    bool OnHelpInfo() override;
    void OnBrowseKeyFile();
    void RefuseTooLong(int controlId, std::string_view field, size_t maxLength) const;

    NameValueList list_;
    HalvernSettings settings_;
    WipedText keyText_;
};
