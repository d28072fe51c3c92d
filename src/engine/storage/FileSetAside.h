#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace beatfall {

// Moves a file we can no longer use out of the way without destroying it, so that nothing of the player's is lost
// and the file can still be examined later.
class FileSetAside {
public:
    // Renames `file` to "<file>.<label>-<milliseconds since 1970>" (with a counter when that name is taken) and each
    // existing companion "<file><suffix>" to "<new name><suffix>". Returns the new name; throws
    // PreferenceStoreError when a rename fails.
    static std::filesystem::path rename(const std::filesystem::path& file, std::string_view label,
                                        std::initializer_list<std::string_view> companionSuffixes = {});

private:
    static std::filesystem::path freeName(const std::filesystem::path& file, std::string_view label);
    static void renameOrThrow(const std::filesystem::path& from, const std::filesystem::path& to);
};

}  // namespace beatfall
