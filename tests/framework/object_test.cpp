// The rules of COM and of the host, as every plug-in's objects keep them.
#include <algorithm>

#include "framework/com/variant.h"
#include "tests/framework/image.h"
#include "tests/framework/plugins.h"

namespace {

VARIANT In(BSTR text) {
    VARIANT argument = {};
    argument.vt = VT_BSTR;
    argument.bstrVal = text;
    return argument;
}

VARIANT Out(VARTYPE type, void* variable) {
    VARIANT argument = {};
    argument.vt = type | VT_BYREF;
    argument.byref = variable;
    return argument;
}

VARIANT Out(Bstr& text) {
    return Out(VT_BSTR, text.Address());
}

HRESULT CallByName(IDispatch* object, const char* name, DISPID expectedId,
                   std::vector<VARIANT> arguments) {
    DISPID id = 0;
    RETURN_IF_FAILED(object->GetIDsOfNames(IID_NULL, Bstr(name).Address(), 1, 0, &id));
    EXPECT_EQ(id, expectedId) << name;
    std::ranges::reverse(arguments);
    DISPPARAMS parameters = {arguments.data(), nullptr, arguments.size(), 0};
    return object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
}

class Object : public PluginTest {
protected:
    HRESULT GetFactory(const ClassFacts& served, ComPtr<IClassFactory>& factory) const {
        const CLSID id = GuidOf(served.id);
        return dll.Call("DllGetClassObject", &id, &IID_IClassFactory, factory.ReceiveUntyped());
    }

    bool CanUnload() const { return dll.Call("DllCanUnloadNow") == S_OK; }
};

TEST_P(Object, OnlyItsOwnClassesAreServed) {
    for (const PluginFacts& other : kPlugins) {
        ComPtr<IClassFactory> factory;
        EXPECT_EQ(GetFactory(other.classes[0], factory),
                  other.name == plugin.name ? S_OK : CLASS_E_CLASSNOTAVAILABLE);
    }
}

TEST_P(Object, EachObjectAndEachServerLockHoldsTheModule) {
    for (const ClassFacts& served : plugin.classes) {
        ComPtr<IClassFactory> factory;
        ComPtr<IUnknown> object;
        ASSERT_EQ(GetFactory(served, factory), S_OK);
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IStream, object.ReceiveUntyped()),
                  E_NOINTERFACE);
        EXPECT_TRUE(CanUnload());

        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, object.ReceiveUntyped()), S_OK);
        EXPECT_FALSE(CanUnload());
        factory->LockServer(TRUE);
        object.Reset();
        EXPECT_FALSE(CanUnload());
        factory->LockServer(FALSE);
        EXPECT_TRUE(CanUnload());
    }
    EXPECT_EQ(quellith.references + crypto.references, 0);
}

TEST_P(Object, AnAggregatedOneLeavesItsIdentityAndCountToTheOuterOne) {
    StackObject<IUnknown> outer(IID_IUnknown);
    ComPtr<IClassFactory> factory;
    ComPtr<IUnknown> inner;
    ASSERT_EQ(GetFactory(plugin.classes[0], factory), S_OK);
    EXPECT_EQ(factory->CreateInstance(&outer, IID_IDispatch, inner.ReceiveUntyped()),
              CLASS_E_NOAGGREGATION);
    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, inner.ReceiveUntyped()), S_OK);
    EXPECT_EQ(outer.references, 0);
    {
        ComPtr<IPaymentGateway> view;
        ComPtr<IUnknown> identity;
        ASSERT_EQ(inner->QueryInterface(__uuidof(IPaymentGateway), view.ReceiveUntyped()), S_OK);
        view->QueryInterface(IID_IUnknown, identity.ReceiveUntyped());
        EXPECT_EQ(identity.Get(), &outer);
        EXPECT_EQ(outer.references, 2);
    }
    inner.Reset();
    EXPECT_EQ(outer.references, 0);
    EXPECT_TRUE(CanUnload());
}

TEST_P(Object, EveryMethodIsReachedThroughIDispatch) {
    Register();
    const HostedGateway gateway(gatewayProgId);
    const auto object = gateway.As<IDispatch>();
    EXPECT_EQ(object.Get(), gateway.As<IPaymentGateway>().Get());

    Bstr settings, name, text, target, extension, address, buttonText;
    VARIANT_BOOL valid = 7;
    Variant image;
    const VARIANT none = In(nullptr);
    const std::pair<const char*, std::vector<VARIANT>> calls[] = {
        {"ConfigureGateway", {none, Out(settings)}},
        {"GetPaymentGatewayName", {Out(name)}},
        {"GetDisplayableGtwySettings", {none, Out(text)}},
        {"ValidateGtwySettings", {none, Out(VT_BOOL, &valid)}},
        {"GetImageURL", {none, Out(target), Out(VT_VARIANT, image.Address()), Out(extension)}},
        {"GetAccountRegistrationURL", {Out(address), Out(buttonText)}},
    };
    merchant.ThenPress(IDCANCEL);
    DISPID id = 0;
    for (const auto& [method, arguments] : calls) {
        EXPECT_EQ(CallByName(object.Get(), method, ++id, arguments), S_OK) << method;
    }

    EXPECT_EQ(settings.Get(), nullptr);
    EXPECT_EQ(Bstr_ToText(name.Get()), plugin.name);
    EXPECT_EQ(Bstr_ToText(text.Get()), gateway.Display(""));
    EXPECT_EQ(valid, 0);
    EXPECT_EQ(image.Address()->vt, gateway.Logo("").type);
    EXPECT_EQ(Bstr_ToText(address.Get()), gateway.SignUp().address);
    if (image.Address()->vt == VT_ARRAY) image.Address()->vt |= VT_UI1;  // so that it can be freed

    // The interface ID is reserved: any other than IID_NULL reaches no method and names none.
    Bstr unnamed;
    VARIANT nameOut = Out(unnamed);
    DISPPARAMS parameters = {&nameOut, nullptr, 1, 0};
    Bstr methodName("GetPaymentGatewayName");
    for (const IID& reserved : {IID_IDispatch, __uuidof(IPaymentGateway)}) {
        EXPECT_EQ(
            object->Invoke(2, reserved, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
        DISPID named = 0;
        EXPECT_EQ(object->GetIDsOfNames(reserved, methodName.Address(), 1, 0, &named),
                  DISP_E_UNKNOWNINTERFACE);
    }
    EXPECT_EQ(unnamed.Get(), nullptr);
}

TEST_P(Object, TheTransactionSideHasItsOwnDispatchView) {
    Register();
    const HostedGateway gateway(gatewayProgId);
    ComPtr<IDispatch> view;
    const HRESULT found =
        gateway.Object()->QueryInterface(__uuidof(IPymtGtwyProcessTrans), view.ReceiveUntyped());
    ASSERT_EQ(found, plugin.classes.size() > 1 ? S_OK : E_NOINTERFACE);
    if (!view) return;

    VARIANT noOrder = {};
    noOrder.vt = VT_UNKNOWN;
    const VARIANT none = In(nullptr);
    Bstr status("Inquiry"), code, identifier, info;
    merchant.ThenPress(IDCANCEL);
    EXPECT_EQ(CallByName(view.Get(), "ProcessTransaction", 1,
                         {none, noOrder, none, none, none, Out(status), Out(code), Out(identifier),
                          Out(info)}),
              S_OK);
    EXPECT_EQ(Bstr_ToText(status.Get()), "Inquiry");
}

TEST_P(Object, NullOutParametersArePassedOver) {
    Register();
    const HostedGateway gateway(gatewayProgId);
    const auto object = gateway.As<IPaymentGateway>();
    EXPECT_EQ(object->GetPaymentGatewayName(nullptr), S_OK);
    EXPECT_EQ(object->ValidateGtwySettings(nullptr, nullptr), S_OK);
    EXPECT_EQ(object->GetImageURL(nullptr, nullptr, nullptr, nullptr), S_OK);
}

BSTR WINAPI HaveNoMemory(const OLECHAR*, UINT) {
    return nullptr;
}

TEST_P(Object, RunningOutOfMemoryStaysInsideTheMethod) {
    Register();
    const HostedGateway gateway(gatewayProgId);
    const DivertedImport allocation(dll.Module(), "SysAllocStringLen", HaveNoMemory);
    EXPECT_EQ(gateway.Name(), std::nullopt);
    EXPECT_EQ(gateway.Logo("").type, VT_EMPTY);
}

FOR_EACH_PLUGIN(Object);

}  // namespace
