// The owner of one reference to an interface.
#pragma once

#include <windows.h>

#include <objbase.h>

#include <utility>

template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        std::swap(pointer_, other.pointer_);
        return *this;
    }
    ~ComPtr() { Reset(); }

    Interface* Get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    void Reset() {
        if (pointer_) std::exchange(pointer_, nullptr)->Release();
    }

    // The out-parameter of a call that gives a new reference.
    Interface** Receive() {
        Reset();
        return &pointer_;
    }
    void** ReceiveUntyped() { return reinterpret_cast<void**>(Receive()); }

private:
    Interface* pointer_ = nullptr;
};
