// Shows the three plug-ins at work between the stand-in host and the stand-in gateway.
//
//     demo           a person works the dialogs
//     demo FOLDER    the demo plays the merchant, and leaves a picture of each dialog in FOLDER
#include <filesystem>
#include <iostream>
#include <optional>

#include "tests/support/order_desk/order_desk.h"

namespace {

constexpr const char* kKeyFile = "C:\\merchant.pem";  // short enough to type
constexpr const char* kMerchantNumber = "12345";

// Whether merchant_ holds a value decides between the scripted run and the run for a person. The
// steps of the script are queued before the call that opens the dialog, because that call does not
// return until the dialog is closed.
class Demo {
public:
    explicit Demo(const char* pictureFolder) {
        // copy_file throws when its target exists, so a key file left by an earlier run has to go
        // first. Removing a file that is not there is no error.
        std::filesystem::remove(kKeyFile);
        std::filesystem::copy_file(StandInGateway::KeyFile(), kKeyFile);
        if (!pictureFolder) return;

        pictures_ = pictureFolder;
        merchant_.emplace();
        merchant_->answer = IDYES;
    }

    void ShowMarlquin() {
        const InstalledPlugin installed(Plugin_Path("Marlquin"));
        // Declared after the installed plug-in, the gateway is destroyed before it.
        const HostedGateway gateway("Marlquin.PaymentGateway");
        std::cout << "\n== Marlquin: set up the account\n"
                  << "Enter any merchant number and choose a language." << std::endl;
        Play("marlquin-settings", IDOK, [](const Screen& dialog) {
            dialog.Type(Marlquin_MerchantNumber, kMerchantNumber);
            dialog.Choose(Marlquin_Language, "english");
        });
        // Configure opens the dialog and so has to come after Play. It is given no earlier
        // settings to start from.
        ShowSettings(gateway, gateway.Configure(std::nullopt));
    }

    // Sets up an account and charges one order with it. `stem` begins the names of the pictures,
    // which keeps those of the two plug-ins apart.
    void ShowSale(const CardPlugin& plugin, const std::string& stem) {
        OrderDesk desk(plugin);
        const MerchantAccount account = {.keyFile = kKeyFile};
        std::cout << "\n== " << plugin.name << ": set up the account\n"
                  << "Enter the store name " << account.storeName << ", the key file "
                  << account.keyFile << ", the host " << account.host << " and the port "
                  << account.port << "." << std::endl;
        // The step refers to `account` and runs inside desk.Configure(), while that local is still
        // alive.
        Play(stem + "-settings", IDOK,
             [&](const Screen& dialog) { TypeAccount(dialog, plugin, account); });
        desk.Configure();
        // Without usable settings there is nothing to charge. No steps for the sale have been
        // queued yet, so none are left over for the next plug-in.
        if (!ShowSettings(desk.gateway, desk.settings)) return;

        std::cout << "\n== " << plugin.name << ": charge an order of " << *desk.amount << "\n"
                  << "Choose the type Sale and press Submit"
                  << (plugin.staysOpen ? "; afterwards press Close." : ".") << std::endl;
        Play(stem + "-transaction", plugin.submit,
             [&](const Screen& dialog) { dialog.Choose(plugin.type, "Sale"); });
        // Such a plug-in shows a record after the sale and then returns to its transaction dialog.
        // The script has to answer both, or Process would wait for a button that nobody presses.
        if (plugin.staysOpen) {
            Play(stem + "-record", IDOK);
            Play(stem + "-transaction-done", IDCANCEL);
        }
        // All steps of the sale are queued by now, and Process runs them.
        ShowResults(desk.Process());
    }

    // A person may cancel whatever they like; the scripted merchant must get through.
    bool WentWell() const {
        if (merchant_) std::cerr << merchant_->Problems();
        // The script succeeds only if the merchant met no problems and no stage fell short. With a
        // person at the desk this is always true.
        return !merchant_ || (merchant_->Problems().empty() && !fellShort_);
    }

private:
    // Queues what the merchant does with the next dialog, unless a person is there to do it.
    void Play(const std::string& picture, int button, const Merchant::Step& fillIn = {}) {
        if (!merchant_) return;
        // Filling in is a step of its own ahead of the picture, so the picture shows the completed
        // fields. Without a function to run there is just the second step.
        if (fillIn) merchant_->Then(fillIn);
        // The path is put together now and owned by the step, which runs only after this call has
        // returned and `picture` may be gone.
        merchant_->Then([path = pictures_ + "/" + picture + ".bmp", button](const Screen& dialog) {
            // The picture comes before the button, since pressing it may close the dialog.
            dialog.SavePicture(path);
            dialog.Press(button);
        });
    }

    bool ShowSettings(const HostedGateway& gateway, const HostText& settings) {
        // Settings may be absent, for instance after a cancelled dialog, and only existing ones
        // are passed to Validate.
        const bool valid = settings && gateway.Validate(settings);
        fellShort_ |= !valid;
        if (!valid) {
            std::cout << "The host got no complete settings." << std::endl;
            return false;
        }
        // value() throws if the plug-in has nothing to display, which ends the demo in the handler
        // of main.
        const std::string summary = gateway.Display(settings).value();
        // Only the part before the first blank line is shown. If there is none, find returns npos
        // and substr takes the whole text.
        std::cout << "The host stores " << settings->size() << " enciphered characters and shows:\n"
                  << Indented(summary.substr(0, summary.find("\r\n\r\n"))) << std::endl;
        return true;
    }

    void ShowResults(const TransactionResults& results) {
        for (const GatewayVisit& visit : gateway_.Visits()) {
            // A visit without fields carried no payment request, so it has no total to show.
            if (visit.fields.empty()) continue;
            std::cout << "The gateway got a request for " << visit.Number("TOTAL") << " from "
                      << visit.client << " over " << visit.suite << ".\n";
        }
        if (merchant_) {
            // Exchange empties the merchant's list while reading it, so the next sale shows only
            // its own messages.
            for (const ShownMessage& message : std::exchange(merchant_->messages, {})) {
                std::cout << "The merchant was told:\n" << Indented(message.text) << "\n";
            }
        }
        std::cout << "The host got back:"
                  << "\n    payment status:         " << results.paymentStatus.value_or("-")
                  << "\n    authorization code:     " << results.authorizationCode.value_or("-")
                  << "\n    order identifier:       " << results.orderIdentifier.value_or("-")
                  << "\n    additional information: " << results.additionalInfo.value_or("-")
                  << std::endl;
        // An absent status also differs from the text, so a sale that gives no answer counts as
        // fallen short.
        fellShort_ |= results.paymentStatus != "Payment Received";
    }

    // Indents every line by four spaces and drops carriage returns: "a\r\nb" becomes "    a\n
    // b". A final newline leaves four spaces after it.
    static std::string Indented(const std::string& text) {
        std::string lines = "    ";
        for (const char character : text) {
            if (character != '\r') lines += character;
            if (character == '\n') lines += "    ";
        }
        return lines;
    }

    StandInGateway gateway_;
    // Empty when a person works the dialogs.
    std::optional<Merchant> merchant_;
    std::string pictures_;
    // Set by any stage that fails and never cleared, so a later success cannot cover an earlier
    // failure.
    bool fellShort_ = false;
};

}  // namespace

// The try block spans the whole function, so a failure in the constructor, such as a key file that
// cannot be copied, is reported here too.
int main(int count, char** arguments) try {
    Demo demo(count > 1 ? arguments[1] : nullptr);
    demo.ShowSale(kHalvern, "halvern");
    demo.ShowSale(kBexlow, "bexlow");
    demo.ShowMarlquin();
    return demo.WentWell() ? EXIT_SUCCESS : EXIT_FAILURE;
} catch (const std::exception& problem) {
    std::cerr << "The demo failed: " << problem.what() << "\n";
    return EXIT_FAILURE;
}
