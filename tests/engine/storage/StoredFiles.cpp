/*
 * Reads, overwrites and lists the files of a folder as raw bytes; reading and writing report a
 * file they cannot open by throwing std::runtime_error.
 */
#include "StoredFiles.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace beatfall::testing {

std::string StoredFiles::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    // For an empty file this sets the fail bit of `bytes`, yet str() still returns an empty
    // string.
    bytes << in.rdbuf();
    return bytes.str();
}

void StoredFiles::write(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::vector<std::filesystem::path> StoredFiles::startingWith(const std::filesystem::path& folder,
                                                             std::string_view prefix) {
    std::vector<std::filesystem::path> found;
    // Looks at this folder only, not below it, and the order of the results is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    return found;
}

std::string StoredFiles::everything(const std::filesystem::path& folder) {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Folders have no bytes to read, and opening a FIFO could block.
        if (entry.is_regular_file()) all += read(entry.path());
    }
    return all;
}

}  // namespace beatfall::testing
