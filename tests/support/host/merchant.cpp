#include "tests/support/host/merchant.h"

#include <array>
#include <iomanip>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kMessageTextId = 0xFFFF;

Merchant* current = nullptr;

bool HasClass(HWND window, const char* name) {
    std::array<char, 64> actual{};
    GetClassNameA(window, actual.data(), actual.size());
    return lstrcmpiA(actual.data(), name) == 0;
}

BOOL CALLBACK StopAtWaitingDialog(HWND window, LPARAM found) {
    const bool waits =
        HasClass(window, "#32770") && IsWindowVisible(window) && IsWindowEnabled(window);
    if (waits) *reinterpret_cast<HWND*>(found) = window;
    return !waits;
}

std::vector<HWND> ControlsOf(HWND window) {
    std::vector<HWND> controls;
    for (HWND item = GetWindow(window, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
        controls.push_back(item);
    }
    return controls;
}

// Every dialog of ours has a field of some kind.
bool IsMessageBox(HWND window) {
    for (const HWND item : ControlsOf(window)) {
        if (!HasClass(item, "Static") && !HasClass(item, "Button")) return false;
    }
    return true;
}

UINT IconOf(HWND box) {
    const std::pair<const char*, UINT> icons[] = {{IDI_ERROR, MB_ICONERROR},
                                                  {IDI_QUESTION, MB_ICONQUESTION},
                                                  {IDI_WARNING, MB_ICONWARNING},
                                                  {IDI_INFORMATION, MB_ICONINFORMATION}};
    for (const HWND item : ControlsOf(box)) {
        const auto shown = reinterpret_cast<HICON>(SendMessageA(item, STM_GETICON, 0, 0));
        for (const auto& [name, flag] : icons) {
            if (shown == LoadIconA(nullptr, name)) return flag;
        }
    }
    return 0;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ShownMessage& message) {
    return out << std::quoted(message.text) << " under " << std::quoted(message.caption)
               << " in style " << message.style;
}

Merchant::Merchant() : timer_(SetTimer(nullptr, 0, USER_TIMER_MINIMUM, OnTimer)) {
    current = this;
}

Merchant::~Merchant() {
    KillTimer(nullptr, timer_);
    current = nullptr;
}

Merchant& Merchant::Then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

Merchant& Merchant::ThenPress(int id) {
    return Then([id](const Screen& dialog) { dialog.Press(id); });
}

std::string Merchant::Problems() const {
    if (steps_.empty()) return problems_;
    return problems_ + std::to_string(steps_.size()) + " steps were never reached\n";
}

// A timer message comes only when no other is waiting, so what the last step posted has been dealt
// with by now.
void CALLBACK Merchant::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    HWND front = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), StopAtWaitingDialog, reinterpret_cast<LPARAM>(&front));
    if (!current || !front) return;
    try {
        IsMessageBox(front) ? current->Answer(Screen(front)) : current->Work(Screen(front));
    } catch (const std::exception& problem) {
        current->problems_.append(problem.what()).append("\n");
        EndDialog(front, IDCANCEL);
    }
}

void Merchant::Answer(const Screen& box) {
    const bool asks = IsWindowVisible(GetDlgItem(box.Window(), IDYES));
    messages.push_back({box.Text(kMessageTextId), box.Caption(),
                        IconOf(box.Window()) | (asks ? MB_YESNO : MB_OK)});
    if (onMessage) onMessage(box);
    box.Press(asks ? answer : IDOK);
}

void Merchant::Work(const Screen& dialog) {
    if (steps_.empty()) throw std::runtime_error("no step was left for " + dialog.Caption());
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    step(dialog);
}
