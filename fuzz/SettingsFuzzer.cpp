// Settings files are edited by hand and overridden from the command line. Reading one gives settings or a
// SettingsError; every key of an accepted file is kept with its value as written, and asking for it never throws
// anything but SettingsError.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "engine/Settings.h"

using beatfall::Settings;
using beatfall::SettingsError;
namespace fuzz = beatfall::fuzz;

namespace {

void checkKept(const Settings& settings, const std::string& key, const nlohmann::json& value) {
    fuzz::check(settings.has(key), "every key of the file is kept");
    const std::string expected = value.is_string() ? value.get<std::string>() : value.dump();
    fuzz::check(settings.text(key) == expected, "a value reads as written");
    settings.number(key, 0.0);
    try {
        fuzz::check(settings.required(key) == expected, "a required value reads as written");
    } catch (const SettingsError&) {
        fuzz::check(expected.empty(), "only an empty value counts as missing");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::textOf(data, size);
    Settings settings;
    try {
        settings = Settings::fromJsonText(text, "fuzz input");
    } catch (const SettingsError&) {
        return 0;  // the documented refusal; anything else escaping is a fault
    }
    // Accepted, so it is a JSON object: every member must have arrived.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    fuzz::check(document.is_object(), "only a JSON object is accepted");
    for (const auto& [key, value] : document.items()) checkKept(settings, key, value);
    return 0;
}
