#include "framework/text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>

#include "base/scope_guard.h"
#include "framework/payment_status.h"

namespace {

TEST(Text, NoValueIsReadAsAFormat) {
    EXPECT_EQ(Text_Format("%s, %s: %d %s", {"%s%n", "%"}), "%s%n, %: %d %s");
    EXPECT_EQ(Text_Format("%s", {"one", "too many"}), "one");
}

TEST(Text, NumbersAreTheSameInALocaleWithADecimalComma) {
    std::setlocale(LC_ALL, "German");  // a name that Windows knows
    const ScopeGuard restore([] { std::setlocale(LC_ALL, "C"); });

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
    EXPECT_EQ(Text_WithTwoDecimals(-DBL_MAX).size(), 313u);
}

TEST(Text, AnIntegerThatIsTooLargeDoesNotWrap) {
    const std::pair<const char*, int> integers[] = {{" +07.9", 7},
                                                    {"-12e3", -12},
                                                    {"x1", 0},
                                                    {"4294968435", INT_MAX},
                                                    {"-99999999999999999999999", INT_MIN}};
    for (const auto& [text, number] : integers) EXPECT_EQ(Text_ReadInteger(text), number) << text;
}

TEST(PaymentStatus, ProposesATypeByTheExactWord) {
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

}  // namespace
