// Plays the merchant in the plug-ins' real dialogs, from a timer that fires inside any modal loop.
//
//     Merchant merchant;
//     merchant.Then([](const Screen& dialog) { dialog.Type(1000, "42"); dialog.Press(IDOK); });
//     gateway.Configure(settings);
//     EXPECT_EQ(merchant.Problems(), "");
//
// Whenever a dialog waits for input, it gets the next step. Message boxes need none: they are
// recorded and answered. One merchant at a time.
#pragma once

#include <deque>
#include <functional>
#include <ostream>

#include "tests/support/host/screen.h"

struct ShownMessage {
    std::string text;
    std::string caption;
    UINT style = MB_OK;  // MB_OK or MB_YESNO, and the icon's flag

    bool operator==(const ShownMessage&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ShownMessage& message);

using ShownMessages = std::vector<ShownMessage>;

class Merchant {
public:
    using Step = std::function<void(const Screen&)>;

    Merchant();
    Merchant(const Merchant&) = delete;
    Merchant& operator=(const Merchant&) = delete;
    ~Merchant();

    Merchant& Then(Step step);
    Merchant& ThenPress(int id);

    // Empty when all went by the script. Otherwise it tells of steps that threw or were never
    // reached, and of dialogs that found no step and were cancelled.
    std::string Problems() const;

    ShownMessages messages;
    int answer = IDNO;  // to every question
    Step onMessage;     // sees each message box before it is answered

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Answer(const Screen& box);
    void Work(const Screen& dialog);

    std::deque<Step> steps_;
    std::string problems_;
    UINT_PTR timer_;
};
