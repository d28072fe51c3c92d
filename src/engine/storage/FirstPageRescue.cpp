#include "engine/storage/FirstPageRescue.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

namespace beatfall {
namespace {

// Offsets in the SQLite header (the first 100 bytes of the file).
constexpr std::size_t kPageSizeAt = 16;
constexpr std::size_t kPageCountAt = 28;
constexpr std::size_t kDefaultPageSize = 4096;

std::optional<std::string> regularFileBytes(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat status {};
    std::optional<std::string> bytes;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        static_cast<std::size_t>(status.st_size) <= FirstPageRescue::kMostBytes) {
        std::string read(static_cast<std::size_t>(status.st_size), '\0');
        std::size_t got = 0;
        while (got < read.size()) {
            const ssize_t step = ::pread(descriptor, read.data() + got, read.size() - got, static_cast<off_t>(got));
            if (step < 0 && errno == EINTR) continue;
            if (step <= 0) break;
            got += static_cast<std::size_t>(step);
        }
        if (got == read.size()) bytes = std::move(read);
    }
    ::close(descriptor);
    return bytes;
}

// The page size the header gives, when it is one SQLite can have; else the size SQLite makes by default.
std::size_t pageSizeOf(const std::string& bytes) {
    if (bytes.size() < kPageSizeAt + 2) return kDefaultPageSize;
    const auto high = static_cast<unsigned char>(bytes[kPageSizeAt]);
    const auto low = static_cast<unsigned char>(bytes[kPageSizeAt + 1]);
    const std::size_t size = high == 0 && low == 1 ? 65536 : (std::size_t{high} << 8) | low;
    const bool powerOfTwo = size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
    return powerOfTwo ? size : kDefaultPageSize;
}

// The first page of a database that `createSchema` makes with pages of `pageSize` bytes.
std::optional<std::string> freshFirstPage(const std::string& createSchema, std::size_t pageSize) {
    SqliteConnection fresh;
    if (fresh.openInMemory() != SQLITE_OK) return std::nullopt;
    if (fresh.exec("PRAGMA page_size = " + std::to_string(pageSize)) != SQLITE_OK) return std::nullopt;
    if (fresh.exec(createSchema) != SQLITE_OK) return std::nullopt;
    const std::string image = fresh.image();
    if (image.size() < pageSize) return std::nullopt;
    return image.substr(0, pageSize);
}

void writeBigEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int shift = 24, index = 0; shift >= 0; shift -= 8, ++index) {
        bytes[at + static_cast<std::size_t>(index)] = static_cast<char>((value >> shift) & 0xff);
    }
}

}  // namespace

SqliteConnection FirstPageRescue::open(const std::filesystem::path& file, const std::string& createSchema) {
    SqliteConnection rescued;
    std::optional<std::string> bytes = regularFileBytes(file);
    if (!bytes) return rescued;
    const std::size_t pageSize = pageSizeOf(*bytes);
    const std::optional<std::string> firstPage = freshFirstPage(createSchema, pageSize);
    if (!firstPage || bytes->size() < pageSize) return rescued;
    bytes->replace(0, pageSize, *firstPage);
    // The fresh header counts its own few pages; this file has as many as its length holds.
    writeBigEndian32(*bytes, kPageCountAt, static_cast<std::uint32_t>(bytes->size() / pageSize));
    if (rescued.openImage(*bytes) != SQLITE_OK) rescued.close();
    return rescued;
}

bool FirstPageRescue::rootTableAt(SqliteConnection& copy, const std::string& table, std::int64_t page) {
    // The table of tables is written as any table, then read again: the copy's own, never the file's.
    SqliteStatement update = copy.prepare("UPDATE sqlite_schema SET rootpage = ?1 WHERE name = ?2");
    if (copy.exec("PRAGMA writable_schema = ON") != SQLITE_OK || !update.valid()) return false;
    update.bindInt64(1, page);
    update.bindText(2, table);
    const bool moved = update.step() == SQLITE_DONE;
    return copy.exec("PRAGMA writable_schema = RESET") == SQLITE_OK && moved;
}

std::int64_t FirstPageRescue::pageCount(const SqliteConnection& copy) {
    int result = 0;
    const std::string count = copy.queryText("PRAGMA page_count", result);
    return result == SQLITE_ROW ? std::stoll(count) : 0;
}

}  // namespace beatfall
