// What the parts of the stand-in host have in common.
#pragma once

#include <stdexcept>
#include <string>

#include "framework/com/bstr.h"
#include "framework/com/com_ptr.h"

// Keeps COM up on this thread for as long as it lives.
struct Apartment {
    Apartment() { CoInitialize(nullptr); }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    ~Apartment() { CoUninitialize(); }
};

inline void RequireOk(HRESULT result, const std::string& what) {
    if (result != S_OK) throw std::runtime_error(what + " gave " + std::to_string(result));
}

// From "{XXXXXXXX-...}".
inline GUID GuidOf(std::string_view text) {
    GUID id;
    RequireOk(IIDFromString(Bstr(text).Get(), &id), "reading a GUID");
    return id;
}

// An object that lives on a test's stack. It counts the references that others hold to it.
template <typename Interface>
class StackObject : public Interface {
public:
    explicit StackObject(const IID& interfaceId) : interfaceId_(interfaceId) {}
    StackObject(const StackObject&) = delete;
    StackObject& operator=(const StackObject&) = delete;

    STDMETHODIMP QueryInterface(REFIID interfaceId, void** result) override {
        *result = interfaceId == interfaceId_ || interfaceId == IID_IUnknown ? this : nullptr;
        if (!*result) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }

    int references = 0;

private:
    IID interfaceId_;
};

// Answers CoCreateInstance for a class, within this process, with the one object that it is given.
class OfferedClass : private StackObject<IClassFactory> {
public:
    OfferedClass(const CLSID& classId, IUnknown& object)
        : StackObject(IID_IClassFactory), object_(object) {
        RequireOk(CoRegisterClassObject(classId, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                        &registration_),
                  "offering a class");
    }
    ~OfferedClass() { CoRevokeClassObject(registration_); }

private:
    STDMETHODIMP CreateInstance(IUnknown*, REFIID interfaceId, void** result) override {
        return object_.QueryInterface(interfaceId, result);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

    Apartment apartment_;
    IUnknown& object_;
    DWORD registration_ = 0;
};
