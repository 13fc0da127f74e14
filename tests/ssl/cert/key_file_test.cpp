/*
 * Writes small texts to temporary files, reads them back with KeyFile_Read, and compares the
 * resulting list of entries with a one-line summary. KeyFile owns that list, and reading into the
 * same KeyFile again continues it. The last two tests call the Base64 decoders directly, without a
 * file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "ssl/cert/base64.h"
#include "tests/support/allocation_sweep.h"
#include "tests/support/certificates/certificates.h"

namespace {

using namespace std::string_literals;

struct KeyFile {
    KeyFile() = default;
    // A copy would free the same list a second time.
    KeyFile(const KeyFile&) = delete;
    ~KeyFile() { KeyFile_Free(entries); }

    int ReadPath(const std::string& path) {
        std::FILE* stream = std::fopen(path.c_str(), "r");
        // A file that did not open is passed on as a null stream, so the answer is the reader's
        // own; fclose must not get one.
        const int result = KeyFile_Read(stream, &entries);
        if (stream) std::fclose(stream);
        return result;
    }

    int ReadText(const std::string& text) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("key_file_" + std::to_string(std::random_device()()));
        // The stream is a temporary, closed at the end of this statement, so the text is on file
        // before ReadPath opens it. Binary mode keeps "\r\n" as it stands.
        std::ofstream(path, std::ios::binary) << text;
        const int result = ReadPath(path.string());
        std::filesystem::remove(path);
        return result;
    }

    // "kind/id=value;" for each entry.
    std::string Summary() const {
        std::string summary;
        for (const KeyFileEntry* entry = entries; entry; entry = entry->next) {
            summary += std::to_string(entry->kind) + "/" +
                       std::to_string(static_cast<int>(entry->id)) + "=" +
                       std::string(Bytes_AsText(entry->value.View())) + ";";
        }
        return summary;
    }

    KeyFileEntry* entries = nullptr;
};

std::string Block(const std::string& body, const std::string& label = "CERTIFICATE") {
    // The body must bring its own final line break, or the closing line would run on from its last
    // line.
    return "-----BEGIN " + label + "-----\n" + body + "-----END-----\n";
}

TEST(KeyFile, ReadsAMerchantsFileWhateverAllocationFails) {
    FailEachAllocationInTurn([](const HeapProbe& heap) {
        KeyFile file;
        const int result = file.ReadPath(TestCertificatePath("merchant.pem"));
        ASSERT_EQ(result, heap.HasFailed() ? CertError_NoMemory : 0);
        if (result != 0) return;

        KeyFileEntry* next = file.entries;
        const auto take = [&](KeyFileLabel label) {
            // Each call searches on from behind the last find, so two calls with one label give
            // the first and the second such block.
            const KeyFileEntry* entry = KeyFile_Find(next, KeyFileKind_Block, label);
            next = entry ? entry->next : nullptr;
            return entry ? ToVector(entry->value.View()) : ByteVector();
        };
        EXPECT_EQ(take(KeyFileLabel_Certificate), TestCertificateBytes("client.der"));
        EXPECT_EQ(take(KeyFileLabel_Certificate), TestCertificateBytes("root.der"));
        EXPECT_EQ(take(KeyFileLabel_Certificate), ByteVector());
        // The search for a third certificate ran off the end and left null, so the key is looked
        // for from the start again.
        next = file.entries;
        EXPECT_EQ(take(KeyFileLabel_RsaPrivateKey), TestCertificateBytes("client.key.der"));
    });
}

TEST(KeyFile, ReadsBlocksAndAttributesAndSkipsOtherText) {
    // An opening line may be in small letters and end in two dashes, and "-----anything" closes a
    // block. An unknown label still gives an entry, with id 0, if it has at most 79 characters. A
    // very long line is taken in pieces: the 1021 dots use up one, and "City: Rome" then counts as
    // the start of a line.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Some words.\n\n" + Block("QU\nJD\n") + "More words.", "2/3=ABC;"},
        {Block("QUJD\n", "x.509 Certificate") + Block("", "FOO"), "2/3=ABC;2/0=;"},
        {"-----begin PUBLIC KEY--\r\nQUI=\r\n-----anything", "2/2=AB;"},
        {Block(std::string(1020, ' ') + "QUJD\n"), "2/3=ABC;"},
        {"--BEGIN CERTIFICATE\n-BEGIN CERTIFICATE--\n-----BEGIN -----\n-----------\n", ""},
        {Block("", std::string(79, 'X')) + Block("", std::string(80, 'X')), "2/0=;"},
        {"Common-name :  Acme \t\nPOBOX:\nEndValidity: a: b", "3/9=Acme;3/23=;3/42=a: b;"},
        {"a:\n:abc\n  :abc\na.b: c\n" + std::string(80, 'a') + ": b\n", ""},
        {std::string(1021, '.') + "City: Rome\n", "3/13=Rome;"},
    };
    for (const auto& [text, summary] : cases) {
        KeyFile file;
        EXPECT_EQ(file.ReadText(text), 0) << text;
        EXPECT_EQ(file.Summary(), summary) << text;
    }
}

TEST(KeyFile, ReportsAnUnknownAttributeAndKeepsIt) {
    KeyFile file;
    testing::internal::CaptureStderr();
    EXPECT_EQ(file.ReadText("Proc-Type: 4,ENCRYPTED\nTitle: Dr\n"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Attribute not understood: \"Proc-Type: 4,ENCRYPTED\", ignoring.\n");
    EXPECT_EQ(file.Summary(), "3/-1=4,ENCRYPTED;3/18=Dr;");
}

TEST(KeyFile, MakesSeparatorsOnlyWhenItContinuesAListOfEntries) {
    KeyFile file;
    // One separator, "1/0=", goes between the entries of one read and the next. The blank lines
    // within a single read make none, as the first summary entry shows.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(file.ReadText("\nCity: Rome\n\n"), 0);
    EXPECT_EQ(file.Summary(), "3/13=Rome;1/0=;3/13=Rome;1/0=;3/13=Rome;");
}

TEST(KeyFile, StopsAtAMalformedBlockAndKeepsWhatCameBefore) {
    // The s suffix matters where the text holds a zero byte, since a plain literal would end
    // there. An attribute inside a block, a broken group of four, a foreign byte and a missing
    // closing line all fail alike.
    for (const std::string& text :
         {Block("Proc-Type: 4,ENCRYPTED\n"), Block("QUJD\xC3\n"), Block("QUJD\0!\n"s),
          Block("QUJ\n"), "-----BEGIN CERTIFICATE-----\nQUJD\n"s,
          "-----BEGIN CERTIFICATE-----\nQUJD\n-END-\n"s, "--BEGIN CERTIFICATE--\nQUJD\n-----\n"s}) {
        KeyFile file;
        EXPECT_EQ(file.ReadText("City: Rome\n" + text), CertError_Syntax) << text;
        EXPECT_EQ(file.Summary(), "3/13=Rome;");
    }
}

TEST(KeyFile, BoundsTheTextOfABlock) {
    // The limit of 20480 counts the opening and closing lines, 42 bytes here, so 20438 line breaks
    // still fit although they decode to nothing.
    const size_t room = 20480 - Block("").size();
    EXPECT_EQ(KeyFile().ReadText(Block(std::string(room, '\n'))), 0);
    EXPECT_EQ(KeyFile().ReadText(Block(std::string(room + 1, '\n'))), CertError_Syntax);
}

TEST(KeyFile, DoesNotTakeAFailedReadForTheEndOfTheFile) {
    std::FILE* stream = std::fopen(TestCertificatePath("merchant.pem").c_str(), "r");
    ASSERT_NE(stream, nullptr);
    // Closing the descriptor underneath makes every read fail while the stream itself stays valid
    // and still has to be closed.
    close(fileno(stream));
    KeyFile file;
    EXPECT_EQ(KeyFile_Read(stream, &file.entries), CertError_Io);
    std::fclose(stream);
}

TEST(Base64, DecodesUpToThePaddingOrTheFirstForeignCharacter) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"QUJD\n  ", "414243"},  {"Q U\tI\r=", "4142"},
        {"QQ==QUJD", "41"}, {"QUJD!QUJD", "414243"}, {"+/9z", "fbff73"},
    };
    for (const auto& [text, hex] : cases) {
        ScopedByteString bytes;
        const ByteString view = ByteString_Of(Bytes_OfText(text));
        EXPECT_EQ(Base64_DecodeText(&view, &bytes), 0) << text;
        EXPECT_EQ(ToHex(bytes.View()), hex);
    }
}

TEST(Base64, RefusesBrokenGroupsAndTooLittleRoom) {
    // A foreign character ends the text between groups, as in the test above, but inside a group
    // it is an error.
    const std::pair<std::string_view, int> cases[] = {
        {"QUJ", CertError_Syntax},  {"Q===", CertError_Syntax}, {"QU=D", CertError_Syntax},
        {"====", CertError_Syntax}, {"QU!D", CertError_Syntax}, {"QUJD", CertError_BufferTooSmall},
    };
    for (const auto& [text, code] : cases) {
        uint8_t output[2];
        // Carries the room in: "QUJD" needs three bytes and gets two.
        uint32_t count = sizeof output;
        EXPECT_EQ(Base64_Decode(text.data(), output, text.size(), &count), code) << text;
    }
}

}  // namespace
