#include "framework/key_file.h"

#include <array>
#include <cstdio>
#include <memory>

#include "framework/ui/files.h"

namespace {

constexpr size_t kStoredLength = 2048;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

std::unique_ptr<FILE, FileCloser> OpenAsText(const std::string& path) {
    return std::unique_ptr<FILE, FileCloser>(std::fopen(path.c_str(), "r"));
}

}  // namespace

bool KeyFile_CanOpen(const std::string& path) {
    return OpenAsText(path) != nullptr;
}

std::optional<WipedText> KeyFile_ReadText(const std::string& path) {
    // The stream's own buffer would keep a copy of the key; this one outlives the stream.
    Wiped<std::array<char, BUFSIZ>> buffer;
    const auto file = OpenAsText(path);
    if (!file) return std::nullopt;
    std::setvbuf(file.get(), buffer.data(), _IOFBF, buffer.size());

    WipedText text(kStoredLength, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    if (std::ferror(file.get())) return std::nullopt;
    return text;
}

bool BrowseForKeyFile(std::string& path) {
    const auto chosen = File_Choose("Key File (*.pem)|*.pem|All Files (*.*)|*.*||");
    if (chosen) path = *chosen;
    return chosen.has_value();
}
