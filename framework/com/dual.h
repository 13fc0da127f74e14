// The facet of a dual interface. Its IDispatch half works from the module's type library, and so
// only while that is registered.
#pragma once

#include "framework/com/com_ptr.h"
#include "framework/com/guard.h"
#include "framework/com/module.h"

template <typename Interface>
class Dual : public Interface {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) final {
        if (!count) return E_POINTER;
        *count = 1;
        return S_OK;
    }

    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** type) final {
        if (!type) return E_POINTER;
        *type = nullptr;
        return index == 0 ? ComModule_GetTypeInfo(__uuidof(Interface), type) : DISP_E_BADINDEX;
    }

    // The interface ID is reserved, and must be IID_NULL, here as in Invoke.
    STDMETHODIMP GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID locale,
                               DISPID* members) final {
        if (reserved != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        ComPtr<ITypeInfo> type;
        RETURN_IF_FAILED(GetTypeInfo(0, locale, type.Receive()));
        return type->GetIDsOfNames(names, count, members);
    }

    // The interface ID is reserved, and must be IID_NULL.
    STDMETHODIMP Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags,
                        DISPPARAMS* arguments, VARIANT* result, EXCEPINFO* exception,
                        UINT* badArgument) final {
        if (reserved != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        ComPtr<ITypeInfo> type;
        RETURN_IF_FAILED(GetTypeInfo(0, locale, type.Receive()));
        return type->Invoke(static_cast<Interface*>(this), member, flags, arguments, result,
                            exception, badArgument);
    }

protected:
    IUnknown* Find(REFIID interfaceId) {
        return interfaceId == __uuidof(Interface) || interfaceId == IID_IDispatch ? this : nullptr;
    }
};
