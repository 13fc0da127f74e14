// The stand-in host: it installs a plug-in and calls it through COM, as the store manager does.
// Whatever does not give S_OK throws. This header also brings the host's other parts.
#pragma once

#include <filesystem>
#include <optional>

#include "tests/support/hex.h"
#include "tests/support/host/cipher.h"
#include "tests/support/host/merchant.h"
#include "tests/support/host/order.h"

// A BSTR as it crosses the interface; nothing stands for null.
using HostText = std::optional<std::string>;

// Where the build leaves the DLL of "Halvern", "Bexlow" or "Marlquin", as a full Windows path; with
// a build, that build of it ("impatient", see cmake/plugin.cmake).
std::string Plugin_Path(const std::string& name, const std::string& build = "");

struct ProgramRun {
    DWORD exitCode = STILL_ACTIVE;
    std::string output;  // what it wrote to its standard output
};

// The system's regsvr32 with the options on a DLL, as an administrator runs it. It runs while the
// caller goes on, and is stopped when it has not ended two minutes after it started, or when this
// goes first.
class StartedRegsvr32 {
public:
    StartedRegsvr32(const std::string& options, const std::filesystem::path& path);
    StartedRegsvr32(const StartedRegsvr32&) = delete;
    StartedRegsvr32& operator=(const StartedRegsvr32&) = delete;
    ~StartedRegsvr32();

    ProgramRun Finish();

private:
    HANDLE output_;
    PROCESS_INFORMATION process_ = {};
    ULONGLONG started_ = GetTickCount64();
};

inline ProgramRun Regsvr32(const std::string& options, const std::filesystem::path& path) {
    return StartedRegsvr32(options, path).Finish();
}

// A DLL that is loaded for as long as this lives.
class LoadedPlugin {
public:
    explicit LoadedPlugin(const std::filesystem::path& path);
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;
    ~LoadedPlugin() { FreeLibrary(module_); }

    HMODULE Module() const { return module_; }

    template <typename... Arguments>
    HRESULT Call(const char* exportName, Arguments... arguments) const {
        void* const address = reinterpret_cast<void*>(GetProcAddress(module_, exportName));
        return reinterpret_cast<HRESULT(WINAPI*)(Arguments...)>(address)(arguments...);
    }

private:
    Apartment apartment_;
    HMODULE module_;
};

// A DLL that is also registered for as long as this lives.
class InstalledPlugin : public LoadedPlugin {
public:
    explicit InstalledPlugin(const std::filesystem::path& path) : LoadedPlugin(path) {
        RequireOk(Call("DllRegisterServer"), "registering " + Bstr_ToText(path.c_str()));
    }
    ~InstalledPlugin() { Call("DllUnregisterServer"); }
};

struct LogoAnswer {
    HostText target;
    HostText fileExtension;
    VARTYPE type = VT_EMPTY;
    HostText link;     // when the image came as a text
    ByteVector bytes;  // when it came as an array
};

struct SignUpAnswer {
    HostText address;
    HostText buttonText;
};

// The four parameters that ProcessTransaction may change.
struct TransactionResults {
    HostText paymentStatus;
    HostText authorizationCode;
    HostText orderIdentifier;
    HostText additionalInfo;

    bool operator==(const TransactionResults&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TransactionResults& results);

struct TransactionCall {
    HostText settings;
    IUnknown* order = nullptr;
    HostText amount;
    HostText transactionType;
    TransactionResults before;
};

// One object of an installed plug-in, such as "Halvern.PaymentGateway".
class HostedGateway {
public:
    explicit HostedGateway(const std::string& progId);

    IUnknown* Object() const { return object_.Get(); }

    template <typename Interface>
    ComPtr<Interface> As() const {
        ComPtr<Interface> view;
        RequireOk(object_->QueryInterface(__uuidof(Interface), view.ReceiveUntyped()),
                  "QueryInterface");
        return view;
    }

    // Nothing when the plug-in gives no new settings.
    HostText Configure(const HostText& settings) const;
    HostText Name() const;
    HostText Display(const HostText& settings) const;
    VARIANT_BOOL Validate(const HostText& settings) const;
    LogoAnswer Logo(const HostText& settings) const;
    SignUpAnswer SignUp() const;
    TransactionResults Process(const TransactionCall& call) const;

private:
    Apartment apartment_;
    ComPtr<IUnknown> object_;
};
