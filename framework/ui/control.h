// The controls of a running dialog, and the exchange of values with them.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "framework/wiped_text.h"

// A view of one control; it owns nothing.
class Control {
public:
    Control(HWND dialog, int id) : window_(GetDlgItem(dialog, id)) {}

    std::string Text() const;
    void SetText(const char* text) const;
    void SetText(const std::string& text) const { SetText(text.c_str()); }
    void SetFont(HFONT font) const;
    void Focus() const;

    LRESULT Send(UINT message, WPARAM first = 0, LPARAM second = 0) const {
        return SendMessageA(window_, message, first, second);
    }

private:
    HWND window_;
};

class ComboBox : public Control {
public:
    using Control::Control;

    void Add(std::string_view item) const;

    void Select(int index) const;

    // Selects the first item that begins with `prefix`, whatever its case, looking from the second
    // item round to the first. Without one, the box keeps what it shows.
    void SelectByPrefix(std::string_view prefix) const;

    std::optional<int> Selection() const;

    // The selected item of the list, not what was typed; empty when there is none.
    std::string SelectedItem() const;
};

// A dialog names each of its controls and the member behind it once; the same lines serve to load
// the controls and to save them.
class DataExchange {
public:
    enum Direction { Direction_Load, Direction_Save };

    DataExchange(HWND dialog, Direction direction) : dialog_(dialog), direction_(direction) {}

    // An edit control, or the editable field of a combo box.
    void Text(int id, std::string& text) const;
    void Text(int id, WipedText& text) const;

    // An edit control into which no more than `limit` characters can be typed. A longer text is
    // shown and saved whole.
    void Text(int id, std::string& text, size_t limit) const;

    void Check(int id, bool& checked) const;

private:
    HWND dialog_;
    Direction direction_;
};
