// The component category in which the host looks for payment gateways.
#pragma once

#include <windows.h>

#include <comcat.h>
#include <objbase.h>

#include <optional>
#include <vector>

#include "framework/com/com_ptr.h"

inline constexpr GUID CATID_PaymentGateway = {
    0xEC311451, 0x930B, 0x11D3, {0x8C, 0xBB, 0x00, 0x60, 0x08, 0x0A, 0x8C, 0x4E}};

// The messages of the steps follow one another in a plug-in's string table; see
// category_messages.rc.
struct CategorySetup {
    DWORD managerContext;  // the class context in which the categories manager is created
    unsigned firstMessageId;
    unsigned listingMessageId;  // for a listing of the category's classes that fails
};

inline constexpr DWORD kLocalContexts = CLSCTX_INPROC | CLSCTX_LOCAL_SERVER;
inline constexpr DWORD kAllContexts = kLocalContexts | CLSCTX_REMOTE_SERVER;

// The system's categories manager, for the steps of one registration or unregistration. It is made
// when a step first needs it, so a failure to make it is reported once however many steps need it.
// Every other step that fails is reported too.
class GatewayCategory {
public:
    explicit GatewayCategory(const CategorySetup& setup) : setup_(setup) {}

    // Registers the category and puts the class into it.
    HRESULT Add(REFCLSID classId);
    // Takes the class out, if it is in. The category itself stays registered.
    HRESULT Remove(REFCLSID classId);
    // The classes in the category now, of whichever plug-in.
    HRESULT Classes(std::vector<CLSID>& classes);

private:
    HRESULT Open();
    bool Contains(REFCLSID classId);
    HRESULT Reported(unsigned messageId, HRESULT result) const;

    CategorySetup setup_;
    std::optional<HRESULT> opened_;
    CATID category_ = CATID_PaymentGateway;  // the manager takes no pointers to constants
    ComPtr<ICatRegister> register_;
    ComPtr<ICatInformation> information_;
};

HRESULT RegisterGatewayCategory(CLSID classId, const CategorySetup& setup);

// With the manager that the rest of the unregistration uses.
HRESULT UnregisterGatewayCategory(CLSID classId, GatewayCategory& category);
