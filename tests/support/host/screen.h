// A dialog or message box of this thread, as the merchant sees and works it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Naming a control that is not there throws.
class Screen {
public:
    explicit Screen(HWND window) : window_(window) {}

    HWND Window() const { return window_; }
    HWND Item(int id) const;

    std::string Caption() const;
    std::string Text(int id) const;
    bool IsChecked(int id) const;
    std::vector<std::string> Choices(int id) const;  // of a combo box
    int FocusedId() const;
    std::vector<int> TabOrder() const;

    // Replaces the text of an edit control or of a combo box's field, key by key, so that limits
    // hold and read-only controls stay as they are.
    void Type(int id, const std::string& text) const;
    void Check(int id, bool checked) const;
    void Choose(int id, const std::string& item) const;

    // These take effect once the merchant's step has returned.
    void Press(int id) const;
    void Close() const;

    // Writes the window, with its frame, as a BMP file. Under Wine a message box comes out with its
    // icon alone, though its text is on the screen: the screen's own picture shows that.
    void SavePicture(const std::string& path) const;

private:
    HWND window_;
};
