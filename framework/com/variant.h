// The owner of a VARIANT.
#pragma once

#include "framework/com/bstr.h"

// Starts empty. A text that it holds is wiped before it is freed.
class Variant {
public:
    Variant() { VariantInit(&value_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() {
        if (value_.vt == VT_BSTR) Bstr_Clear(&value_.bstrVal);
        VariantClear(&value_);
    }

    VARIANT* Address() { return &value_; }

    // Null when it holds anything but a text.
    BSTR Text() const { return value_.vt == VT_BSTR ? value_.bstrVal : nullptr; }

private:
    VARIANT value_;
};
