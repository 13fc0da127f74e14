// The component category in which the host looks for payment gateways.
#pragma once

#include <windows.h>

#include <objbase.h>

#include <vector>

inline constexpr GUID CATID_PaymentGateway = {
    0xEC311451, 0x930B, 0x11D3, {0x8C, 0xBB, 0x00, 0x60, 0x08, 0x0A, 0x8C, 0x4E}};

// The messages follow one another in a plug-in's string table; see category_messages.rc.
struct CategorySetup {
    DWORD managerContext;  // the class context in which the categories manager is created
    unsigned firstMessageId;
};

inline constexpr DWORD kLocalContexts = CLSCTX_INPROC | CLSCTX_LOCAL_SERVER;
inline constexpr DWORD kAllContexts = kLocalContexts | CLSCTX_REMOTE_SERVER;

// Registers the category and puts the class into it. A step that fails is reported.
HRESULT RegisterGatewayCategory(CLSID classId, const CategorySetup& setup);

// Takes the class out, if it is in. The category itself stays registered.
HRESULT UnregisterGatewayCategory(CLSID classId, const CategorySetup& setup);

// The classes in the category now, of whichever plug-in.
HRESULT GatewayCategory_Classes(const CategorySetup& setup, std::vector<CLSID>& classes);
