#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace beatfall::testing {

// Makes a zip archive at test time (an osu! ".osz"), hostile ones included: any entry name, and entries marked as
// symbolic links the way a Unix zip marks them.
struct ZipEntry {
    std::string name;
    std::string bytes;
    bool symlink = false;
};

void writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);

}  // namespace beatfall::testing
