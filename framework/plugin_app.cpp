/*
 * Brackets the application's run with the COM module's: set up before the base class starts, ended
 * before it exits.
 */
#include "framework/plugin_app.h"

const PluginDescription& PluginApp::Description() {
    // Relies on the module's one Application object being a PluginApp.
    return static_cast<PluginApp&>(Current()).description_;
}

bool PluginApp::InitInstance() {
    ComModule_Initialize(description_.server, Application_Instance());
    return Application::InitInstance();
}

int PluginApp::ExitInstance() {
    ComModule_Terminate();
    return Application::ExitInstance();
}
