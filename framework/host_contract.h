// What passes between the store manager and a plug-in.
//
// The host calls IPaymentGateway and IPymtGtwyProcessTrans, always on its own thread. Their methods
// return S_OK whatever happens: results travel in the out-parameters, which stay untouched when
// there is nothing to return, and problems are shown to the merchant. The plug-in in turn calls the
// two kinds of component below.
#pragma once

#include "framework/com/guard.h"
#include "framework/host_interfaces.h"

// One order. A value is null when the order has no such field, and stays the order's property.
struct IKVOrderInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetValue(BSTR fieldName, BSTR* value) = 0;
};

// The shape of the host's settings ciphers. Each result is a BSTR.
struct IHostCipher : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE Encrypt(BSTR plainText, VARIANT* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE Decrypt(BSTR encipheredText, VARIANT* result) = 0;
};

// Runs the body of a method that the host has called, and gives the S_OK that the host expects.
template <typename Body>
HRESULT Host_Serve(Body body) noexcept {
    Com_Guard([&] {
        body();
        return S_OK;
    });
    return S_OK;
}
