/*
 * Reads and overwrites rows of the preferences table through its own SQLite connection, handling
 * key hashes and sealed values as plain bytes. A key hash returned by the listing can be passed
 * back to pick the row to replace.
 */
#include "support/RawPreferenceRows.h"

#include <stdexcept>
#include <string>

namespace beatfall::testing {
namespace {

RawPreferenceRows::Blob column(sqlite3_stmt* statement, int index) {
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement, index));
    // A zero-length blob comes back as a null pointer with a size of 0, which makes an empty range
    // and so an empty Blob.
    return RawPreferenceRows::Blob(data, data + sqlite3_column_bytes(statement, index));
}

}  // namespace

RawPreferenceRows::RawPreferenceRows(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &database_) != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
}

RawPreferenceRows::~RawPreferenceRows() { sqlite3_close(database_); }

std::vector<std::pair<RawPreferenceRows::Blob, RawPreferenceRows::Blob>> RawPreferenceRows::all() const {
    std::vector<std::pair<Blob, Blob>> rows;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database_, "SELECT key_hash, sealed FROM preferences", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) rows.emplace_back(column(statement, 0), column(statement, 1));
    sqlite3_finalize(statement);
    return rows;
}

void RawPreferenceRows::replaceSealed(const Blob& keyHash, const Blob& sealed) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database_, "UPDATE preferences SET sealed = ?2 WHERE key_hash = ?1", -1, &statement, nullptr);
    sqlite3_bind_blob(statement, 1, keyHash.data(), static_cast<int>(keyHash.size()), SQLITE_TRANSIENT);
    // An empty vector may hand out a null pointer, which SQLite would bind as NULL; a non-null
    // pointer with size 0 binds a zero-length blob instead.
    sqlite3_bind_blob(statement, 2, sealed.empty() ? "" : static_cast<const void*>(sealed.data()),
                      static_cast<int>(sealed.size()), SQLITE_TRANSIENT);
    const int result = sqlite3_step(statement);
    sqlite3_finalize(statement);
    // An UPDATE that matches no row still ends in SQLITE_DONE, so the change count is what tells
    // an unknown key hash from a real replacement.
    if (result != SQLITE_DONE || sqlite3_changes(database_) != 1) throw std::runtime_error("update failed");
}

}  // namespace beatfall::testing
