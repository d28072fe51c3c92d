#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace beatfall {

// Built-in resources by name ("Musics/1", "data/1", "fonts/NotoSansArabicUI-Regular"): a name maps to the file
// of that name in the assets folder, with or without one of the known extensions.
class Resources {
public:
    explicit Resources(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

    std::optional<std::filesystem::path> find(std::string_view name) const;
    // The resource's bytes as text; nullopt when it is missing or unreadable.
    std::optional<std::string> text(std::string_view name) const;
    const std::filesystem::path& folder() const { return assetsDir_; }

private:
    std::filesystem::path assetsDir_;
};

}  // namespace beatfall
