#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace beatfall {

// A prepared SQLite statement that finalizes itself. Binding, stepping and reading columns return SQLite's result
// codes instead of throwing, so the caller decides which failures matter.
class SqliteStatement {
public:
    SqliteStatement() = default;
    // Prepares `sql` on `database`; check `valid()` (and the connection's error message) afterwards.
    SqliteStatement(sqlite3* database, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool valid() const { return statement_ != nullptr; }
    int prepareResult() const { return prepareResult_; }

    // Indexes start at 1, as in SQL.
    int bindBlob(int index, std::span<const unsigned char> bytes);
    int bindInt64(int index, std::int64_t value);
    int bindText(int index, const std::string& text);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    std::vector<unsigned char> columnBlob(int column) const;
    std::string columnText(int column) const;
    // Ends the current use: a statement left mid-read would hold a read transaction open.
    void reset();

private:
    sqlite3_stmt* statement_ = nullptr;
    int prepareResult_ = 0;
};

// Resets a statement when the scope that uses it ends, however it ends.
class SqliteStatementUse {
public:
    explicit SqliteStatementUse(SqliteStatement& statement) : statement_(statement) {}
    ~SqliteStatementUse() { statement_.reset(); }
    SqliteStatementUse(const SqliteStatementUse&) = delete;
    SqliteStatementUse& operator=(const SqliteStatementUse&) = delete;

private:
    SqliteStatement& statement_;
};

}  // namespace beatfall
