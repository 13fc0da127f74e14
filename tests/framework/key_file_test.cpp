#include "framework/key_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/ui/files.h"

namespace {

TEST(KeyFile, GivesItsFirst2048CharactersWithPlainLineFeeds) {
    const std::string path = testing::TempDir() + "key_file_test.pem";
    std::string text;
    while (text.size() < 3000) text += "line " + std::to_string(text.size()) + " \n";
    ASSERT_EQ(File_WriteText(path, text), 0u);
    EXPECT_GT(std::filesystem::file_size(path), text.size());
    EXPECT_EQ(KeyFile_ReadText(path), std::string_view(text).substr(0, 2048));

    ASSERT_EQ(File_WriteText(path, "short\n"), 0u);
    EXPECT_EQ(KeyFile_ReadText(path), "short\n");

    std::filesystem::remove(path);
    for (const std::string& unreadable : {path, testing::TempDir(), std::string()}) {
        EXPECT_FALSE(KeyFile_CanOpen(unreadable)) << unreadable;
        EXPECT_EQ(KeyFile_ReadText(unreadable), std::nullopt) << unreadable;
    }
}

}  // namespace
