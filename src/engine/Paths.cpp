/*
 * Picks folders from the environment, with a fallback for each variable that is unset or empty,
 * and finds the program's own folder through the process link.
 */
#include "engine/Paths.h"

#include <cstdlib>
#include <system_error>

namespace beatfall {

std::filesystem::path Paths::defaultDataDir() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        // Last resort when neither variable gives a base, so the data may not outlive the system's
        // temporary files.
        base = std::filesystem::temp_directory_path();
    }
    return base / "beatfall";
}

std::filesystem::path Paths::defaultAssetsDir() {
    if (const char* assets = std::getenv("BEATFALL_ASSETS"); assets != nullptr && *assets != '\0') return assets;
    return BEATFALL_ASSETS_DIR;
}

std::filesystem::path Paths::programFolder() {
    std::error_code error;
    // The error_code overload makes an unreadable link yield an empty path instead of an
    // exception.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace beatfall
