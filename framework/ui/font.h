// The owner of a font.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};

using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;
