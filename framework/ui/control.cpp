#include "framework/ui/control.h"

namespace {

LPARAM AsParameter(const char* text) {
    return reinterpret_cast<LPARAM>(text);
}

template <typename Text>
Text TextOf(HWND window) {
    const int room = GetWindowTextLengthA(window) + 1;
    Text text(room, '\0');
    text.resize(GetWindowTextA(window, text.data(), room));
    return text;
}

template <typename Text>
void Exchange(HWND dialog, int id, DataExchange::Direction direction, Text& text) {
    const HWND control = GetDlgItem(dialog, id);
    if (direction == DataExchange::Direction_Load) {
        SetWindowTextA(control, text.c_str());
    } else {
        text = TextOf<Text>(control);
    }
}

}  // namespace

std::string Control::Text() const {
    return TextOf<std::string>(window_);
}

void Control::SetText(const char* text) const {
    SetWindowTextA(window_, text);
}

void Control::SetFont(HFONT font) const {
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// Through the dialog, which also keeps its default button right.
void Control::Focus() const {
    SendMessageA(GetParent(window_), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window_), TRUE);
}

void ComboBox::Add(std::string_view item) const {
    Send(CB_ADDSTRING, 0, AsParameter(std::string(item).c_str()));
}

void ComboBox::Select(int index) const {
    Send(CB_SETCURSEL, index);
}

void ComboBox::SelectByPrefix(std::string_view prefix) const {
    const LRESULT index = Send(CB_FINDSTRING, 0, AsParameter(std::string(prefix).c_str()));
    if (index != CB_ERR) Select(index);
}

std::optional<int> ComboBox::Selection() const {
    const LRESULT index = Send(CB_GETCURSEL);
    if (index == CB_ERR) return std::nullopt;
    return index;
}

std::string ComboBox::SelectedItem() const {
    const auto index = Selection();
    if (!index) return {};
    std::string item(Send(CB_GETLBTEXTLEN, *index) + 1, '\0');
    item.resize(Send(CB_GETLBTEXT, *index, AsParameter(item.data())));
    return item;
}

void DataExchange::Text(int id, std::string& text) const {
    Exchange(dialog_, id, direction_, text);
}

void DataExchange::Text(int id, WipedText& text) const {
    Exchange(dialog_, id, direction_, text);
}

void DataExchange::Text(int id, std::string& text, size_t limit) const {
    // The limit holds only for what is typed. A longer value that was stored is shown whole, for a
    // cut one could name something else; the merchant may shorten it, and OK judges what is left.
    Control(dialog_, id).Send(EM_LIMITTEXT, limit);
    Text(id, text);
}

void DataExchange::Check(int id, bool& checked) const {
    const Control control(dialog_, id);
    if (direction_ == Direction_Load) {
        control.Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
    } else {
        checked = control.Send(BM_GETCHECK) == BST_CHECKED;
    }
}
