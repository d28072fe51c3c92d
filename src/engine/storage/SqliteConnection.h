#pragma once

#include <filesystem>
#include <string>

#include "engine/storage/SqliteStatement.h"

struct sqlite3;

namespace beatfall {

// An open SQLite database that closes itself. Like SqliteStatement it reports SQLite's result codes and leaves
// the policy (retry, set aside, throw) to its owner.
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens (creating when missing) the database file for reading and writing; returns SQLite's result code.
    int open(const std::filesystem::path& file);
    // An empty database in memory, for reading and writing.
    int openInMemory();
    // A database in memory holding a copy of `bytes`, the image of a database file; writes change only the copy.
    int openImage(const std::string& bytes);
    void close();
    // The image of the open database, as its file would hold it.
    std::string image() const;

    // Runs statements that return no rows we need.
    int exec(const std::string& sql);
    SqliteStatement prepare(const std::string& sql) const;
    // The first column of the first row of `sql` as text; `result` gets SQLITE_ROW, SQLITE_DONE (no row) or the
    // error code.
    std::string queryText(const std::string& sql, int& result) const;
    // SQLite's message for the last failure, including a failed open.
    std::string errorMessage() const;

    sqlite3* handle() const { return database_; }

private:
    sqlite3* database_ = nullptr;
    std::string openError_;
};

}  // namespace beatfall
