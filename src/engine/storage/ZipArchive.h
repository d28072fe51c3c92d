#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace beatfall {

class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How much an archive from outside may hold.
struct ZipLimits {
    std::size_t entries = 2000;
    std::uint64_t totalBytes = 1024ULL * 1024 * 1024;
};

// A zip archive from outside (an osu! ".osz"), read with care: every name must stay inside the archive (no
// absolute path, no "..", no drive or backslash), links are refused, and the entries' count and sizes are capped,
// their bytes counted as they are read, not taken from what the archive claims.
class ZipArchive {
public:
    // Throws ArchiveError: not a zip, a name out of the archive, a link, too many entries, too large in all.
    explicit ZipArchive(const std::filesystem::path& file, ZipLimits limits = {});
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The files in it (folders left out), in archive order.
    const std::vector<std::string>& names() const { return names_; }
    // The name of a file, matched without regard to case (the archives come from Windows, where names are so).
    std::optional<std::string> find(std::string_view name) const;
    // Throws ArchiveError when the entry is missing, unreadable or more than `maxBytes` long.
    std::string read(std::string_view name, std::uint64_t maxBytes) const;
    // Writes an entry to `destination` (a new file); the same errors, and a failed write.
    void extract(std::string_view name, const std::filesystem::path& destination, std::uint64_t maxBytes) const;

    // Why a name would leave the archive; empty when it stays inside.
    static std::string problemOfName(std::string_view name);

private:
    template <class Sink>
    void readInto(std::string_view name, std::uint64_t maxBytes, Sink&& sink) const;

    std::filesystem::path file_;
    zip* archive_ = nullptr;
    std::vector<std::string> names_;
};

}  // namespace beatfall
