/*
 * Wraps one prepared statement through its cycle: prepare, bind, step, read columns, then reset
 * for the next use. Bound values are copied by SQLite and columns are copied out, so neither side
 * depends on the other's memory. A moved-from or failed statement holds null, which
 * sqlite3_finalize accepts.
 */
#include "engine/storage/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace beatfall {

SqliteStatement::SqliteStatement(sqlite3* database, const std::string& sql) {
    // The length includes the closing NUL, which spares SQLite a copy of the text. Only the first
    // statement in `sql` is compiled; with no tail pointer, the rest is ignored.
    prepareResult_ = sqlite3_prepare_v2(database, sql.c_str(), static_cast<int>(sql.size() + 1), &statement_, nullptr);
    if (prepareResult_ != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), prepareResult_(other.prepareResult_) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
        prepareResult_ = other.prepareResult_;
    }
    return *this;
}

int SqliteStatement::bindBlob(int index, std::span<const unsigned char> bytes) {
    // A zero-length blob still has to be a blob, not NULL, so never pass a null pointer.
    static const unsigned char nothing = 0;
    const unsigned char* data = bytes.empty() ? &nothing : bytes.data();
    // SQLITE_TRANSIENT makes SQLite copy the bytes now, so the caller's buffer may go before step
    // runs.
    return sqlite3_bind_blob64(statement_, index, data, bytes.size(), SQLITE_TRANSIENT);
}

int SqliteStatement::bindInt64(int index, std::int64_t value) { return sqlite3_bind_int64(statement_, index, value); }

int SqliteStatement::bindText(int index, const std::string& text) {
    return sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SqliteStatement::step() { return sqlite3_step(statement_); }

// The pointer is fetched before the size, the order SQLite advises, and lasts only until the next
// step or reset, hence the copy. NULL and a zero-length blob both come back empty.
std::vector<unsigned char> SqliteStatement::columnBlob(int column) const {
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    if (data == nullptr || size <= 0) return {};
    return {data, data + size};
}

std::string SqliteStatement::columnText(int column) const {
    // Asking for text may convert the value to UTF-8, so the byte count is taken afterwards to
    // match the converted form.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    if (data == nullptr || size <= 0) return {};
    return {data, static_cast<std::size_t>(size)};
}

// sqlite3_reset alone keeps the old bindings; clearing them turns a parameter the next use forgets
// into NULL instead of a stale value.
void SqliteStatement::reset() {
    if (statement_ == nullptr) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

}  // namespace beatfall
