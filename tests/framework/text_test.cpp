/*
 * Pins down how text becomes numbers and cents and back, which transaction type a payment status
 * proposes, how a submit outcome changes a payment record, and how line breaks in settings are
 * refused or shown. The larger tests walk a table of inputs and expected results and stream the
 * input into the failure message, which tells the rows apart. Two tests switch the C locale, which
 * belongs to the whole process, so a ScopeGuard sets "C" again when the test ends.
 */
#include "framework/text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <optional>
#include <tuple>

#include "base/scope_guard.h"
#include "framework/payment_status.h"
#include "framework/setting_text.h"

namespace {

TEST(Text, NoValueIsReadAsAFormat) {
    // Values are put in once and not scanned again, so the "%s%n" inside the first takes no
    // further value. When the values run out, the remaining "%d" and "%s" stay as written.
    EXPECT_EQ(Text_Format("%s, %s: %d %s", {"%s%n", "%"}), "%s%n, %: %d %s");
    EXPECT_EQ(Text_Format("%s", {"one", "too many"}), "one");
}

TEST(Text, NumbersAreTheSameInALocaleWithADecimalComma) {
    std::setlocale(LC_ALL, "German");  // a name that Windows knows
    const ScopeGuard restore([] { std::setlocale(LC_ALL, "C"); });

    // Reading skips blanks, takes one sign and stops at the first character that doesn't fit:
    // "-.5e1x" is -0.5 times 10, and "3e" drops an exponent without digits. "1,5" gives 1 although
    // the locale's own decimal sign is the comma. A number beyond double's range, "1e999", gives 0
    // and not infinity.
    const std::pair<const char*, double> decimals[] = {{" \t+12.5 USD", 12.5},
                                                       {"-.5e1x", -5},
                                                       {"1,5", 1},
                                                       {"3e", 3},
                                                       {"", 0},
                                                       {"$5", 0},
                                                       {"+-5", 0},
                                                       {"0x10", 0},
                                                       {"inf", 0},
                                                       {"nan", 0},
                                                       {"1e999", 0}};
    for (const auto& [text, number] : decimals) EXPECT_EQ(Text_ReadDecimal(text), number) << text;

    EXPECT_EQ(Text_WithTwoDecimals(16.5), "16.50");
    EXPECT_EQ(Text_WithTwoDecimals(19.999), "20.00");
    // The largest double has 309 digits before the point; with the sign, the point and two
    // decimals that makes 313, so a small fixed buffer would not do.
    EXPECT_EQ(Text_WithTwoDecimals(-DBL_MAX).size(), 313u);
}

TEST(Text, AnAmountIsDigitsInWholeCents) {
    std::setlocale(LC_ALL, "German");
    const ScopeGuard restore([] { std::setlocale(LC_ALL, "C"); });

    // Unlike Text_ReadDecimal, malformed text gives no value here, which keeps it apart from a
    // true 0. Decimals past the second must be zeros: "12.5000" is 1250, while "12.505" is refused
    // and not rounded. Amounts too large stop at INT64_MAX or -INT64_MAX. The literal after "\xA0"
    // is split because the escape would otherwise swallow the digits "12".
    const std::pair<std::string, std::optional<int64_t>> amounts[] = {
        {" 12.50\t", 1250},
        {"\xA0"
         "12.5\xA0",
         1250},
        {"12.500", 1250},
        {"12.5000", 1250},
        {"-20", -2000},
        {"-0", 0},
        {"0.05", 5},
        {"007.1", 710},
        {"92233720368547758.07", INT64_MAX},
        {"1" + std::string(400, '0'), INT64_MAX},
        {"-1" + std::string(400, '0'), -INT64_MAX},
        {"12.505", {}},
        {"0.005", {}},
        {"12.5001", {}},
        {"12,50", {}},
        {"12.50abc", {}},
        {"abc", {}},
        {"1e3", {}},
        {"", {}},
        {" \xA0", {}},
        {"5.", {}},
        {".5", {}},
        {"+5", {}},
        {"--5", {}},
        {"1 000", {}},
        {"0x10", {}},
        {"inf", {}},
    };
    for (const auto& [text, cents] : amounts) EXPECT_EQ(Text_ReadCents(text), cents) << text;

    // Dividing -2001 by 100 leaves -20 and -1, so the sign has to be written apart from the
    // digits. INT64_MIN has no positive counterpart in int64_t, so plain negation would overflow.
    const std::pair<int64_t, std::string> written[] = {{1250, "12.50"},
                                                       {5, "0.05"},
                                                       {-2001, "-20.01"},
                                                       {0, "0.00"},
                                                       {INT64_MIN, "-92233720368547758.08"}};
    for (const auto& [cents, text] : written) EXPECT_EQ(Text_OfCents(cents), text);
}

TEST(Text, AnIntegerThatIsTooLargeDoesNotWrap) {
    // 4294968435 is 2^32 + 1139, which would wrap to a plausible 1139 in 32 bits. "-12e3" stops at
    // the "e", as integers take no exponent.
    const std::pair<const char*, int> integers[] = {{" +07.9", 7},
                                                    {"-12e3", -12},
                                                    {"x1", 0},
                                                    {"4294968435", INT_MAX},
                                                    {"-99999999999999999999999", INT_MIN}};
    for (const auto& [text, number] : integers) EXPECT_EQ(Text_ReadInteger(text), number) << text;
}

TEST(PaymentStatus, ProposesATypeByTheExactWord) {
    // Case counts: "payment received" gets the same type as an empty status, not the "Credit" of
    // "Payment Received".
    const std::pair<const char*, const char*> cases[] = {
        {"Payment Received", "Credit"},
        {"Payment Not Received Yet", "PreAuthorization"},
        {"Payment Declined", "PreAuthorization"},
        {"Payment Preauthorized", "PostAuthorization"},
        {"Refunded", "Sale"},
        {"Payment Not Required", "PreAuthorization"},
        {"Inquiry", "PreAuthorization"},
        {"In Dispute", "Credit"},
        {"payment received", "PostAuthorization"},
        {"", "PostAuthorization"},
    };
    for (const auto& [status, type] : cases) {
        EXPECT_EQ(TransactionType_ProposedFor(status), TransactionType_OfName(type)) << status;
    }
}

TEST(PaymentRecord, OnceMoneyHasMovedOnlyAnApprovalChangesIt) {
    const PaymentRecord held = {"Inquiry", "A1", "O1"};
    // Without approval, a record that is received, preauthorized, refunded or in dispute stays
    // whole, while "Inquiry" takes the new status. An approval replaces the status, and its
    // reference, if not empty, goes into both the code and the order identifier.
    const struct {
        PaymentRecord before;
        SubmitOutcome outcome;
        PaymentRecord after;
    } cases[] = {
        {held, {false, "Payment Declined", "R2", true}, {"Payment Declined", "R2", "R2"}},
        // A follow-up that is not approved leaves the reference of the transaction it was for.
        {held, {false, "Payment Declined", "R2"}, {"Payment Declined", "A1", "O1"}},
        {{"", "P1"}, {false, "Payment Not Received Yet", "D2"}, {"Payment Not Received Yet", "P1"}},
        {{"In Dispute", "A1", "O1"}, {false, "Payment Declined", "D1"}, {"In Dispute", "A1", "O1"}},
        {{"In Dispute", "A1", "O1"},
         {false, "Payment Not Received Yet", ""},
         {"In Dispute", "A1", "O1"}},
        {held, {false, "Payment Not Received Yet", ""}, {"Payment Not Received Yet", "A1", "O1"}},
        {{"payment received", "R0"}, {false, "Payment Declined", ""}, {"Payment Declined", "R0"}},
        {{"Payment Preauthorized", "P1", "P1"},
         {false, "Payment Not Received Yet", "P2"},
         {"Payment Preauthorized", "P1", "P1"}},
        {{"Payment Received", "R0"}, {false, "Payment Declined", ""}, {"Payment Received", "R0"}},
        {{"Refunded", "R0", "O0"}, {false, "", "R9"}, {"Refunded", "R0", "O0"}},
        {{"Payment Preauthorized", "P1", "O0"},
         {true, "Payment Received", "P3"},
         {"Payment Received", "P3", "P3"}},
        {{"Payment Received", "R0", "O0"}, {true, "Refunded", ""}, {"Refunded", "R0", "O0"}},
        {{}, {true, "Payment Received", "R1"}, {"Payment Received", "R1", "R1"}},
        // A new transaction is not named by the older reference, even when it brings none.
        {held, {true, "Payment Received", "", true}, {"Payment Received", "", "", true}},
        {{"Payment Preauthorized", "P1", "O0"},
         {true, "Payment Preauthorized", "P2", true},
         {"Payment Preauthorized", "P2", "P2", true}},
        {{"Payment Received", "R0", "O0", true},
         {false, "Payment Declined", "", true},
         {"Payment Received", "R0", "O0", true}},
    };
    for (const auto& [before, outcome, after] : cases) {
        // PaymentRecord_Take changes the record in place, and the table's rows are const.
        PaymentRecord record = before;
        PaymentRecord_Take(record, outcome);
        EXPECT_EQ(std::tie(record.status, record.authorizationCode, record.orderIdentifier,
                           record.isNewTransaction),
                  std::tie(after.status, after.authorizationCode, after.orderIdentifier,
                           after.isNewTransaction))
            << before.status << " then " << outcome.status;
    }
}

TEST(SettingText, ALineBreakIsRefusedAndShownAsNoLine) {
    // CR and LF are each refused on their own, not just as a pair.
    for (const char* value : {"a\r\nb", "a\rb", "\n"}) {
        EXPECT_EQ(SettingText_RefuseLineBreak("Host", value), "The Host cannot hold a line break.")
            << value;
    }
    EXPECT_EQ(SettingText_RefuseLineBreak("Host", " \t\v\f%s"), std::nullopt);
    // Each character gets its own mark in the order it came, so "\n\r" stays distinct from "\r\n".
    EXPECT_EQ(SettingText_OnOneLine("A\r\nHost: evil\n\r%s"), "A<CR><LF>Host: evil<LF><CR>%s");
}

}  // namespace
