/*
 * Turns a JSON settings file into a key-to-text map and answers typed lookups on it. Loading
 * checks the path, reads the whole file and hands the text to the JSON step, which stores each
 * value through the same setter that later overrides use. Faults in the file or its JSON throw
 * SettingsError, while optional lookups fall back quietly.
 */
#include "engine/Settings.h"

#include <charconv>
#include <exception>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/TextFile.h"

namespace beatfall {

Settings Settings::load(const std::filesystem::path& file) {
    // Say what the path is: a stream opened on a folder fails deep inside the library, without the path.
    std::error_code error;
    // The error_code overload reports a failed lookup through the returned type instead of
    // throwing, so a path that cannot be examined is caught by the checks below.
    const std::filesystem::file_type type = std::filesystem::status(file, error).type();
    if (type == std::filesystem::file_type::not_found) {
        throw SettingsError("cannot read settings file " + file.string() + ": there is no such file");
    }
    if (type == std::filesystem::file_type::directory) {
        throw SettingsError("cannot read settings file " + file.string() + ": it is a folder, not a file");
    }
    if (type != std::filesystem::file_type::regular) {
        throw SettingsError("cannot read settings file " + file.string() + ": it is not a regular file");
    }
    std::optional<std::string> text;
    try {
        text = TextFile::read(file);
    } catch (const std::exception& failure) {
        throw SettingsError("cannot read settings file " + file.string() + ": " + failure.what());
    }
    // The file can vanish or change after the checks above, so an empty result is still possible
    // here.
    if (!text) throw SettingsError("cannot read settings file " + file.string());
    return fromJsonText(*text, file.string());
}

Settings Settings::fromJsonText(std::string_view text, std::string_view origin) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check turns into a SettingsError.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        throw SettingsError("settings " + std::string(origin) + " is not a JSON object");
    }
    Settings settings;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            settings.set(key, value.get<std::string>());
        } else if (value.is_number() || value.is_boolean()) {
            // Numbers and booleans are stored as their JSON text: true becomes "true", which
            // number() cannot parse and so answers with the fallback.
            settings.set(key, value.dump());
        } else {
            throw SettingsError("settings " + std::string(origin) + ": value of \"" + key +
                                "\" must be a string, a number or a boolean");
        }
    }
    return settings;
}

// A later value replaces an earlier one, so overrides must be set after loading.
void Settings::set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

std::vector<std::string> Settings::keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

bool Settings::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string Settings::text(std::string_view key, std::string_view fallback) const {
    auto found = values_.find(key);
    return found == values_.end() ? std::string(fallback) : found->second;
}

double Settings::number(std::string_view key, double fallback) const {
    auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const std::string& value = found->second;
    double parsed = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    // The whole text must parse: "12px" stops at the p and gives the fallback, as do an empty
    // value and one out of range for a double.
    if (error != std::errc() || end != value.data() + value.size()) return fallback;
    return parsed;
}

std::string Settings::required(std::string_view key) const {
    auto found = values_.find(key);
    // An empty value counts as missing here, although has() reports its key as present.
    if (found == values_.end() || found->second.empty()) {
        throw SettingsError("setting \"" + std::string(key) + "\" is missing");
    }
    return found->second;
}

}  // namespace beatfall
