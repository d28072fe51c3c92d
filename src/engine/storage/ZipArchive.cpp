/*
 * Opens a zip archive for reading and examines its entries up front: the constructor either
 * accepts the whole archive or throws ArchiveError. Accepted file names land in names_, which find
 * searches without regard to case and readInto by exact spelling, so a loosely spelled name goes
 * through find first. read and extract share readInto, which unpacks block by block into memory or
 * a file and holds each call to its own byte limit.
 */
#include "engine/storage/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <fstream>

namespace beatfall {
namespace {

constexpr std::uint8_t kUnixSystem = 3;  // ZIP_OPSYS_UNIX
// Octal Unix mode bits: 0120777 masks to 0120000, a symbolic link, while 0100644 masks to 0100000,
// a regular file.
constexpr std::uint32_t kFileTypeMask = 0170000;
constexpr std::uint32_t kLinkType = 0120000;

// Folds only A to Z, whatever the locale; the bytes of other UTF-8 letters pass unchanged.
std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return result;
}

bool isLink(zip* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    // Unix archivers keep the file mode in the upper 16 bits of the attributes; for other systems
    // those bits have no such meaning.
    return system == kUnixSystem && ((attributes >> 16) & kFileTypeMask) == kLinkType;
}

// Lets a unique_ptr close the entry, also when readInto throws halfway.
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

// Returns why a name is refused, or an empty string when it is acceptable.
std::string ZipArchive::problemOfName(std::string_view name) {
    if (name.empty()) return "an entry has no name";
    if (name.find('\\') != std::string_view::npos || name.find(':') != std::string_view::npos) {
        return "the entry \"" + std::string(name) + "\" names a Windows path";
    }
    if (name.front() == '/') return "the entry \"" + std::string(name) + "\" is an absolute path";
    std::size_t from = 0;
    // Only a whole component of ".." is refused: "a/.." fails on its second part, while "a..b/c"
    // passes. `<=` is fine because substr accepts a start equal to the size, and a last part
    // without a slash ends at that size.
    while (from <= name.size()) {
        const std::size_t slash = std::min(name.find('/', from), name.size());
        if (name.substr(from, slash - from) == "..") {
            return "the entry \"" + std::string(name) + "\" leads out of the archive";
        }
        from = slash + 1;
    }
    return {};
}

ZipArchive::ZipArchive(const std::filesystem::path& file, ZipLimits limits) : file_(file) {
    int error = 0;
    archive_ = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive_ == nullptr) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        // Copied before zip_error_fini, which may free the text.
        const std::string text = zip_error_strerror(&reason);
        zip_error_fini(&reason);
        throw ArchiveError("cannot open " + file.filename().string() + " as a zip archive: " + text);
    }
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    // Closes the archive before the throw, because the destructor does not run for a constructor
    // that throws.
    const auto fail = [&](const std::string& why) {
        zip_discard(archive_);
        archive_ = nullptr;
        return ArchiveError(file.filename().string() + " is refused: " + why);
    };
    // The negative case is tested first, as the cast would turn it into a huge count.
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.entries) {
        throw fail("it holds more than " + std::to_string(limits.entries) + " entries");
    }
    std::uint64_t total = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || stat.name == nullptr) {
            throw fail("entry " + std::to_string(index) + " cannot be read");
        }
        const std::string name = stat.name;
        if (const std::string problem = problemOfName(name); !problem.empty()) throw fail(problem);
        if (isLink(archive_, static_cast<zip_uint64_t>(index))) throw fail("the entry \"" + name + "\" is a link");
        // Adds up the sizes the archive declares; the bytes really unpacked are counted in
        // readInto. With a limit of 300 MiB, entries of 200 and 150 MiB are refused at the second.
        total += stat.size;
        if (total > limits.totalBytes) {
            throw fail("its files come to more than " + std::to_string(limits.totalBytes / (1024 * 1024)) + " MiB");
        }
        // Folder entries end in a slash. They pass the same checks and count towards the entry
        // limit, but are not listed, so they cannot be read.
        if (!name.ends_with('/')) names_.push_back(name);
    }
}

ZipArchive::~ZipArchive() {
    if (archive_ != nullptr) zip_discard(archive_);
}

// Returns the archive's own spelling, which read and extract need. If names differ only in case,
// the first in archive order wins.
std::optional<std::string> ZipArchive::find(std::string_view name) const {
    const std::string wanted = lower(name);
    for (const std::string& candidate : names_) {
        if (lower(candidate) == wanted) return candidate;
    }
    return std::nullopt;
}

template <class Sink>
void ZipArchive::readInto(std::string_view name, std::uint64_t maxBytes, Sink&& sink) const {
    const std::string entry(name);
    const auto fail = [&](const std::string& why) {
        return ArchiveError("cannot read \"" + entry + "\" of " + file_.filename().string() + ": " + why);
    };
    if (std::find(names_.begin(), names_.end(), entry) == names_.end()) throw fail("no such file in the archive");
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen(archive_, entry.c_str(), 0));
    if (!file) throw fail(zip_strerror(archive_));
    std::array<char, 64 * 1024> block{};
    std::uint64_t read = 0;
    while (true) {
        const zip_int64_t got = zip_fread(file.get(), block.data(), block.size());
        if (got < 0) throw fail(zip_file_strerror(file.get()));
        if (got == 0) return;
        // Exactly maxBytes is still allowed. The test comes before the block is passed on, so the
        // sink never receives more than that; for an empty entry it is not called.
        read += static_cast<std::uint64_t>(got);
        // Counted as read: an archive may claim a small size for a large entry.
        if (read > maxBytes) throw fail("it is larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB");
        sink(block.data(), static_cast<std::size_t>(got));
    }
}

std::string ZipArchive::read(std::string_view name, std::uint64_t maxBytes) const {
    std::string bytes;
    readInto(name, maxBytes, [&](const char* data, std::size_t size) { bytes.append(data, size); });
    return bytes;
}

void ZipArchive::extract(std::string_view name, const std::filesystem::path& destination,
                         std::uint64_t maxBytes) const {
    std::ofstream out(destination, std::ios::binary | std::ios::trunc);
    if (!out) throw ArchiveError("cannot write " + destination.string());
    readInto(name, maxBytes,
             [&](const char* data, std::size_t size) { out.write(data, static_cast<std::streamsize>(size)); });
    // Closing flushes what is still buffered, so a full disk may show only here. An earlier failed
    // write stays recorded in the stream, so this one test covers both.
    out.close();
    if (!out) throw ArchiveError("cannot write " + destination.string() + " (is the disk full?)");
}

}  // namespace beatfall
