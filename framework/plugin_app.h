// A plug-in as a module. Each DLL defines one static object of a class derived from PluginApp, and
// the DLL's entry point and its four exports work from that object's description.
#pragma once

#include "framework/category.h"
#include "framework/com/module.h"
#include "framework/ui/application.h"

struct PluginDescription {
    ComServer server;           // its name is also the gateway's name in the host's screens
    const CLSID& gatewayClass;  // the one class that goes into the category
    CategorySetup category;
    bool unregistersTypeLibrary;
    bool leavesCategory;  // otherwise the entry just goes with the class key
    // Makes what the plug-in needs beside its DLL. It runs before any key is written, and its
    // failure registers nothing.
    HRESULT (*prepareFolder)() = nullptr;
};

class PluginApp : public Application {
public:
    explicit PluginApp(const PluginDescription& description) : description_(description) {}

    static const PluginDescription& Description();

    bool InitInstance() override;
    int ExitInstance() override;

private:
    const PluginDescription& description_;
};
