/*
 * Owns one SQLite handle, opened on a file, on empty memory or on a copy of a database image. Each
 * way of opening first closes what was open, and a failed one leaves no handle but normally keeps
 * its message in openError_. Statements made by prepare use the handle but finalize themselves.
 */
#include "engine/storage/SqliteConnection.h"

#include <sqlite3.h>

#include <cstring>
#include <utility>

namespace beatfall {

SqliteConnection::~SqliteConnection() { close(); }

// The source is left with a null handle, so its destructor closes nothing: sqlite3_close_v2
// accepts null.
SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : database_(std::exchange(other.database_, nullptr)), openError_(std::move(other.openError_)) {}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
    if (this != &other) {
        close();
        database_ = std::exchange(other.database_, nullptr);
        openError_ = std::move(other.openError_);
    }
    return *this;
}

int SqliteConnection::open(const std::filesystem::path& file) {
    close();
    // SQLITE_OPEN_NOFOLLOW makes SQLite refuse a path that is a symbolic link.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    const int result = sqlite3_open_v2(file.c_str(), &database_, flags, nullptr);
    if (result != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the better message and must be
        // closed. The text is copied first because closing frees it.
        openError_ = database_ != nullptr ? sqlite3_errmsg(database_) : sqlite3_errstr(result);
        close();
        return result;
    }
    // From here on, results may carry detail in their upper bits, such as SQLITE_IOERR_WRITE for
    // SQLITE_IOERR; compare `result & 0xff` to test for the general kind.
    sqlite3_extended_result_codes(database_, 1);
    return SQLITE_OK;
}

int SqliteConnection::openInMemory() {
    close();
    const int result = sqlite3_open_v2(":memory:", &database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        openError_ = sqlite3_errstr(result);
        close();
        return result;
    }
    sqlite3_extended_result_codes(database_, 1);
    return SQLITE_OK;
}

int SqliteConnection::openImage(const std::string& bytes) {
    if (const int result = openInMemory(); result != SQLITE_OK) return result;
    // The buffer must come from SQLite's own allocator, since SQLITE_DESERIALIZE_FREEONCLOSE has
    // SQLite free it and RESIZEABLE lets it be reallocated as the database grows.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (copy == nullptr) {
        close();
        return SQLITE_NOMEM;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    // SQLite owns the copy from here, and frees it even when the call fails.
    const int result = sqlite3_deserialize(database_, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                                           static_cast<sqlite3_int64>(bytes.size()),
                                           SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (result != SQLITE_OK) {
        openError_ = sqlite3_errmsg(database_);
        close();
    }
    return result;
}

// Empty when nothing is open or SQLite cannot produce the image. With flags of 0 SQLite hands over
// a fresh buffer, which is freed here once copied.
std::string SqliteConnection::image() const {
    sqlite3_int64 size = 0;
    unsigned char* bytes = database_ == nullptr ? nullptr : sqlite3_serialize(database_, "main", &size, 0);
    if (bytes == nullptr) return {};
    std::string image(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    sqlite3_free(bytes);
    return image;
}

void SqliteConnection::close() {
    // sqlite3_close_v2 defers the close until any statement still alive is finalized, so order never matters.
    sqlite3_close_v2(database_);
    database_ = nullptr;
}

int SqliteConnection::exec(const std::string& sql) {
    return sqlite3_exec(database_, sql.c_str(), nullptr, nullptr, nullptr);
}

SqliteStatement SqliteConnection::prepare(const std::string& sql) const { return SqliteStatement(database_, sql); }

// An empty string can mean no row, NULL, empty text or an error; only `result` tells a row from
// the rest. The text is copied out before the local statement is finalized.
std::string SqliteConnection::queryText(const std::string& sql, int& result) const {
    SqliteStatement statement = prepare(sql);
    if (!statement.valid()) {
        result = statement.prepareResult();
        return {};
    }
    result = statement.step();
    return result == SQLITE_ROW ? statement.columnText(0) : std::string();
}

std::string SqliteConnection::errorMessage() const {
    // After a failed open there is no handle left to ask, hence the saved text.
    if (database_ == nullptr) return openError_.empty() ? "database not open" : openError_;
    return sqlite3_errmsg(database_);
}

}  // namespace beatfall
