#pragma once

#include <filesystem>

namespace beatfall {

// Where things live on this device: the player's data folder (persistent across runs) and the built-in assets.
struct Paths {
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;

    // XDG data home ("$XDG_DATA_HOME/beatfall", else "~/.local/share/beatfall"); created when missing.
    static std::filesystem::path defaultDataDir();
    // The assets the build produced, unless BEATFALL_ASSETS overrides them.
    static std::filesystem::path defaultAssetsDir();
    // The folder of the running program (empty when the system cannot say).
    static std::filesystem::path programFolder();
};

}  // namespace beatfall
