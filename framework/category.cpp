#include "framework/category.h"

#include <comcat.h>

#include "framework/com/com_ptr.h"
#include "framework/com/guard.h"
#include "framework/diagnostic.h"

namespace {

// A count of required categories that lets a class require any.
constexpr auto kWhateverItRequires = static_cast<ULONG>(-1);

// In the order of their messages.
enum Step {
    Step_CreateManager,
    Step_QueryRegister,
    Step_Register,
    Step_AddClass,
    Step_RemoveClass
};

class CategoryManager {
public:
    explicit CategoryManager(const CategorySetup& setup) : setup_(setup) {}

    HRESULT Open() {
        RETURN_IF_FAILED(Reported(
            Step_CreateManager,
            CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, setup_.managerContext,
                             IID_ICatInformation, information_.ReceiveUntyped())));
        return Reported(Step_QueryRegister,
                        information_->QueryInterface(IID_ICatRegister, register_.ReceiveUntyped()));
    }

    HRESULT Add(REFCLSID classId) {
        CATEGORYINFO record = {category_, LOCALE_SYSTEM_DEFAULT,
                               L"Corvanta Payment Gateway Component Category"};
        RETURN_IF_FAILED(Reported(Step_Register, register_->RegisterCategories(1, &record)));
        return Reported(Step_AddClass,
                        register_->RegisterClassImplCategories(classId, 1, &category_));
    }

    HRESULT Remove(REFCLSID classId) {
        const HRESULT result = register_->UnRegisterClassImplCategories(classId, 1, &category_);
        if (FAILED(result) && !Contains(classId)) return S_OK;
        return Reported(Step_RemoveClass, result);
    }

    HRESULT Classes(std::vector<CLSID>& classes) {
        ComPtr<IEnumCLSID> found;
        RETURN_IF_FAILED(information_->EnumClassesOfCategories(1, &category_, kWhateverItRequires,
                                                               nullptr, found.Receive()));
        CLSID classId;
        while (found->Next(1, &classId, nullptr) == S_OK) classes.push_back(classId);
        return S_OK;
    }

private:
    bool Contains(REFCLSID classId) {
        return information_->IsClassOfCategories(classId, 1, &category_, kWhateverItRequires,
                                                 nullptr) == S_OK;
    }

    HRESULT Reported(Step step, HRESULT result) const {
        if (FAILED(result)) ReportComError(setup_.firstMessageId + step, result);
        return result;
    }

    CategorySetup setup_;
    CATID category_ = CATID_PaymentGateway;  // the manager takes no pointers to constants
    ComPtr<ICatRegister> register_;
    ComPtr<ICatInformation> information_;
};

}  // namespace

HRESULT RegisterGatewayCategory(CLSID classId, const CategorySetup& setup) {
    CategoryManager manager(setup);
    RETURN_IF_FAILED(manager.Open());
    return manager.Add(classId);
}

HRESULT UnregisterGatewayCategory(CLSID classId, const CategorySetup& setup) {
    CategoryManager manager(setup);
    RETURN_IF_FAILED(manager.Open());
    return manager.Remove(classId);
}

HRESULT GatewayCategory_Classes(const CategorySetup& setup, std::vector<CLSID>& classes) {
    CategoryManager manager(setup);
    RETURN_IF_FAILED(manager.Open());
    return manager.Classes(classes);
}
