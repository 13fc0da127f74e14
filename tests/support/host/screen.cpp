#include "tests/support/host/screen.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>

#include "base/scope_guard.h"

namespace {

using TextRoom = std::array<char, 8192>;

std::string TextOf(HWND window) {
    TextRoom text{};
    GetWindowTextA(window, text.data(), text.size());
    return text.data();
}

template <typename Record>
void WriteRecord(std::ostream& file, const Record& record) {
    file.write(reinterpret_cast<const char*>(&record), sizeof(record));
}

}  // namespace

HWND Screen::Item(int id) const {
    const HWND item = GetDlgItem(window_, id);
    if (!item) throw std::runtime_error(Caption() + " has no control " + std::to_string(id));
    return item;
}

std::string Screen::Caption() const {
    return TextOf(window_);
}

std::string Screen::Text(int id) const {
    return TextOf(Item(id));
}

bool Screen::IsChecked(int id) const {
    return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::vector<std::string> Screen::Choices(int id) const {
    std::vector<std::string> items(SendMessageA(Item(id), CB_GETCOUNT, 0, 0));
    for (size_t i = 0; i < items.size(); ++i) {
        TextRoom item{};
        SendMessageA(Item(id), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        items[i] = item.data();
    }
    return items;
}

int Screen::FocusedId() const {
    HWND focused = GetFocus();
    while (focused && GetParent(focused) != window_) focused = GetParent(focused);
    return GetDlgCtrlID(focused);
}

std::vector<int> Screen::TabOrder() const {
    std::vector<int> ids;
    for (HWND item = GetNextDlgTabItem(window_, nullptr, FALSE);
         item && std::ranges::count(ids, GetDlgCtrlID(item)) == 0;
         item = GetNextDlgTabItem(window_, item, FALSE)) {
        ids.push_back(GetDlgCtrlID(item));
    }
    return ids;
}

void Screen::Type(int id, const std::string& text) const {
    const HWND comboField = GetWindow(Item(id), GW_CHILD);
    const HWND field = comboField ? comboField : Item(id);
    if (!IsWindowEnabled(field)) return;
    SendMessageA(field, EM_SETSEL, 0, -1);
    SendMessageA(field, WM_CLEAR, 0, 0);
    for (const char key : text) SendMessageA(field, WM_CHAR, static_cast<uint8_t>(key), 0);
}

void Screen::Check(int id, bool checked) const {
    SendMessageA(Item(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Screen::Choose(int id, const std::string& item) const {
    const std::vector<std::string> items = Choices(id);
    const auto found = std::ranges::find(items, item);
    if (found == items.end()) throw std::runtime_error(Caption() + " does not offer " + item);
    SendMessageA(Item(id), CB_SETCURSEL, found - items.begin(), 0);
}

void Screen::Press(int id) const {
    PostMessageA(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(id)));
}

void Screen::Close() const {
    PostMessageA(window_, WM_CLOSE, 0, 0);
}

void Screen::SavePicture(const std::string& path) const {
    RedrawWindow(window_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT frame;
    GetWindowRect(window_, &frame);
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    const BITMAPINFO format = {{sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB}};

    void* pixels = nullptr;
    const HDC source = GetWindowDC(window_);
    const HDC copy = CreateCompatibleDC(source);
    const HBITMAP bitmap = CreateDIBSection(source, &format, DIB_RGB_COLORS, &pixels, nullptr, 0);
    const ScopeGuard release([&] {
        DeleteDC(copy);
        DeleteObject(bitmap);
        ReleaseDC(window_, source);
    });
    SelectObject(copy, bitmap);
    if (!bitmap || !BitBlt(copy, 0, 0, width, height, source, 0, 0, SRCCOPY)) {
        throw std::runtime_error("cannot copy " + Caption());
    }
    GdiFlush();

    constexpr DWORD kPixelsAt = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    const DWORD size = width * height * sizeof(RGBQUAD);
    std::ofstream file(path, std::ios::binary);
    WriteRecord(file, BITMAPFILEHEADER{MAKEWORD('B', 'M'), kPixelsAt + size, 0, 0, kPixelsAt});
    WriteRecord(file, format.bmiHeader);
    if (!file.write(static_cast<const char*>(pixels), size)) {
        throw std::runtime_error("cannot write " + path);
    }
}
