// The DLL as a COM server: its classes, their class objects, its lock count and its registration.
#pragma once

#include <span>
#include <string>

#include "framework/com/object.h"

// One row of the class map.
struct ComClass {
    const CLSID& id;
    const char* name;
    int scriptId;             // a resource of type REGISTRY; see registrar.h
    ObjectRoot* (*create)();  // ComObject_New<TheClass>
};

// The version of a server's type library.
inline constexpr WORD kLibraryMajor = 1;
inline constexpr WORD kLibraryMinor = 0;

struct ComServer {
    const char* name;
    const GUID& libraryId;  // of the resource TYPELIB 1, version 1.0
    std::span<const ComClass> classes;
};

// `server` must last until ComModule_Terminate.
void ComModule_Initialize(const ComServer& server, HINSTANCE instance);
void ComModule_Terminate();

// Each live object and each LockServer(TRUE) holds one lock.
void ComModule_Lock();
void ComModule_Unlock();
bool ComModule_IsLocked();

HRESULT ComModule_GetClassObject(REFCLSID classId, REFIID interfaceId, void** result);

// From the registered type library, which is loaded on first use and then kept.
HRESULT ComModule_GetTypeInfo(REFIID interfaceId, ITypeInfo** type);

// Run each class's script with %MODULE%, %SERVER%, %LIBID%, %CLASS% and %CLSID% filled in.
HRESULT ComModule_RegisterClasses();
HRESULT ComModule_UnregisterClasses();

HRESULT ComModule_RegisterTypeLibrary();
// The library in that file, with the keys of all its interfaces, as its module registers it.
HRESULT ComModule_RegisterTypeLibraryIn(std::wstring path);
HRESULT ComModule_UnregisterTypeLibrary();
