// Marlquin.dll as an administrator installs it: copied into a folder and registered with regsvr32,
// which gives the folder its own key pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "tests/framework/registry.h"
#include "tests/plugins/marlquin/test_keys.h"
#include "tests/support/host/control_ids.h"
#include "tests/support/host/host.h"

namespace {

namespace fs = std::filesystem;

// Copies the DLL into folders below the test program, runs regsvr32 on the copies, and judges the
// outcome by exit code, printed text, files left behind and registry keys. Installation owns such
// a folder: building one copies the DLL, and destroying it unregisters the DLL and deletes the
// folder. The registry is shared by these tests, as the copies register under the same names. A
// later registration therefore takes the place of an earlier one, and a test that expects no keys
// needs the earlier copies unregistered first.
const char* const kRegisteredKeys[] = {
    "Marlquin.PaymentGateway",
    "CLSID\\{B4DC25B5-9224-11D3-8CBB-0060080A8C4E}",
    "TypeLib\\{B4DC25A7-9224-11D3-8CBB-0060080A8C4E}",
};

// Built from the path of the running program, so the result does not depend on the directory the
// tests are started from.
fs::path TestFolder() {
    std::array<char, MAX_PATH> program{};
    GetModuleFileNameA(nullptr, program.data(), program.size());
    return fs::path(program.data()).parent_path();
}

// Nothing when there is no such file.
std::optional<WipedText> Contents(const fs::path& path) {
    // Binary mode keeps "\r\n" as it is, so texts can be compared byte for byte.
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // Stream buffer iterators do not skip white space. An empty file gives an empty text here,
    // which differs from the nothing of a missing file.
    return WipedText(std::istreambuf_iterator<char>(file), {});
}

// Lists whatever bears a name in the folder, so a subfolder or a pipe called Marlquin.ini counts
// as well.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The order of a directory_iterator is unspecified. Sorting lets the tests compare with a
    // fixed list.
    std::ranges::sort(names);
    return names;
}

// A path as the DLL writes it in its lines.
std::string Shown(const fs::path& path) {
    return Bstr_ToText(path.c_str());
}

// A folder of its own with a copy of the DLL. It goes, with all that is in it, at the end.
class Installation {
public:
    // What an interrupted run has left goes first, because copy_file fails when its target exists.
    // For the same reason two living objects must not share a name: the second would delete the
    // folder of the first.
    explicit Installation(const fs::path& name) : folder_(TestFolder() / "installed" / name) {
        Remove();
        fs::create_directories(folder_);
        fs::copy_file(Plugin_Path("Marlquin"), folder_ / "Marlquin.dll");
    }
    // A copy would unregister the DLL and delete the folder while the other object still counts on
    // them.
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;
    // Unregisters before deleting, since regsvr32 has to load the DLL from this folder. The result
    // is not looked at, because this also runs after registrations that were meant to fail.
    ~Installation() {
        Regsvr32("/s /u", Dll());
        Remove();
    }

    fs::path Dll() const { return folder_ / "Marlquin.dll"; }
    fs::path KeyFile() const { return folder_ / "Marlquin.ini"; }
    std::optional<WipedText> KeyFileText() const { return Contents(KeyFile()); }
    ProgramRun Register() const { return Regsvr32("/s", Dll()); }

    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // following Register reads it.
    void Write(std::string_view text) const { std::ofstream(KeyFile(), std::ios::binary) << text; }

    std::vector<std::string> Files() const { return FilesIn(folder_); }

private:
    void Remove() const {
        // With an error_code, remove_all does not throw for a file it cannot delete. That matters
        // in the destructor, where an exception would end the program.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
};

void ExpectNothingRegistered() {
    for (const char* key : kRegisteredKeys) EXPECT_FALSE(Registered(key)) << key;
}

// The settings that the installed DLL stores when the merchant enters them.
HostText ConfigureThroughTheDll(const std::string& merchantNumber) {
    // The answer is set up before Configure is called, because the dialog opens and closes within
    // that call. The lambda can hold merchantNumber by reference for the same reason.
    Merchant merchant;
    merchant.Then([&](const Screen& dialog) {
        dialog.Type(Marlquin_MerchantNumber, merchantNumber);
        dialog.Choose(Marlquin_Language, "english");
        dialog.Press(IDOK);
    });
    const HostText stored = HostedGateway("Marlquin.PaymentGateway").Configure(std::nullopt);
    EXPECT_EQ(merchant.Problems(), "");
    return stored;
}

// The tests compare this result with 1, not with VARIANT_TRUE, which is -1.
VARIANT_BOOL ValidateThroughTheDll(const HostText& stored) {
    return HostedGateway("Marlquin.PaymentGateway").Validate(stored);
}

// Texts that hold a key pair are compared with EXPECT_TRUE, so that a failure does not show them.
TEST(MarlquinInstallation, RegistrationMakesItsOwnPairOnceAndKeepsIt) {
    const Installation installed("first");
    // The fresh folder has no key file yet, so the one found below was made by the registration.
    ASSERT_EQ(installed.KeyFileText(), std::nullopt);
    const ProgramRun run = installed.Register();
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    const auto made = installed.KeyFileText();
    ASSERT_TRUE(made);
    EXPECT_EQ(installed.Files(), (std::vector<std::string>{"Marlquin.dll", "Marlquin.ini"}));

    const HostText stored = ConfigureThroughTheDll("4711");
    ASSERT_TRUE(stored);
    // Decrypting with the pair from this folder shows that the DLL sealed the settings with that
    // pair and no other.
    EXPECT_EQ(SettingsCipher_Decrypt(*stored, KeysIn(installed.KeyFile())),
              "MerchantNumber=4711&language=english");

    // Registers again, unregisters, and registers once more. The last step must be a registration,
    // because the validation below needs the DLL registered.
    for (const char* options : {"/s", "/s /u", "/s"}) {
        ASSERT_EQ(Regsvr32(options, installed.Dll()).exitCode, 0u) << options;
        EXPECT_TRUE(installed.KeyFileText() == made) << options;
    }
    EXPECT_EQ(ValidateThroughTheDll(stored), 1);
}

TEST(MarlquinInstallation, EachInstallationGetsAPairOfItsOwn) {
    const Installation first("first");
    const Installation second("second");
    ASSERT_EQ(first.Register().exitCode, 0u);
    ASSERT_EQ(second.Register().exitCode, 0u);

    const SettingsKeyPair one = KeysIn(first.KeyFile());
    const SettingsKeyPair other = KeysIn(second.KeyFile());
    // Checked before the comparisons, which an empty or broken pair would also pass.
    EXPECT_TRUE(SettingsCipher_CanUse(one) && SettingsCipher_CanUse(other));
    EXPECT_TRUE(one.publicKeyHex != other.publicKeyHex);
    EXPECT_TRUE(one.privateKeyHex != other.privateKeyHex);
}

// The build has put a copy of the DLL into a folder that nobody may write into.
TEST(MarlquinInstallation, WhereNoPairCanBeWrittenNothingIsRegistered) {
    const fs::path folder = fs::absolute(MARLQUIN_LOCKED_FOLDER);
    const std::string dll = (folder / "Marlquin.dll").string();
    const std::string keyFile = (folder / "Marlquin.ini").string();
    // Opening the file for writing would create it. Where that succeeds, the folder is not locked
    // and the rest of the test would prove nothing.
    ASSERT_FALSE(std::ofstream(keyFile)) << "the folder can be written";

    const ProgramRun run = Regsvr32("/s", dll);
    EXPECT_NE(run.exitCode, 0u);
    // The expected text ends after the error code, so the wording that follows the code is left
    // open.
    EXPECT_NE(run.output.find("Could not write a new key pair into " + keyFile +
                              ".\r\nError (80070005):  "),
              std::string::npos)
        << run.output;
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Marlquin.dll"});
    ExpectNothingRegistered();
    // No Installation owns this folder, so the test itself clears the registry in case the
    // registration went through after all.
    Regsvr32("/s /u", dll);
}

TEST(MarlquinInstallation, AFileThatIsThereIsKeptAndMustHoldAWorkingPair) {
    const SettingsKeyPair keys = TestKeys();
    const SettingsKeyPair another = SettingsCipher_NewKeyPair();
    const auto file = [](std::string_view publicKey, std::string_view privateKey) {
        return WipedText("[SettingsCipher]\r\nPublicKeyHex=") + WipedText(publicKey) +
               "\r\nPrivateKeyHex=" + WipedText(privateKey) + "\r\n";
    };
    const WipedText sound = file(keys.publicKeyHex, keys.privateKeyHex);
    // The two halves are well formed by themselves, so they fail only when checked against each
    // other. The changed digit is the 101st, which lies in the first number of the key; the length
    // stays the same, and the pair must not have a 0 there already.
    const struct {
        const char* what;
        WipedText text;
    } damaged[] = {
        {"empty", ""},
        {"cut short", sound.substr(0, sound.size() / 2)},
        {"without its private key", file(keys.publicKeyHex, "")},
        {"with halves of two pairs", file(keys.publicKeyHex, another.privateKeyHex)},
        {"with a changed digit", file(keys.publicKeyHex, keys.privateKeyHex.substr(0, 100) + "0" +
                                                             keys.privateKeyHex.substr(101))},
    };
    for (const auto& [what, text] : damaged) {
        // Made anew for each text, so the destructor unregisters and empties the folder before the
        // next round.
        const Installation installed("damaged");
        installed.Write(text);
        const ProgramRun run = installed.Register();
        EXPECT_NE(run.exitCode, 0u) << what;
        EXPECT_NE(run.output.find(Shown(installed.KeyFile()) +
                                  " holds no key pair that Marlquin can use"),
                  std::string::npos)
            << what << ": " << run.output;
        EXPECT_NE(run.output.find("Error (80090003):  "), std::string::npos) << what;
        // Registration has to refuse the file and leave it as it was, not put a new pair in its
        // place.
        EXPECT_TRUE(installed.KeyFileText() == text) << what;
        ExpectNothingRegistered();
    }

    // A pair made elsewhere, in a file that may only be read.
    const Installation installed("kept");
    installed.Write(sound);
    // Set after the text is written, since the attribute blocks later writing. A registration that
    // opened the file for writing would fail here.
    SetFileAttributesW(installed.KeyFile().c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_EQ(installed.Register().exitCode, 0u);
    EXPECT_TRUE(installed.KeyFileText() == sound);
    // Sealed by the test with the pair it wrote, so the answer is 1 only if the DLL reads that
    // same pair.
    EXPECT_EQ(ValidateThroughTheDll(
                  std::string(SettingsCipher_Encrypt("MerchantNumber=1&language=french", keys))),
              1);
    // Deleting a read-only file can fail on Windows, and Remove would pass over that in silence
    // and leave the folder behind.
    SetFileAttributesW(installed.KeyFile().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The system's code page has no "\u03A9", and spells the name as "Omega" or "?mega". Through the
// narrow name, the DLL would make and read its pair in the folder beside it, or in none.
TEST(MarlquinInstallation, ItsFolderIsFoundWhateverCharactersItsNameHolds) {
    // Never registered. It is there so that a key file made under the narrow spelling has a folder
    // to land in and shows up in the list of files below.
    const Installation lookalike("Omega");
    const Installation installed(L"\u03A9mega");
    const ProgramRun run = installed.Register();
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    ASSERT_TRUE(installed.KeyFileText());
    EXPECT_EQ(lookalike.Files(), std::vector<std::string>{"Marlquin.dll"});

    // Registration has found the right folder by now; this shows that storing and validating
    // settings find it too.
    const HostText stored = ConfigureThroughTheDll("4711");
    ASSERT_TRUE(stored);
    EXPECT_EQ(SettingsCipher_Decrypt(*stored, KeysIn(installed.KeyFile())),
              "MerchantNumber=4711&language=english");
    EXPECT_EQ(ValidateThroughTheDll(stored), 1);
}

// A folder made here, and a named pipe that the build has put beside a copy of the DLL.
TEST(MarlquinInstallation, AnythingButAFileAtItsNameIsToldApartFromABadPair) {
    const Installation installed("folder");
    fs::create_directory(installed.KeyFile());
    for (const fs::path& dll :
         {installed.Dll(), fs::absolute(MARLQUIN_PIPE_FOLDER) / "Marlquin.dll"}) {
        // replace_filename changes the path it is called on, so it works on a copy.
        const fs::path keyFile = fs::path(dll).replace_filename("Marlquin.ini");
        const ProgramRun run = Regsvr32("/s", dll);
        EXPECT_NE(run.exitCode, 0u) << Shown(keyFile);
        EXPECT_NE(
            run.output.find(Shown(keyFile) +
                            " is no file that can hold a key pair. Put the installation's "
                            "Marlquin.ini in its place, or remove it, and registration makes a "
                            "new pair there.\r\nError (80070052):  "),
            std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("holds no key pair"), std::string::npos);
        EXPECT_EQ(FilesIn(dll.parent_path()),
                  (std::vector<std::string>{"Marlquin.dll", "Marlquin.ini"}));
        ExpectNothingRegistered();
    }
    // The folder is still there: registration did not clear the name to make room for a file.
    EXPECT_TRUE(fs::is_directory(installed.KeyFile()));
}

// Registrations that start together on a fresh folder share one pair, which each finds whole.
TEST(MarlquinInstallation, RegistrationsAtOnceMakeOnePairAndEachReadsItWhole) {
    // A clash in timing need not show in one try, so it gets eight rounds of three registrations,
    // 24 in all.
    constexpr int kRounds = 8;
    constexpr int kAtOnce = 3;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A new folder per round makes the pair be created again. It is declared before the runs,
        // so they are destroyed before the folder is deleted.
        const Installation installed("together");
        std::vector<std::unique_ptr<StartedRegsvr32>> runs;
        // All are started before the first is waited for. Finishing them in this loop would run
        // them one after another.
        for (int i = 0; i < kAtOnce; ++i) {
            runs.push_back(std::make_unique<StartedRegsvr32>("/s", installed.Dll()));
        }
        for (const auto& started : runs) {
            const ProgramRun run = started->Finish();
            EXPECT_EQ(run.exitCode, 0u) << run.output;
        }
        // The exact list also shows that no temporary file stays behind.
        EXPECT_EQ(installed.Files(), (std::vector<std::string>{"Marlquin.dll", "Marlquin.ini"}));
        EXPECT_TRUE(SettingsCipher_CanUse(KeysIn(installed.KeyFile())));
    }
}

}  // namespace
