#include "framework/key_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/scope_guard.h"
#include "ssl/cert/cert.h"

namespace {

const std::string kPath = testing::TempDir() + "key_file_test.pem";

const std::string kCertificate = "-----BEGIN CERTIFICATE-----\nQUJD\n-----END CERTIFICATE-----\n";
const std::string kKey = "-----BEGIN RSA PRIVATE KEY-----\nS0VZ\n-----END RSA PRIVATE KEY-----\n";

void WriteBytes(const std::string& bytes) {
    std::ofstream(kPath, std::ios::binary) << bytes;
}

// What the settings keep of a file with these bytes, or why they keep nothing.
struct Reading {
    std::optional<KeyFileFault> fault;
    std::string text;

    bool operator==(const Reading&) const = default;
};

void PrintTo(const Reading& reading, std::ostream* out) {
    if (reading.fault) *out << "fault " << *reading.fault << ", ";
    *out << "text \"" << reading.text << "\"";
}

Reading Read(const std::string& bytes) {
    WriteBytes(bytes);
    WipedText text = "stale";
    const auto fault = KeyFile_ReadText(kPath, text);
    return {fault, std::string(text)};
}

Reading Kept(const std::string& text) {
    return {std::nullopt, text};
}

Reading Refused(KeyFileFault fault) {
    return {fault, ""};
}

std::string Base64Lines(char symbol, int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += std::string(64, symbol) + "\n";
    return lines;
}

std::string CertificateOf(const std::string& body) {
    return "-----BEGIN CERTIFICATE-----\n" + body + "-----END CERTIFICATE-----\n";
}

// Each CR LF written, and read back as LF.
std::string WithCrLf(const std::string& text) {
    std::string written;
    for (const char character : text)
        written += character == '\n' ? "\r\n" : std::string(1, character);
    return written;
}

std::string Utf16(const std::string& text, bool highByteFirst) {
    std::string wide;
    for (const char character : text) {
        wide += highByteFirst ? std::string{'\0', character} : std::string{character, '\0'};
    }
    return wide;
}

TEST(KeyFile, KeepsTheWholeCertificateBlocksAndNoOtherLine) {
    const ScopeGuard remove([] { std::filesystem::remove(kPath); });
    const std::string odd = "---begin x.509 Certificate---\n\nQUJD\n--END CERTIFICATE-- \t\n";
    const std::pair<std::string, Reading> cases[] = {
        {kCertificate + kKey, Kept(kCertificate)},
        {WithCrLf(kCertificate + kKey), Kept(kCertificate)},
        {kCertificate + kKey + kCertificate, Kept(kCertificate + kCertificate)},
        // The key's lines without their armour, and comments and other blocks around.
        {kCertificate + "S0VZ\nS0VZ==\n", Kept(kCertificate)},
        {"Bag Attributes\n subject=/CN=x\n" + kCertificate + "Proc-Type: 4,ENCRYPTED\n" + kKey +
             "-----BEGIN PUBLIC KEY-----\nUFVC\n-----END PUBLIC KEY-----\n",
         Kept(kCertificate)},
        {odd + kKey, Kept(odd)},
        // A block that does not end as a certificate's ends is no certificate, whatever it holds.
        {"-----BEGIN CERTIFICATE-----\nS0VZ\n" + kKey + kCertificate, Kept(kCertificate)},
        {"-----BEGIN CERTIFICATE-----\nS0VZ\n-----END RSA PRIVATE KEY-----\n" + kCertificate,
         Kept(kCertificate)},
        {"-----BEGIN CERTIFICATE-----\nS0VZ: 1\nS0VZ\n-----END CERTIFICATE-----\n" + kCertificate,
         Kept(kCertificate)},
        {"-----BEGIN CERTIFICATE-----S0VZ\nS0VZ\n-----END CERTIFICATE-----\n" + kCertificate,
         Kept(kCertificate)},
        {"-----BEGIN CERTIFICATE-----\nS0VZ\n", Refused(KeyFileFault_NoCertificate)},
        {kKey, Refused(KeyFileFault_NoCertificate)},
        {"", Refused(KeyFileFault_NoCertificate)},
        // Lines that end in CR alone are one line for a payment's reader, which then finds nothing.
        {"-----BEGIN CERTIFICATE-----\rQUJD\r-----END CERTIFICATE-----\r" + kKey,
         Refused(KeyFileFault_NoCertificate)},
        // A longer line comes in pieces, as a payment reads it.
        {std::string(1021, 'x') + kCertificate, Kept(kCertificate)},
        {std::string(1022, 'x') + kCertificate, Refused(KeyFileFault_NoCertificate)},
    };
    for (const auto& [file, reading] : cases) {
        EXPECT_EQ(Read(file), reading) << file.substr(0, 80);
    }
}

TEST(KeyFile, KeepsTheFirst2048CharactersOfTheCertificates) {
    const ScopeGuard remove([] { std::filesystem::remove(kPath); });
    const std::string first = CertificateOf(Base64Lines('A', 30));
    const std::string second = CertificateOf(Base64Lines('B', 30));
    ASSERT_LT(first.size(), 2048u);
    ASSERT_GT(first.size() + second.size(), 2048u);

    const std::string both = first + second;
    EXPECT_EQ(Read(WithCrLf(first + "comment\n" + second + kKey)), Kept(both.substr(0, 2048)));
    // What is kept of a block that crosses the limit is a certificate's only once it has ended.
    EXPECT_EQ(Read(first + "-----BEGIN CERTIFICATE-----\n" + Base64Lines('K', 30)), Kept(first));
    EXPECT_EQ(Read(first + "-----BEGIN CERTIFICATE-----\n" + Base64Lines('K', 30) + kKey),
              Kept(first));
}

TEST(KeyFile, RefusesWhatIsNotSingleByteTextAndWhatCannotBeRead) {
    const ScopeGuard remove([] { std::filesystem::remove(kPath); });
    const std::string file = kCertificate + kKey;
    const std::string cases[] = {
        "\xFF\xFE" + Utf16(file, false),
        Utf16(file, false),
        "\xFE\xFF" + Utf16(file, true),
        std::string("\xFF\xFE\0\0", 4) + Utf16(file, false),
        std::string("\0\0\xFE\xFF", 4) + Utf16(file, true),
        "\xFF\xFE\x42\x30\x43\x30",  // UTF-16 without a character of ASCII
        "\xEF\xBB\xBF" + file,       // UTF-8, whose mark hides the first armour line
        file + std::string(1, '\0'),
        kCertificate + std::string("\0", 1) + kCertificate,
    };
    for (const std::string& bytes : cases) {
        EXPECT_EQ(Read(bytes), Refused(KeyFileFault_NotSingleByteText)) << bytes.size();
    }

    std::filesystem::remove(kPath);
    for (const std::string& unreadable : {kPath, testing::TempDir(), std::string()}) {
        WipedText text = "stale";
        EXPECT_FALSE(KeyFile_CanOpen(unreadable)) << unreadable;
        EXPECT_EQ(KeyFile_ReadText(unreadable, text), KeyFileFault_CannotOpen) << unreadable;
        EXPECT_EQ(text, "");
    }
}

// The settings and a payment read the file each with a reader of its own.
std::vector<std::string> CertificatesThatAPaymentFinds(const std::string& bytes) {
    WriteBytes(bytes);
    std::FILE* const file = std::fopen(kPath.c_str(), "r");
    KeyFileEntry* entries = nullptr;
    const int result = KeyFile_Read(file, &entries);
    std::fclose(file);
    EXPECT_EQ(result, 0);

    std::vector<std::string> certificates;
    for (KeyFileEntry* entry = entries;
         (entry = KeyFile_Find(entry, KeyFileKind_Block, KeyFileLabel_Certificate));
         entry = entry->next) {
        certificates.emplace_back(Bytes_AsText(entry->value.View()));
    }
    KeyFile_Free(entries);
    return certificates;
}

TEST(KeyFile, KeepsTheCertificatesThatAPaymentFinds) {
    const ScopeGuard remove([] { std::filesystem::remove(kPath); });
    const std::string second = CertificateOf("REVG\n");
    const std::string cases[] = {
        kCertificate + kKey + second,
        WithCrLf("comment\n" + kCertificate + "S0VZ\n" + second),
        std::string(1021, 'x') + kCertificate + std::string(3000, 'y') + "\n" + second,
        std::string(1022, 'x') + kCertificate + second,
        std::string(2042, 'x') + kCertificate + second,
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file.substr(0, 80));
        const std::vector<std::string> found = CertificatesThatAPaymentFinds(file);
        ASSERT_FALSE(found.empty());
        const Reading reading = Read(file);
        ASSERT_EQ(reading.fault, std::nullopt);
        EXPECT_EQ(CertificatesThatAPaymentFinds(reading.text), found);
    }
}

}  // namespace
