// The fixture of the tests that work a built Halvern.dll or Bexlow.dll.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "tests/support/order_desk/order_desk.h"

using Texts = std::vector<std::string>;

template <const CardPlugin& plugin>
class CardPluginTest : public testing::Test {
protected:
    // With a DLL, that copy of the plug-in; otherwise the build's.
    explicit CardPluginTest(const std::filesystem::path& dll = {}) : desk(plugin, dll) {}

    void TearDown() override { EXPECT_EQ(merchant.Problems(), ""); }

    void Configure(const MerchantAccount& account = {}) {
        merchant.Then(EnterAccount(plugin, account));
        desk.Configure();
    }

    TransactionResults Run(const std::string& type,
                           const TransactionResults& before = {"Payment Not Received Yet"}) {
        ThenSubmit(merchant, plugin, type);
        return desk.Process(before);
    }

    // What the merchant was told since the last call.
    ShownMessages Messages() { return std::exchange(merchant.messages, {}); }

    // A message without icon or caption of its own.
    static ShownMessage Notice(const std::string& text) { return {text, plugin.name}; }

    Merchant merchant;
    OrderDesk desk;
    StandInGateway gateway;
};

// What the merchant is told after the words for a failure after which the card may have been
// charged, with the reference of the answer if it brought one.
inline std::string ChargeWarning(const std::string& reference = {}) {
    const std::string named = reference.empty() ? "" : "for reference " + reference + " ";
    return " The card may have been charged: look " + named +
           "in the gateway's records before you submit again.";
}

inline Texts TextsOf(const Screen& dialog, std::initializer_list<int> ids) {
    Texts texts;
    for (const int id : ids) texts.push_back(dialog.Text(id));
    return texts;
}

inline int DefaultButtonOf(const Screen& dialog) {
    return LOWORD(SendMessageA(dialog.Window(), DM_GETDEFID, 0, 0));
}

inline void ExpectFields(const GatewayVisit& visit, const GatewayFields& expected) {
    for (const auto& [name, value] : expected) EXPECT_EQ(visit.Value(name), value) << name;
}

// A key file whose certificate is too long for the settings, and the part of it that they take: of
// the certificate's lines, with LF for CR LF, the first 2,048 characters.
struct LongKeyFile {
    LongKeyFile() {
        std::string certificate = "-----BEGIN CERTIFICATE-----\n";
        for (int line = 0; line < 40; ++line) certificate += std::string(62, 'A') + "+=\n";
        certificate += "-----END CERTIFICATE-----\n";
        storedText = certificate.substr(0, 2048);

        std::string file = "a=b %s\n" + certificate + "S0VZ\n";
        for (size_t at = 0; (at = file.find('\n', at)) != file.npos; at += 2) file.insert(at, "\r");
        std::ofstream(path, std::ios::binary) << file;
    }
    ~LongKeyFile() { std::filesystem::remove(path); }

    std::string path = "C:\\support.pem";
    std::string storedText;
};
