#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/SqliteConnection.h"
#include "engine/storage/SqliteStatement.h"

namespace beatfall {

// The SQLite file behind the preference store: a table of (key hash, sealed value) rows and a one-row table with a
// sealed check that tells whether the device key matches; WAL journal, every write committed to disk before it
// returns. It knows nothing of names, keys or plain values.
//
// Opening creates a missing database. A file that is not a database, fails its integrity check or holds a table
// layout we do not know is set aside ("<file>.corrupt-<millis>") with a Log::error and replaced by an empty
// database. A file that cannot be opened for another reason (no space, no permission, locked too long) throws
// PreferenceStoreError: it is not the file's fault, so it is left alone.
class PreferenceDatabase {
public:
    explicit PreferenceDatabase(std::filesystem::path file);

    struct Read {
        enum class Status { Found, Missing, Failed };
        Status status = Status::Missing;
        std::vector<unsigned char> sealed;
        std::string error;
    };
    Read read(std::span<const unsigned char> keyHash);
    // Both return SQLITE_DONE when the change is on disk, else the error code; see errorMessage().
    int write(std::span<const unsigned char> keyHash, std::span<const unsigned char> sealed);
    int erase(std::span<const unsigned char> keyHash);
    std::string errorMessage() const { return connection_.errorMessage(); }

    Read readKeyCheck();
    int writeKeyCheck(std::span<const unsigned char> sealed);
    // Writes the check only into a database that has neither a check nor values yet.
    int claimKeyCheck(std::span<const unsigned char> sealed);
    bool hasPreferences();
    // Closes the database, sets it aside as "<file>.<label>-<millis>" and opens a new empty one in its place.
    // Returns the name it was set aside as.
    std::filesystem::path startAfresh(std::string_view label);

    const std::filesystem::path& file() const { return file_; }

private:
    enum class Verdict { Ready, Corrupt, Unavailable };
    struct OpenResult {
        Verdict verdict = Verdict::Ready;
        std::string reason;
    };

    // Opens, setting a corrupt file aside once; throws PreferenceStoreError when no database can be opened.
    void openOrStartAfresh();
    OpenResult open();
    OpenResult checkHeader() const;
    OpenResult checkIntegrity();
    OpenResult checkSchema(bool& fresh);
    OpenResult configure();
    OpenResult createSchema();
    OpenResult failure(int result) const;
    void prepareStatements();
    Read readOne(SqliteStatement& statement);

    std::filesystem::path file_;
    SqliteConnection connection_;
    SqliteStatement select_;
    SqliteStatement upsert_;
    SqliteStatement delete_;
};

}  // namespace beatfall
