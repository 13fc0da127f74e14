// COM objects, put together from facets:
//
//     class CGateway : public ComObject<GatewayFacet, Dual<IOther>, ErrorInfoFor<IOther>> { ... };
//
// A facet derives from one interface and says with Find() which ids it answers; the first facet
// that answers an id wins. Every object can be aggregated, holds a lock on the module while it
// lives, and belongs to one thread.
#pragma once

#include <windows.h>

#include <oaidl.h>

// An object's identity and its reference count.
class ObjectRoot {
public:
    ObjectRoot(const ObjectRoot&) = delete;
    ObjectRoot& operator=(const ObjectRoot&) = delete;

    // Hands a new object to its first user, or ends it when it lacks the interface.
    HRESULT Publish(IUnknown* outer, REFIID interfaceId, void** result);

protected:
    ObjectRoot();
    virtual ~ObjectRoot();

    // The outer object when there is one, else this object's own identity.
    IUnknown& Controller() { return *controller_; }

private:
    // The IUnknown that never delegates.
    struct Identity final : IUnknown {
        explicit Identity(ObjectRoot& owner) : object(owner) {}
        STDMETHODIMP QueryInterface(REFIID interfaceId, void** result) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;

        ObjectRoot& object;
        ULONG references = 0;
    };

    virtual IUnknown* FindFacet(REFIID interfaceId) = 0;

    Identity identity_{*this};
    IUnknown* controller_ = &identity_;
};

template <typename... Facets>
class ComObject : public ObjectRoot, public Facets... {
public:
    STDMETHODIMP QueryInterface(REFIID interfaceId, void** result) final {
        return Controller().QueryInterface(interfaceId, result);
    }
    STDMETHODIMP_(ULONG) AddRef() final { return Controller().AddRef(); }
    STDMETHODIMP_(ULONG) Release() final { return Controller().Release(); }

private:
    IUnknown* FindFacet(REFIID interfaceId) final {
        IUnknown* found = nullptr;
        ((found = found ? found : Facets::Find(interfaceId)), ...);
        return found;
    }
};

// The facet ISupportErrorInfo, saying yes for one interface.
template <typename Interface>
class ErrorInfoFor : public ISupportErrorInfo {
public:
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID interfaceId) final {
        return interfaceId == __uuidof(Interface) ? S_OK : S_FALSE;
    }

protected:
    IUnknown* Find(REFIID interfaceId) {
        return interfaceId == IID_ISupportErrorInfo ? this : nullptr;
    }
};

// The creator that a row of the class map names.
template <typename Object>
ObjectRoot* ComObject_New() {
    return new Object();
}
