// The dialog in which the merchant enters the merchant number and the web site's language.
#pragma once

#include "framework/name_value_list.h"
#include "framework/ui/dialog.h"

class CMarlquinSettingsDlg : public Dialog {
public:
    CMarlquinSettingsDlg();

    // Filled by the caller, and rebuilt by OK.
    NameValueList settings;

private:
    void DoDataExchange(const DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnHelpInfo() override;

    std::string merchantNumber_;
};
