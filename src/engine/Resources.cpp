/*
 * Turns a resource name into the first matching file under the assets folder, and reads that file
 * as text on request.
 */
#include "engine/Resources.h"
#include "engine/TextFile.h"

#include <array>

namespace beatfall {

std::optional<std::filesystem::path> Resources::find(std::string_view name) const {
    // Names never climb out of the assets folder.
    std::filesystem::path relative(name);
    // Compares whole path pieces, so "a..b" is allowed while "a/../b" is refused.
    for (const auto& piece : relative) {
        if (piece == "..") return std::nullopt;
    }
    // Joining an absolute path would replace the assets folder instead of extending it.
    if (relative.is_absolute() || name.empty()) return std::nullopt;
    // Order decides between files sharing a name: the exact name wins, then .mp3 before .json.
    static constexpr std::array<std::string_view, 7> extensions{"", ".mp3", ".json", ".txt", ".png", ".jpg", ".ttf"};
    for (std::string_view extension : extensions) {
        std::filesystem::path candidate = assetsDir_ / (std::string(name) + std::string(extension));
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::text(std::string_view name) const {
    auto path = find(name);
    if (!path) return std::nullopt;
    return TextFile::read(*path);
}

}  // namespace beatfall
