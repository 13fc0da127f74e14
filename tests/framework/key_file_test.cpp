#include "framework/key_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/ui/files.h"

namespace {

const std::string kPath = testing::TempDir() + "key_file_test.pem";

void WriteBytes(const std::string& bytes) {
    std::ofstream(kPath, std::ios::binary) << bytes;
}

TEST(KeyFile, GivesItsFirst2048CharactersWithPlainLineFeeds) {
    std::string text;
    while (text.size() < 3000) text += "line " + std::to_string(text.size()) + " \n";
    ASSERT_EQ(File_WriteText(std::filesystem::path(kPath).wstring(), text), 0u);
    EXPECT_GT(std::filesystem::file_size(kPath), text.size());
    EXPECT_EQ(KeyFile_ReadText(kPath), std::string_view(text).substr(0, 2048));

    ASSERT_EQ(File_WriteText(std::filesystem::path(kPath).wstring(), "short\n"), 0u);
    EXPECT_EQ(KeyFile_ReadText(kPath), "short\n");

    std::filesystem::remove(kPath);
    for (const std::string& unreadable : {kPath, testing::TempDir(), std::string()}) {
        EXPECT_FALSE(KeyFile_CanOpen(unreadable)) << unreadable;
        EXPECT_EQ(KeyFile_ReadText(unreadable), std::nullopt) << unreadable;
    }
}

TEST(KeyFile, GivesNothingFromThePrivateKeysBlockOn) {
    const std::string certificate =
        "-----BEGIN CERTIFICATE-----\nQUJD\n-----END CERTIFICATE-----\n";
    const std::string key =
        "-----BEGIN RSA PRIVATE KEY-----\nS0VZ\n-----END RSA PRIVATE KEY-----\n";
    const std::string filler(2000, 'f');
    const struct {
        std::string file;
        std::string stored;
    } cases[] = {
        {certificate + key + certificate, certificate},
        {"Proc-Type: 4\n" + key, "Proc-Type: 4\n"},
        {"a\r\n" + key, "a\n"},
        {"a\r-----BEGIN RSA PRIVATE KEY-----\rS0VZ\r", "a\r"},
        {"a\r---begin rsa private key---\rS0VZ\r", "a\r"},
        {"a\n-----BEGIN PRIVATE KEY-----\nS0VZ\n", "a\n"},
        {"a\n-----BEGIN ENCRYPTED PRIVATE KEY-----\nS0VZ\n", "a\n"},
        {"a\n-----BEGIN EC Private Key-----\nS0VZ\n", "a\n"},
        // An opening whose label breaks off may be a key's.
        {"a\n-----BEGIN RSA PRIVATE\nKEY-----\nS0VZ\n", "a\n"},
        {"a\n-----BEGIN " + std::string(3000, 'K'), "a\n"},
        // Where the key opens in the last characters of the stored part, or after it.
        {filler + std::string(44, 'f') + key, filler + std::string(44, 'f')},
        {filler + std::string(48, 'f') + key, filler + std::string(48, 'f')},
        {filler + std::string(46, 'f') + "\n" + certificate + key,
         filler + std::string(46, 'f') + "\n" + certificate.substr(0, 1)},
        {"-----BEGIN RSA PRIVATE KEY-----\nS0VZ\n" + certificate, ""},
        {"---- BEGIN X ----\n" + certificate, "---- BEGIN X ----\n" + certificate},
    };
    for (const auto& [file, stored] : cases) {
        WriteBytes(file);
        EXPECT_EQ(KeyFile_ReadText(kPath), std::string_view(stored)) << file.substr(0, 60);
    }
    std::filesystem::remove(kPath);
}

}  // namespace
