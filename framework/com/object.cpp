#include "framework/com/object.h"

#include "framework/com/module.h"

ObjectRoot::ObjectRoot() {
    ComModule_Lock();
}

ObjectRoot::~ObjectRoot() {
    ComModule_Unlock();
}

HRESULT ObjectRoot::Publish(IUnknown* outer, REFIID interfaceId, void** result) {
    if (outer) controller_ = outer;
    identity_.AddRef();
    const HRESULT answer = identity_.QueryInterface(interfaceId, result);
    identity_.Release();
    return answer;
}

STDMETHODIMP ObjectRoot::Identity::QueryInterface(REFIID interfaceId, void** result) {
    if (!result) return E_POINTER;
    IUnknown* found = interfaceId == IID_IUnknown ? this : object.FindFacet(interfaceId);
    *result = found;
    if (!found) return E_NOINTERFACE;
    found->AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) ObjectRoot::Identity::AddRef() {
    return ++references;
}

STDMETHODIMP_(ULONG) ObjectRoot::Identity::Release() {
    const ULONG left = --references;
    if (left == 0) delete &object;
    return left;
}
