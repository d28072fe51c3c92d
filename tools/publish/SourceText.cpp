/*
 * Loads input files whole and turns byte offsets or JSON keys into line numbers by scanning the
 * text again on each call, so no state is kept between calls.
 */
#include "publish/SourceText.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "publish/PublishError.h"

namespace beatfall {

std::string SourceText::read(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw PublishError(file.string() + ": " +
                           (std::filesystem::exists(file, error) ? "not a regular file" : "no such file"));
    }
    std::ifstream in(file, std::ios::binary);
    // An empty file gives an empty string, while a file that could not be opened leaves `in`
    // failed and is refused below.
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) throw PublishError(file.string() + ": cannot be read");
    return text.str();
}

std::size_t SourceText::lineAt(std::string_view text, std::size_t offset) {
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size()));
    return 1 + static_cast<std::size_t>(std::count(text.begin(), end, '\n'));
}

std::optional<std::size_t> SourceText::lineOfKey(std::string_view text, std::string_view key) {
    // With its quotes, `id` does not match inside "width".
    const std::string quoted = "\"" + std::string(key) + "\"";
    const auto at = text.find(quoted);
    if (at == std::string_view::npos) return std::nullopt;
    return lineAt(text, at);
}

std::string SourceText::located(const std::filesystem::path& file, std::optional<std::size_t> line,
                                std::string_view text) {
    std::string result = file.string();
    if (line) result += ":" + std::to_string(*line);
    return result + ": " + std::string(text);
}

}  // namespace beatfall
