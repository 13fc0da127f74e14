// Every plug-in's type library describes the host's interfaces, and the system registers each
// interface for one library only, the one registered last: it marshals the interface's calls
// between apartments from that library. So when a plug-in goes, an interface that was registered
// for its library, or is registered for none, is registered again for the library of a plug-in that
// stays.
#pragma once

#include "framework/category.h"

// After the plug-in's classes, and perhaps its library, have gone. An interface that no plug-in
// left in the category describes stays as it is.
HRESULT SharedInterfaces_HandOver(const GUID& ownLibrary, GatewayCategory& category);
