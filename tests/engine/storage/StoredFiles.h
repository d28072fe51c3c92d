#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace beatfall::testing {

// Raw access to what the preference store leaves on disk, for tests that inspect or damage it.
class StoredFiles {
public:
    static std::string read(const std::filesystem::path& file);
    static void write(const std::filesystem::path& file, std::string_view bytes);
    // Every file in `folder` whose name starts with `prefix`.
    static std::vector<std::filesystem::path> startingWith(const std::filesystem::path& folder,
                                                           std::string_view prefix);
    // All bytes of all files in `folder`, concatenated.
    static std::string everything(const std::filesystem::path& folder);
};

}  // namespace beatfall::testing
