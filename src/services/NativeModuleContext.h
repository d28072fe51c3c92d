#pragma once

#include <filesystem>
#include <string>

namespace beatfall {

class Settings;

// What the native module needs from the device: the player's data folder (its private folder lives under it)
// and the level cipher key as base64 text, exactly as the settings hold it.
struct NativeModuleContext {
    static constexpr const char* kCipherKeySetting = "levelCipherKey";

    std::filesystem::path dataDir;
    std::string cipherKeyBase64;

    // The key is taken as written; a missing one becomes an empty key, reported when a level is first enciphered
    // or deciphered, so a build without levels still starts.
    static NativeModuleContext fromSettings(const Settings& settings, std::filesystem::path dataDir);
};

}  // namespace beatfall
