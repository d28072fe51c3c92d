/*
 * Moves a file, and the files that belong to it, to an unused name in the same folder. rename
 * settles the new name once through freeName, then moves the main file and each companion that
 * exists through renameOrThrow, which turns a file-system error code into a PreferenceStoreError.
 */
#include "engine/storage/FileSetAside.h"

#include <chrono>
#include <string>
#include <system_error>

#include "engine/storage/PreferenceStoreError.h"

namespace beatfall {

std::filesystem::path FileSetAside::rename(const std::filesystem::path& file, std::string_view label,
                                           std::initializer_list<std::string_view> companionSuffixes) {
    const std::filesystem::path aside = freeName(file, label);
    renameOrThrow(file, aside);
    for (std::string_view suffix : companionSuffixes) {
        std::filesystem::path companion = file;
        companion += suffix;
        std::error_code error;
        if (!std::filesystem::exists(companion, error)) continue;
        // Built on the main file's new name so the set stays matched: p.db and p.db-wal become
        // p.db.corrupt-1700 and p.db.corrupt-1700-wal, the pairing by which SQLite finds a log.
        std::filesystem::path companionAside = aside;
        companionAside += suffix;
        renameOrThrow(companion, companionAside);
    }
    return aside;
}

std::filesystem::path FileSetAside::freeName(const std::filesystem::path& file, std::string_view label) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) about "literal" + std::string.
    std::string suffix = ".";
    suffix.append(label).append("-").append(std::to_string(millis));
    std::filesystem::path base = file;
    base += suffix;
    std::filesystem::path candidate = base;
    std::error_code error;
    // The counter is added to base afresh each time, so a third file in the same millisecond ends
    // in "-2", not "-1-2".
    for (int counter = 1; std::filesystem::exists(candidate, error); ++counter) {
        candidate = base;
        candidate += std::string("-").append(std::to_string(counter));
    }
    return candidate;
}

void FileSetAside::renameOrThrow(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) {
        throw PreferenceStoreError("cannot move " + from.string() + " aside to " + to.string() + ": " +
                                   error.message());
    }
}

}  // namespace beatfall
