#include <comcat.h>

#include <thread>

#include "base/scope_guard.h"
#include "framework/ui/resources.h"
#include "tests/framework/image.h"
#include "tests/framework/plugins.h"
#include "tests/framework/registry.h"

namespace {

const std::string kCategory = "{EC311451-930B-11D3-8CBB-0060080A8C4E}";

DWORD RunRegsvr32(const std::string& options, const std::string& path) {
    return Regsvr32(options, path).exitCode;
}

// "name: help"
template <typename Source>
std::string Documentation(const Source& source, MEMBERID member) {
    Bstr name;
    Bstr help;
    source->GetDocumentation(member, name.Address(), help.Address(), nullptr, nullptr);
    return Bstr_ToText(name.Get()) + ": " + Bstr_ToText(help.Get());
}

// The names of a method and of its parameters.
std::string Signature(const ComPtr<ITypeInfo>& type, MEMBERID member) {
    std::array<BSTR, 16> names{};
    UINT count = 0;
    type->GetNames(member, names.data(), names.size(), &count);
    std::string text;
    for (UINT i = 0; i < count; ++i) {
        text += Bstr_ToText(names[i]) + " ";
        SysFreeString(names[i]);
    }
    return text;
}

class Registration : public PluginTest {
protected:
    void ExpectClassesRegistered() const {
        for (const ClassFacts& served : plugin.classes) {
            const std::string progId = plugin.name + "." + served.name;
            const std::string key = "CLSID\\" + served.id;
            const std::string description = served.name + " Class";
            const std::pair<std::string, std::string> entries[] = {
                {progId, description},
                {progId + "\\CLSID", served.id},
                {progId + "\\CurVer", progId + ".1"},
                {progId + ".1", description},
                {progId + ".1\\CLSID", served.id},
                {key, description},
                {key + "\\ProgID", progId + ".1"},
                {key + "\\VersionIndependentProgID", progId},
                {key + "\\Programmable", ""},
                {key + "\\InprocServer32", path},
                {key + "\\TypeLib", plugin.libraryId},
            };
            for (const auto& [name, text] : entries) EXPECT_EQ(Registered(name), text) << name;
            EXPECT_EQ(Registered(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
        }
    }

    void ExpectClassesGone() const {
        for (const ClassFacts& served : plugin.classes) {
            const std::string progId = plugin.name + "." + served.name;
            for (const std::string& key : {progId, progId + ".1", "CLSID\\" + served.id}) {
                EXPECT_FALSE(Registered(key)) << key;
            }
        }
    }
};

TEST_P(Registration, Regsvr32InstallsAndRemovesAndEitherMayBeRepeated) {
    const std::string library = "TypeLib\\" + plugin.libraryId + "\\1.0";
    ASSERT_EQ(RunRegsvr32("/s", path), 0u);
    ExpectClassesRegistered();
    EXPECT_TRUE(Registered(library));

    EXPECT_EQ(dll.Call("DllRegisterServer"), S_OK);
    EXPECT_EQ(Registered("Component Categories\\" + kCategory, "800"),
              "Corvanta Payment Gateway Component Category");
    for (const ClassFacts& served : plugin.classes) {
        const auto entry =
            Registered("CLSID\\" + served.id + "\\Implemented Categories\\" + kCategory);
        EXPECT_EQ(entry.has_value(), served.name == "PaymentGateway");
    }

    ASSERT_EQ(RunRegsvr32("/s /u", path), 0u);
    ExpectClassesGone();
    EXPECT_EQ(Registered(library).has_value(), plugin.keepsTypeLibrary);
    EXPECT_TRUE(Registered("Component Categories\\" + kCategory));
    EXPECT_EQ(dll.Call("DllUnregisterServer"), S_OK);
}

DWORD askedContext;
std::string printed;

HRESULT WINAPI RefuseCreation(REFCLSID, IUnknown*, DWORD context, REFIID, void**) {
    askedContext = context;
    return E_ACCESSDENIED;
}

BOOL WINAPI CatchOutput(HANDLE file, const char* text, DWORD length, DWORD*, OVERLAPPED*) {
    if (file == GetStdHandle(STD_OUTPUT_HANDLE)) printed.append(text, length);
    return TRUE;
}

TEST_P(Registration, AFailingCategoryStepIsReportedAndTheRestIsDone) {
    const DivertedImport creation(dll.Module(), "CoCreateInstance", RefuseCreation);
    const DivertedImport output(dll.Module(), "WriteFile", CatchOutput);
    printed.clear();

    EXPECT_EQ(dll.Call("DllRegisterServer"), E_ACCESSDENIED);
    EXPECT_EQ(askedContext, plugin.managerContext);
    EXPECT_EQ(printed, "Could not create component category manager.\r\nError (80070005):  " +
                           Resource_SystemMessage(E_ACCESSDENIED) + "\n");
    ExpectClassesRegistered();

    // Without the manager, no plug-in can find the others to hand the shared interfaces over to.
    // Both steps need it, and its failure is told once.
    printed.clear();
    EXPECT_EQ(dll.Call("DllUnregisterServer"), E_ACCESSDENIED);
    EXPECT_EQ(printed, "Could not create component category manager.\r\nError (80070005):  " +
                           Resource_SystemMessage(E_ACCESSDENIED) + "\n");
    ExpectClassesGone();
}

// The system's categories manager, but for its listing of a category's classes, which fails.
class ManagerThatCannotList : public StackObject<ICatInformation> {
public:
    ManagerThatCannotList() : StackObject(IID_ICatInformation) {
        RequireOk(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC,
                                   IID_ICatInformation, manager_.ReceiveUntyped()),
                  "creating the categories manager");
    }

    STDMETHODIMP QueryInterface(REFIID interfaceId, void** result) override {
        if (interfaceId == IID_ICatRegister) return manager_->QueryInterface(interfaceId, result);
        return StackObject::QueryInterface(interfaceId, result);
    }

    STDMETHODIMP EnumClassesOfCategories(ULONG, const CATID*, ULONG, const CATID*,
                                         IEnumCLSID**) override {
        return E_OUTOFMEMORY;
    }
    STDMETHODIMP EnumCategories(LCID locale, IEnumCATEGORYINFO** found) override {
        return manager_->EnumCategories(locale, found);
    }
    STDMETHODIMP GetCategoryDesc(REFCATID category, LCID locale, LPWSTR* text) override {
        return manager_->GetCategoryDesc(category, locale, text);
    }
    STDMETHODIMP IsClassOfCategories(REFCLSID classId, ULONG implemented,
                                     const CATID* implementedIds, ULONG required,
                                     const CATID* requiredIds) override {
        return manager_->IsClassOfCategories(classId, implemented, implementedIds, required,
                                             requiredIds);
    }
    STDMETHODIMP EnumImplCategoriesOfClass(REFCLSID classId, IEnumCATID** found) override {
        return manager_->EnumImplCategoriesOfClass(classId, found);
    }
    STDMETHODIMP EnumReqCategoriesOfClass(REFCLSID classId, IEnumCATID** found) override {
        return manager_->EnumReqCategoriesOfClass(classId, found);
    }

private:
    ComPtr<ICatInformation> manager_;
};

ManagerThatCannotList* offeredManager;

HRESULT WINAPI OfferManager(REFCLSID, IUnknown*, DWORD, REFIID interfaceId, void** result) {
    return offeredManager->QueryInterface(interfaceId, result);
}

// The plug-in alone holds the shared interfaces, so it must find another to hand them over to.
TEST_P(Registration, AFailingListingOfTheCategoryIsReported) {
    ASSERT_EQ(dll.Call("DllRegisterServer"), S_OK);
    ManagerThatCannotList manager;
    offeredManager = &manager;
    const DivertedImport creation(dll.Module(), "CoCreateInstance", OfferManager);
    const DivertedImport output(dll.Module(), "WriteFile", CatchOutput);
    printed.clear();

    EXPECT_EQ(dll.Call("DllUnregisterServer"), E_OUTOFMEMORY);
    EXPECT_EQ(printed,
              "Listing the classes of the component category failed.\r\nError (8007000e):  " +
                  Resource_SystemMessage(E_OUTOFMEMORY) + "\n");
    ExpectClassesGone();
}

TEST_P(Registration, TheTypeLibraryDescribesTheClassesAndTheirMethods) {
    ComPtr<ITypeLib> library;
    ASSERT_EQ(LoadTypeLibEx(Bstr(path).Get(), REGKIND_NONE, library.Receive()), S_OK);
    EXPECT_EQ(Documentation(library, MEMBERID_NIL),
              plugin.libraryName + ": " + plugin.name + " 1.0 Type Library");

    ComPtr<ITypeInfo> type;
    for (const ClassFacts& served : plugin.classes) {
        ASSERT_EQ(library->GetTypeInfoOfGuid(GuidOf(served.id), type.Receive()), S_OK);
        EXPECT_EQ(Documentation(type, MEMBERID_NIL), served.name + ": " + served.name + " Class");
    }

    const GUID settingsSide = GuidOf("{B4DC25B4-9224-11D3-8CBB-0060080A8C4E}");
    const std::string p = plugin.name == "Marlquin" ? "" : "p";
    ASSERT_EQ(library->GetTypeInfoOfGuid(settingsSide, type.Receive()), S_OK);
    EXPECT_EQ(Signature(type, 1), "ConfigureGateway bstrCurrentSettings " + p + "bstrNewSettings ");
    EXPECT_EQ(Signature(type, 2), "GetPaymentGatewayName " + p + "bstrPaymentGatewayName ");
    EXPECT_EQ(Documentation(type, 5), "GetImageURL: method GetImageURL");

    const GUID transactionSide = GuidOf("{2CC320A3-AE69-11D3-8CBF-0060080A8C4E}");
    EXPECT_EQ(library->GetTypeInfoOfGuid(transactionSide, type.Receive()) == S_OK,
              plugin.classes.size() > 1);
}

// What a host that works in the multithreaded apartment gets from an object of this thread, one
// "interface: result" line for each interface that the object should answer there, and the name
// that IPaymentGateway gives. Each call crosses the apartments through the system's marshaling.
std::string AnswersFromAnotherApartment(const ClassFacts& served) {
    ComPtr<IUnknown> object;
    const HRESULT created = CoCreateInstance(GuidOf(served.id), nullptr, CLSCTX_INPROC_SERVER,
                                             IID_IUnknown, object.ReceiveUntyped());
    if (created != S_OK) return "creation: " + std::to_string(created);
    IStream* stream = nullptr;
    RequireOk(CoMarshalInterThreadInterfaceInStream(IID_IUnknown, object.Get(), &stream),
              "marshaling");

    std::string answers;
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread host([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        {
            ComPtr<IUnknown> proxy;
            CoGetInterfaceAndReleaseStream(stream, IID_IUnknown, proxy.ReceiveUntyped());
            for (const std::string& interfaceId : served.interfaces) {
                ComPtr<IUnknown> view;
                const HRESULT found =
                    proxy->QueryInterface(GuidOf(interfaceId), view.ReceiveUntyped());
                answers += interfaceId + ": " + std::to_string(found) + "\n";
            }
            ComPtr<IPaymentGateway> gateway;
            if (SUCCEEDED(
                    proxy->QueryInterface(__uuidof(IPaymentGateway), gateway.ReceiveUntyped()))) {
                Bstr name;
                gateway->GetPaymentGatewayName(name.Address());
                answers += "name: " + Bstr_ToText(name.Get()) + "\n";
            }
        }
        CoUninitialize();
        SetEvent(done);
    });
    // This apartment serves the calls meanwhile.
    DWORD signalled = 0;
    CoWaitForMultipleHandles(0, 60'000, 1, &done, &signalled);
    host.join();
    CloseHandle(done);
    return answers;
}

std::string AllAnswered(const PluginFacts& plugin, const ClassFacts& served) {
    std::string answers;
    for (const std::string& interfaceId : served.interfaces) answers += interfaceId + ": 0\n";
    if (served.name == "PaymentGateway") answers += "name: " + plugin.name + "\n";
    return answers;
}

TEST_P(Registration, RemovingItLeavesTheOthersWorkingFromAnyApartment) {
    std::vector<const PluginFacts*> others;
    for (const PluginFacts& other : kPlugins) {
        if (other.name != plugin.name) others.push_back(&other);
    }
    const ScopeGuard removeOthers([&] {
        for (const PluginFacts* other : others) RunRegsvr32("/s /u", Plugin_Path(other->name));
    });
    const auto expectWorking = [](const PluginFacts& other) {
        for (const ClassFacts& served : other.classes) {
            EXPECT_EQ(AnswersFromAnotherApartment(served), AllAnswered(other, served))
                << other.name << "." << served.name;
        }
    };

    // The system registers a shared interface for the library registered last: this one's, and
    // then, with this one registered first, the one that goes after it.
    const std::vector<const PluginFacts*> orders[] = {{others[0], others[1], &plugin},
                                                      {&plugin, others[1], others[0]}};
    for (const auto& order : orders) {
        SCOPED_TRACE("registered first: " + order.front()->name);
        for (const PluginFacts* registered : order)
            ASSERT_EQ(RunRegsvr32("/s", Plugin_Path(registered->name)), 0u);
        ASSERT_EQ(RunRegsvr32("/s /u", path), 0u);
        for (const PluginFacts* other : others) expectWorking(*other);

        ASSERT_EQ(RunRegsvr32("/s /u", Plugin_Path(others[0]->name)), 0u);
        expectWorking(*others[1]);
    }
}

FOR_EACH_PLUGIN(Registration);

}  // namespace
