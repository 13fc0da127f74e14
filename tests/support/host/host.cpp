#include "tests/support/host/host.h"

#include <array>
#include <cctype>
#include <iomanip>

#include "framework/com/variant.h"

namespace {

Bstr ToBstr(const HostText& text) {
    return text ? Bstr(*text) : Bstr();
}

HostText ToHostText(BSTR text) {
    return text ? HostText(Bstr_ToText(text)) : std::nullopt;
}

// The array comes without an element type, so VariantClear would refuse it.
ByteVector TakeBytes(VARIANT& image) {
    const SAFEARRAY& array = *image.parray;
    if (array.cDims != 1 || array.cbElements != 1 || array.rgsabound[0].lLbound != 0) {
        throw std::runtime_error("the logo is no plain array of bytes");
    }
    ByteVector bytes =
        ToVector({static_cast<const uint8_t*>(array.pvData), array.rgsabound[0].cElements});
    SafeArrayDestroy(image.parray);
    VariantInit(&image);
    return bytes;
}

}  // namespace

std::string Plugin_Path(const std::string& name, const std::string& build) {
    const char initial = static_cast<char>(std::tolower(name[0]));
    const std::string folder = initial + name.substr(1) + "/" + (build.empty() ? "" : build + "/");
    const std::string path = std::string(PLUGINS_FOLDER "/") + folder + name + ".dll";
    std::array<char, MAX_PATH> full{};
    GetFullPathNameA(path.c_str(), full.size(), full.data(), nullptr);
    return full.data();
}

StartedRegsvr32::StartedRegsvr32(const std::string& options, const std::filesystem::path& path) {
    // A file, not a pipe: the program's output is read once it has ended.
    std::array<char, MAX_PATH> folder{};
    std::array<char, MAX_PATH> outputPath{};
    GetTempPathA(folder.size(), folder.data());
    GetTempFileNameA(folder.data(), "out", 0, outputPath.data());
    SECURITY_ATTRIBUTES inherited = {sizeof(inherited), nullptr, TRUE};
    output_ = CreateFileA(outputPath.data(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                          &inherited, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (output_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot make an output file");

    std::wstring command =
        std::wstring(L"regsvr32 ") + Bstr(options).Get() + L" \"" + path.wstring() + L"\"";
    STARTUPINFOW startup = {.cb = sizeof(startup), .dwFlags = STARTF_USESTDHANDLES};
    startup.hStdOutput = output_;
    startup.hStdError = output_;
    CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                   &process_);
}

StartedRegsvr32::~StartedRegsvr32() {
    if (process_.hProcess) {
        TerminateProcess(process_.hProcess, ERROR_TIMEOUT);
        WaitForSingleObject(process_.hProcess, INFINITE);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    CloseHandle(output_);
}

ProgramRun StartedRegsvr32::Finish() {
    ProgramRun run;
    if (process_.hProcess) {
        constexpr ULONGLONG kLongest = 120'000;
        const ULONGLONG elapsed = GetTickCount64() - started_;
        WaitForSingleObject(process_.hProcess, elapsed < kLongest ? kLongest - elapsed : 0);
        TerminateProcess(process_.hProcess, ERROR_TIMEOUT);  // when it has not ended
        WaitForSingleObject(process_.hProcess, INFINITE);
        GetExitCodeProcess(process_.hProcess, &run.exitCode);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        process_ = {};
    }

    run.output.resize(GetFileSize(output_, nullptr));
    DWORD read = 0;
    SetFilePointer(output_, 0, nullptr, FILE_BEGIN);
    ReadFile(output_, run.output.data(), run.output.size(), &read, nullptr);
    run.output.resize(read);
    return run;
}

LoadedPlugin::LoadedPlugin(const std::filesystem::path& path)
    : module_(LoadLibraryW(path.c_str())) {
    if (!module_) throw std::runtime_error("cannot load " + Bstr_ToText(path.c_str()));
}

std::ostream& operator<<(std::ostream& out, const TransactionResults& results) {
    const auto show = [&](const char* label, const HostText& text) {
        out << label;
        text ? out << std::quoted(*text) : out << "null";
    };
    show("payment status ", results.paymentStatus);
    show(", authorization code ", results.authorizationCode);
    show(", order identifier ", results.orderIdentifier);
    show(", additional information ", results.additionalInfo);
    return out;
}

HostedGateway::HostedGateway(const std::string& progId) {
    CLSID classId;
    RequireOk(CLSIDFromProgID(Bstr(progId).Get(), &classId), "looking up " + progId);
    RequireOk(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               object_.ReceiveUntyped()),
              "creating " + progId);
}

HostText HostedGateway::Configure(const HostText& settings) const {
    Bstr answer;
    RequireOk(As<IPaymentGateway>()->ConfigureGateway(ToBstr(settings).Get(), answer.Address()),
              "ConfigureGateway");
    return ToHostText(answer.Get());
}

HostText HostedGateway::Name() const {
    Bstr name;
    RequireOk(As<IPaymentGateway>()->GetPaymentGatewayName(name.Address()),
              "GetPaymentGatewayName");
    return ToHostText(name.Get());
}

HostText HostedGateway::Display(const HostText& settings) const {
    Bstr text;
    RequireOk(
        As<IPaymentGateway>()->GetDisplayableGtwySettings(ToBstr(settings).Get(), text.Address()),
        "GetDisplayableGtwySettings");
    return ToHostText(text.Get());
}

VARIANT_BOOL HostedGateway::Validate(const HostText& settings) const {
    VARIANT_BOOL valid = 0x5555;  // neither answer
    RequireOk(As<IPaymentGateway>()->ValidateGtwySettings(ToBstr(settings).Get(), &valid),
              "ValidateGtwySettings");
    return valid;
}

LogoAnswer HostedGateway::Logo(const HostText& settings) const {
    Bstr target;
    Bstr extension;
    Variant image;
    RequireOk(As<IPaymentGateway>()->GetImageURL(ToBstr(settings).Get(), target.Address(),
                                                 image.Address(), extension.Address()),
              "GetImageURL");
    LogoAnswer answer = {ToHostText(target.Get()), ToHostText(extension.Get()), image.Address()->vt,
                         ToHostText(image.Text())};
    if (answer.type & VT_ARRAY) answer.bytes = TakeBytes(*image.Address());
    return answer;
}

SignUpAnswer HostedGateway::SignUp() const {
    Bstr address;
    Bstr buttonText;
    RequireOk(
        As<IPaymentGateway>()->GetAccountRegistrationURL(address.Address(), buttonText.Address()),
        "GetAccountRegistrationURL");
    return {ToHostText(address.Get()), ToHostText(buttonText.Get())};
}

TransactionResults HostedGateway::Process(const TransactionCall& call) const {
    Bstr status = ToBstr(call.before.paymentStatus);
    Bstr code = ToBstr(call.before.authorizationCode);
    Bstr identifier = ToBstr(call.before.orderIdentifier);
    Bstr info = ToBstr(call.before.additionalInfo);
    RequireOk(As<IPymtGtwyProcessTrans>()->ProcessTransaction(
                  ToBstr(call.settings).Get(), call.order, ToBstr(call.amount).Get(), nullptr,
                  ToBstr(call.transactionType).Get(), status.Address(), code.Address(),
                  identifier.Address(), info.Address()),
              "ProcessTransaction");
    return {ToHostText(status.Get()), ToHostText(code.Get()), ToHostText(identifier.Get()),
            ToHostText(info.Get())};
}
