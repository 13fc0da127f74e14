// The dialog in which the merchant edits Bexlow's settings. It refuses at OK only what could not be
// read back as it was typed, and a mode that is not one; the rest is for the validation to judge.
#pragma once

#include "framework/ui/dialog.h"
#include "plugins/bexlow/settings.h"

class CBexlowSettingsDlg final : public Dialog {
public:
    explicit CBexlowSettingsDlg(BexlowSettings settings, HWND parent = nullptr);

    // After OK, what the merchant has entered. The dialog starts from that when it is run again.
    const BexlowSettings& Settings() const { return settings_; }

private:
    void DoDataExchange(const DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnHelpInfo() override;
    void OnClose() override;

    BexlowSettings settings_;
};
