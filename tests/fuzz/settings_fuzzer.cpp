// A settings text, stored or plain, in the hands of every plug-in's readers.
#include <algorithm>
#include <array>

#include "framework/text.h"
#include "plugins/bexlow/settings.h"
#include "plugins/halvern/settings.h"
#include "plugins/marlquin/settings.h"
#include "plugins/marlquin/settings_cipher.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/plugins/marlquin/test_keys.h"

namespace {

constexpr std::string_view kPattern = "%s\n%s\n%s\n%s\n%s\n%s";
constexpr size_t kPatternLineBreaks = 5;

// A summary has the lines of its pattern and no more, whatever the values hold.
void RequireLineBreaks(std::string_view summary, size_t count) {
    const auto isLineBreak = [](char character) { return character == '\r' || character == '\n'; };
    Fuzz_Require(static_cast<size_t>(std::ranges::count_if(summary, isLineBreak)) == count,
                 "a summary has the lines of its pattern alone");
}

const SettingsKeyPair& MarlquinKeys() {
    static const SettingsKeyPair keys = TestKeys();
    return keys;
}

void WriteAndReadBack(std::string_view text) {
    NameValueList list;
    if (!NameValueList_Parse(list, text)) return;

    WipedText first;
    WipedText second;
    NameValueList_Serialize(list, first);
    Fuzz_Require(NameValueList_Parse(list, first), "a written list can be read");
    NameValueList_Serialize(list, second);
    Fuzz_Require(first == second, "a list comes back pair for pair");
}

void ReadAsHalvern(std::string_view text) {
    NameValueList list;
    HalvernSettings_Parse(list, text);
    Text_ReadInteger(HalvernSettings_ForEditing(list).port);
    HalvernSettings_AreComplete(text);
    RequireLineBreaks(HalvernSettings_Summary(kPattern, text), kPatternLineBreaks);
}

void ReadAsBexlow(std::string_view text) {
    std::array<std::string, BexlowField_Mode + 1> values;
    for (int field = BexlowField_StoreName; field <= BexlowField_Mode; ++field) {
        values[field] = BexlowSettings_Field(text, static_cast<BexlowField>(field));
        Text_WithTwoDecimals(Text_ReadDecimal(values[field]));
    }
    const BexlowSettings settings = {values[0], values[1], values[2],
                                     values[3], values[4], values[5]};
    RequireLineBreaks(BexlowSettings_Summary(settings), 2 * kPatternLineBreaks);  // CR LF each
}

// Bexlow's six values, one a line, as the merchant types them: what the dialog lets through must
// read back as it was typed, whatever the key file's text after it.
void WriteAndReadBackAsBexlow(std::string_view text) {
    std::array<std::string, BexlowField_Mode + 1> values;
    for (std::string& value : values) {
        const size_t end = std::min(text.find('\n'), text.size());
        value = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    const BexlowSettings settings = {values[0], values[1], values[2],
                                     values[3], values[4], values[5]};
    if (BexlowSettings_Check(settings)) return;

    const WipedText written = BexlowSettings_Serialize(settings, text);
    for (int field = BexlowField_StoreName; field <= BexlowField_Mode; ++field) {
        Fuzz_Require(
            BexlowSettings_Field(written, static_cast<BexlowField>(field)) == values[field],
            "Bexlow's accepted settings read back as typed");
    }
}

void ReadAsMarlquin(std::string_view text) {
    MarlquinSettings_AreComplete(text);
    RequireLineBreaks(MarlquinSettings_Summary(text, kPattern), kPatternLineBreaks);
    MarlquinSettings_CertifiedPage(text);
}

}  // namespace

void Fuzz_Run(ByteView input) {
    const std::string_view text = Bytes_AsText(input);
    WriteAndReadBack(text);
    ReadAsHalvern(text);
    ReadAsBexlow(text);
    WriteAndReadBackAsBexlow(text);
    ReadAsMarlquin(text);
    ReadAsMarlquin(SettingsCipher_Decrypt(text, MarlquinKeys()));
}

std::vector<ByteVector> Fuzz_Seeds() {
    constexpr std::string_view kMarlquin = "MerchantNumber=12%2034&language=french";
    const WipedText stored = SettingsCipher_Encrypt(kMarlquin, MarlquinKeys());
    Fuzz_Require(SettingsCipher_Decrypt(stored, MarlquinKeys()) == kMarlquin, "the keys work");

    std::vector<ByteVector> seeds;
    for (const std::string_view text : std::initializer_list<std::string_view>{
             "Halvern_Configfile=Main&Halvern_KeyFile_Path=C%3A%5Ck.pem&Halvern_Host=h&"
             "Halvern_Port=1139&Halvern_ChargeType=Yes&Halvern_Result=No&Halvern_KeyFile=a\nb=",
             "storename=a&b&keyfile=C:\\k.pem&host=h&port=1.5e3&txtype=Sale&mode=Live&pem=text",
             "Halvern_Configfile=A%0D%0AHost%3A%20x&storename=shop\r\nMode = Live&mode=Test",
             "ghost&co\nC:\\k&.pem\nh&host\n1139\nSale&\nTest\n&storename=&keyfile=&host=&port=&"
             "txtype=&mode=&pem=",
             kMarlquin, stored}) {
        seeds.push_back(ToVector(Bytes_OfText(text)));
    }
    return seeds;
}
