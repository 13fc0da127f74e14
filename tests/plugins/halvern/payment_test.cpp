#include "plugins/halvern/payment.h"

#include <gtest/gtest.h>

#include <map>

#include "plugins/halvern/build_settings.h"
#include "plugins/halvern/transaction_record.h"

namespace {

using FieldMap = std::map<std::string_view, std::string>;

class PlainOrder final : public OrderFields {
public:
    explicit PlainOrder(FieldMap fields = {}) : fields_(std::move(fields)) {}

    std::optional<WipedText> Find(std::string_view name) const override {
        if (!fields_.contains(name)) return std::nullopt;
        return WipedText(fields_.at(name));
    }

private:
    FieldMap fields_;
};

bool Prepare(const HalvernPayment& payment, GatewayTransaction& transaction) {
    return HalvernPayment_Prepare(payment, TransactionType_Sale, "1", transaction);
}

TEST(HalvernPayment, MakesTheNamesFromThePartsThatArePresent) {
    constexpr std::string_view kFirst = "Ecom_ShipTo_Postal_Name_First";
    constexpr std::string_view kLast = "Ecom_ShipTo_Postal_Name_Last";
    const struct {
        FieldMap fields;
        std::string shipTo, billTo;
    } cases[] = {
        {{}, "", ""},
        {{{kFirst, "Jane"}}, "Jane", "Jane"},
        {{{kLast, "Smith"}}, " Smith", " Smith"},
        {{{kLast, ""}}, " ", "Not Supplied"},
    };
    GatewayTransaction transaction;
    for (const auto& [fields, shipTo, billTo] : cases) {
        ASSERT_TRUE(Prepare({PlainOrder(fields), {}, "1"}, transaction));
        EXPECT_EQ(transaction.order.shipTo.name, shipTo);
        EXPECT_EQ(transaction.order.billTo.name, billTo);
    }
}

TEST(HalvernPayment, LeavesAShortYearAndATwoDigitMonthAlone) {
    GatewayTransaction transaction;
    Prepare({PlainOrder(), {.expiryMonth = "12", .expiryYear = "4"}, "1"}, transaction);
    EXPECT_EQ(transaction.order.expiryMonth, "12");
    EXPECT_EQ(transaction.order.expiryYear, "4");
}

TEST(HalvernPayment, RefusesAnAmountThatIsNoPrice) {
    const std::string unreadable = "CC-2003: The amount must be a number in whole cents, such as ";
    const std::pair<std::string, std::string> cases[] = {
        {"", unreadable + "12.50, not \"\"."},
        {"$10", unreadable + "12.50, not \"$10\"."},
        {"inf", unreadable + "12.50, not \"inf\"."},
        {std::string(50, 'x'), unreadable + "12.50, not \"" + std::string(40, 'x') + "...\"."},
        {"-5", "CC-7003: The amount must be above zero, not \"-5\"."},
        {"16777217.01", "CC-4016: The amount must be at most 131071.99, not \"16777217.01\"."},
    };
    GatewayTransaction transaction;
    for (const auto& [amount, message] : cases) {
        EXPECT_FALSE(Prepare({PlainOrder(), {}, amount}, transaction)) << amount;
        EXPECT_EQ(transaction.errorMessage, message);
    }
}

TEST(TransactionRecord, OfAnApprovedSale) {
    GatewayTransaction transaction;
    transaction.order.total = 16.5F;
    transaction.answer = {.time = "noon", .status = "APPROVED", .reference = "R123"};
    const PlainOrder order({{"Ecom_Payment_Card_Type", "Visa"},
                            {"Ecom_Order_CurrencyName", "US Dollars"},
                            {"Ecom_Payment_Card_Name", "Jane\t%s Doe"}});
    EXPECT_EQ(BuildTransactionRecord("Sale", transaction, order),
              "========== TRANSACTION RECORD ==========\n\n\nHalvern\n" HALVERN_STREET
              "\n" HALVERN_CITY "\n" HALVERN_COUNTRY
              "\n\n\nTYPE:\tSale\n\nACCT:\tVisa\t\t$16.50 US Dollars\n\nCARD HOLDER:\tJane %s Doe\n"
              "DATE/TIME  :\tnoon\nAUTHOR. #  :\tR123\n\n\t\tAPPROVED - Thank You\n\n"
              "SIGNATURE\n\n\n__________________\n");
}

TEST(TransactionRecord, ThanksForNothingButAnApproval) {
    const std::pair<GatewayTransaction::Answer, std::string> cases[] = {
        {{.status = "DECLINED", .declineText = "No funds"}, "No funds"},
        {{.status = "FRAUD"}, "FRAUD"},
        {{}, ""},
    };
    GatewayTransaction transaction;
    for (const auto& [answer, verdict] : cases) {
        transaction.answer = answer;
        const WipedText record = BuildTransactionRecord("Credit", transaction, PlainOrder());
        EXPECT_NE(record.find("ACCT:\t\t\t$0.00 \n"), record.npos) << record;
        EXPECT_NE(record.find("\n\n\t\t" + verdict + "\n\nSIGNATURE"), record.npos) << record;
    }
}

}  // namespace
