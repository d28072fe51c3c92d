#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace beatfall {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Build settings: one JSON object in assets ("settings.json"), each value overridable by `--set key=value`.
// Values are kept as text; numbers are parsed on read.
class Settings {
public:
    Settings() = default;

    // Reads a settings file; throws SettingsError naming the file and the fault (missing, a folder, not a regular
    // file, not a JSON object).
    static Settings load(const std::filesystem::path& file);
    static Settings fromJsonText(std::string_view text, std::string_view origin);

    void set(std::string key, std::string value);
    bool has(std::string_view key) const;
    // Every key set, in order.
    std::vector<std::string> keys() const;
    std::string text(std::string_view key, std::string_view fallback = {}) const;
    // A value that is not a number reads as the fallback.
    double number(std::string_view key, double fallback) const;
    // Throws SettingsError when the key is missing: for values without which the game cannot run.
    std::string required(std::string_view key) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace beatfall
