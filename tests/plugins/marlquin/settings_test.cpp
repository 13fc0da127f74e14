/*
 * Feeds literal query strings to the three MarlquinSettings functions and compares what comes
 * back: a yes or no on completeness, a summary, and a page path or nothing. No state passes
 * between the tests.
 */
#include "plugins/marlquin/settings.h"

#include <gtest/gtest.h>

namespace {

TEST(MarlquinSettings, AreCompleteOnlyWithExactlyTheTwoPairs) {
    for (const char* plain :
         {"MerchantNumber=1&language=english", "language=french&MerchantNumber=%20"}) {
        EXPECT_TRUE(MarlquinSettings_AreComplete(plain)) << plain;
    }
    for (const char* plain :
         {"", "MerchantNumber=&language=english", "MerchantNumber=1&language=English",
          "MerchantNumber=1&MerchantNumber=2", "MerchantNumber=1&language=english&",
          "MerchantNumber=1&language=english&language=french",
          "MerchantNumber=1&language=english&x\ry"}) {
        EXPECT_FALSE(MarlquinSettings_AreComplete(plain)) << plain;
    }
}

TEST(MarlquinSettings, SummaryCapitalisesOnlyALowerCaseLetter) {
    // The number decodes to "%s" and must go into the format as plain text; expanding the result a
    // second time would spoil it.
    EXPECT_EQ(MarlquinSettings_Summary("MerchantNumber=%25s&language=german", "%s|%s"),
              "%s|German");
    EXPECT_EQ(MarlquinSettings_Summary("language=%E9t%E9", "%s|%s"), "|\xE9t\xE9");
    EXPECT_EQ(MarlquinSettings_Summary("", "%s|%s"), "|");
    // Decoded line breaks come out as visible marks, so a value cannot start a line of its own.
    // The second value begins with a line feed, not a letter, so its f stays small.
    EXPECT_EQ(MarlquinSettings_Summary("MerchantNumber=1%0D%0ALanguage%3A%20x&language=%0Afrench",
                                       "%s|%s"),
              "1<CR><LF>Language: x|<LF>french");
}

TEST(MarlquinSettings, CertifiedPageNeedsAMerchantNumberInAWholeText) {
    EXPECT_EQ(MarlquinSettings_CertifiedPage("MerchantNumber="),
              "/cgi-bin/certified.mhtml?merchant_number=");
    EXPECT_EQ(MarlquinSettings_CertifiedPage("language=french"), std::nullopt);
    EXPECT_EQ(MarlquinSettings_CertifiedPage("MerchantNumber=1&\r"), std::nullopt);

    // A form decoder would read "+" as a blank and "%" as an escape; nothing else changes for it.
    EXPECT_EQ(MarlquinSettings_CertifiedPage("MerchantNumber=M 1%262%3Dx+y%25%2B*-./@_#?;%E9"),
              "/cgi-bin/certified.mhtml?merchant_number=M%201%262%3Dx%2By%25%2B*-./@_%23%3F%3B%E9");
}

}  // namespace
