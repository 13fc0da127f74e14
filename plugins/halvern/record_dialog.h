// Shows a customer transaction record, and prints it.
#pragma once

#include <string>

#include "framework/ui/dialog.h"
#include "framework/ui/font.h"
#include "framework/wiped_text.h"

class CTransactionRecordDlg final : public Dialog {
public:
    explicit CTransactionRecordDlg(WipedText record, HWND parent = nullptr);

private:
    bool OnInitDialog() override;
    void OnClick(int id) override;
    void OnPrint();

    WipedText record_;  // it names the card holder
    OwnedFont font_;
};
