// A host that runs for a long time, with all three plug-ins loaded.
#include <gtest/gtest.h>

#include "tests/plugins/process_usage.h"
#include "tests/support/order_desk/order_desk.h"

namespace {

constexpr const char* kPluginNames[] = {"Halvern", "Bexlow", "Marlquin"};

class Shop {
public:
    Shop() { merchant_.answer = IDYES; }
    ~Shop() { EXPECT_EQ(merchant_.Problems(), ""); }

    // Opens every dialog and makes every call once; that is two transactions. The gateway's answers
    // take turns, so that the ways out of a failure are worn as well.
    void WorkOneRound() {
        const int turn = rounds_++ % 4;
        for (const auto& [plugin, desk] : {std::pair{&kHalvern, &halvern_}, {&kBexlow, &bexlow_}}) {
            merchant_.Then(EnterAccount(*plugin));
            desk->Configure();
            ReadSettings(desk->gateway, desk->settings);
            Charge(*plugin, *desk, turn);
        }

        merchant_.Then([](const Screen& dialog) {
            dialog.Type(Marlquin_MerchantNumber, "12345");
            dialog.Choose(Marlquin_Language, "french");
            dialog.Press(IDOK);
        });
        ReadSettings(marlquin_, marlquin_.Configure(std::nullopt));

        EXPECT_EQ(gateway_.Visits().size(), 2u);
        merchant_.messages.clear();
    }

private:
    enum Turn { Turn_Approved, Turn_Declined, Turn_Refused, Turn_HungUp };

    static void ReadSettings(const HostedGateway& gateway, const HostText& settings) {
        EXPECT_EQ(gateway.Validate(settings), 1);
        gateway.Name();
        gateway.Display(settings);
        gateway.Logo(settings);
        gateway.SignUp();
    }

    void Charge(const CardPlugin& plugin, const OrderDesk& desk, int turn) {
        if (turn == Turn_Declined) gateway_.Decline("Over the limit", "R2");
        if (turn == Turn_Refused) gateway_.Refuse(4037);
        if (turn == Turn_HungUp) gateway_.Script({.hangUp = GatewayHangUp::AfterRequest});

        merchant_.Then(Submit(plugin, "Sale"));
        if (plugin.staysOpen) {
            if (turn == Turn_Approved || turn == Turn_Declined) merchant_.ThenPress(IDOK);
            merchant_.ThenPress(IDCANCEL);
        }
        // An order keeps every text that it has lent, so each transaction gets a new one.
        StandInOrder order(SampleOrder());
        const TransactionResults results =
            desk.gateway.Process({desk.settings, &order, desk.amount, "", {"Inquiry"}});
        EXPECT_EQ(results.paymentStatus == "Payment Received", turn == Turn_Approved);
    }

    Merchant merchant_;
    StandInGateway gateway_;
    OrderDesk halvern_{kHalvern};
    OrderDesk bexlow_{kBexlow};
    InstalledPlugin installedMarlquin_{Plugin_Path("Marlquin")};
    HostedGateway marlquin_{"Marlquin.PaymentGateway"};
    int rounds_ = 0;
};

TEST(Endurance, TheMetersSeeALeakOfEachKind) {
    const ProcessUsage before = ProcessUsage_Measure();
    const auto block = std::make_unique<std::string>(1000, 'x');
    const HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const HMENU menu = CreateMenu();

    const ProcessUsage after = ProcessUsage_Measure();
    EXPECT_GE(after.heapBytes, before.heapBytes + block->size());
    EXPECT_GT(after.handles, before.handles);
    EXPECT_GT(after.gdiObjects, before.gdiObjects);
    EXPECT_GT(after.userObjects, before.userObjects);

    DestroyMenu(menu);
    DeleteObject(brush);
    CloseHandle(event);
}

TEST(Endurance, TwoHundredTransactionsLeaveTheProcessLevel) {
    // The system fills its own caches, of fonts for instance, in the first rounds.
    constexpr int kWarmUpRounds = 12;
    constexpr int kRounds = 100;
    Shop shop;
    for (int i = 0; i < kWarmUpRounds; ++i) shop.WorkOneRound();
    const ProcessUsage before = ProcessUsage_Measure();
    for (int i = 0; i < kRounds && !HasFailure(); ++i) shop.WorkOneRound();
    const ProcessUsage after = ProcessUsage_Measure();

    std::cout << "before: " << before << "\nafter:  " << after << "\n";
    // One block lost by one kind of answer would come to a quarter of the rounds.
    EXPECT_LT(after.heapBlocks, before.heapBlocks + kRounds / 8);
    EXPECT_LT(after.heapBytes, before.heapBytes + 16 * kRounds);
    EXPECT_LE(after.handles, before.handles);
    EXPECT_LE(after.gdiObjects, before.gdiObjects);
    EXPECT_LE(after.userObjects, before.userObjects);
}

TEST(Endurance, EachDllUnloadsAndLoadsAgain) {
    const Apartment apartment;
    for (int life = 0; life < 3; ++life) {
        Shop().WorkOneRound();
        for (const char* name : kPluginNames) {
            EXPECT_EQ(LoadedPlugin(Plugin_Path(name)).Call("DllCanUnloadNow"), S_OK) << name;
        }
        CoFreeUnusedLibrariesEx(/*dwUnloadDelay=*/0, 0);
        for (const char* name : kPluginNames) {
            EXPECT_EQ(GetModuleHandleA(Plugin_Path(name).c_str()), nullptr) << name;
        }
    }
}

}  // namespace
