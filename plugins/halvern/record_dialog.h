// Shows a customer transaction record, and prints it.
#pragma once

#include <string>

#include "framework/ui/dialog.h"
#include "framework/ui/font.h"

class CTransactionRecordDlg final : public Dialog {
public:
    explicit CTransactionRecordDlg(std::string record, HWND parent = nullptr);

private:
    bool OnInitDialog() override;
    void OnClick(int id) override;
    void OnPrint();

    std::string record_;
    OwnedFont font_;
};
