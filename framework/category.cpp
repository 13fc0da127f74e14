/*
 * Puts a class into the gateway category, takes it out and lists the category's classes, through
 * the system's categories manager. The public operations begin with Open, which makes the manager
 * once and keeps the result, so a failure is returned again without a second message. The later
 * calls rely on the two interfaces that Open has filled in.
 */
#include "framework/category.h"

#include "framework/com/guard.h"
#include "framework/diagnostic.h"

namespace {

// A count of required categories that lets a class require any.
constexpr auto kWhateverItRequires = static_cast<ULONG>(-1);

// In the order of their messages.
enum Step {
    // Each value is an offset from firstMessageId: with a first ID of 100, a failure to add the
    // class is message 103.
    Step_CreateManager,
    Step_QueryRegister,
    Step_Register,
    Step_AddClass,
    Step_RemoveClass
};

}  // namespace

HRESULT GatewayCategory::Add(REFCLSID classId) {
    RETURN_IF_FAILED(Open());
    CATEGORYINFO record = {category_, LOCALE_SYSTEM_DEFAULT,
                           L"Corvanta Payment Gateway Component Category"};
    RETURN_IF_FAILED(
        Reported(setup_.firstMessageId + Step_Register, register_->RegisterCategories(1, &record)));
    return Reported(setup_.firstMessageId + Step_AddClass,
                    register_->RegisterClassImplCategories(classId, 1, &category_));
}

HRESULT GatewayCategory::Remove(REFCLSID classId) {
    RETURN_IF_FAILED(Open());
    const HRESULT result = register_->UnRegisterClassImplCategories(classId, 1, &category_);
    // Removing a class that is not in the category counts as done, so unregistering twice reports
    // nothing.
    if (FAILED(result) && !Contains(classId)) return S_OK;
    return Reported(setup_.firstMessageId + Step_RemoveClass, result);
}

HRESULT GatewayCategory::Classes(std::vector<CLSID>& classes) {
    RETURN_IF_FAILED(Open());
    ComPtr<IEnumCLSID> found;
    RETURN_IF_FAILED(Reported(setup_.listingMessageId,
                              information_->EnumClassesOfCategories(
                                  1, &category_, kWhateverItRequires, nullptr, found.Receive())));
    // The classes are appended to what the vector holds, and those found before a failure stay in
    // it.
    CLSID classId;
    HRESULT next;
    while ((next = found->Next(1, &classId, nullptr)) == S_OK) classes.push_back(classId);
    // The enumeration ends with S_FALSE, which is a success code and passes here; the caller gets
    // S_OK instead.
    RETURN_IF_FAILED(Reported(setup_.listingMessageId, next));
    return S_OK;
}

HRESULT GatewayCategory::Open() {
    if (!opened_) {
        opened_ = Reported(
            setup_.firstMessageId + Step_CreateManager,
            CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, setup_.managerContext,
                             IID_ICatInformation, information_.ReceiveUntyped()));
        if (SUCCEEDED(*opened_)) {
            opened_ = Reported(
                setup_.firstMessageId + Step_QueryRegister,
                information_->QueryInterface(IID_ICatRegister, register_.ReceiveUntyped()));
        }
    }
    return *opened_;
}

bool GatewayCategory::Contains(REFCLSID classId) {
    // S_FALSE means that the class is not in the category, so SUCCEEDED would be the wrong test.
    return information_->IsClassOfCategories(classId, 1, &category_, kWhateverItRequires,
                                             nullptr) == S_OK;
}

HRESULT GatewayCategory::Reported(unsigned messageId, HRESULT result) const {
    if (FAILED(result)) ReportComError(messageId, result);
    return result;
}

HRESULT RegisterGatewayCategory(CLSID classId, const CategorySetup& setup) {
    GatewayCategory category(setup);
    return category.Add(classId);
}

HRESULT UnregisterGatewayCategory(CLSID classId, GatewayCategory& category) {
    return category.Remove(classId);
}
