#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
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
// PreferenceStoreError: it is not the file's fault, so it is left alone. Whenever a database is set aside, the rows
// it still gives up that the owner's filter accepts (those that open with the device key) are carried over.
// Another process opening the same new file at the same moment is waited for, up to the busy time-out.
class PreferenceDatabase {
public:
    // Whether a row of a database being set aside is worth carrying over into its replacement.
    using RowFilter =
        std::function<bool(std::span<const unsigned char> keyHash, std::span<const unsigned char> sealed)>;

    PreferenceDatabase(std::filesystem::path file, RowFilter keep);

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
    // An explicit transaction over the writes that follow: one commit, one flush of the disk.
    int begin();
    int commit();
    void rollback();
    // Why the last statement failed: SQLite's message, or a full disk (which SQLite often calls a "disk I/O
    // error") in plain words.
    std::string errorMessage() const;
    // Whether the last failure was the disk running out of space.
    bool failedForSpace() const;

    Read readKeyCheck();
    int writeKeyCheck(std::span<const unsigned char> sealed);
    // Writes the check only into a database that has neither a check nor values yet.
    int claimKeyCheck(std::span<const unsigned char> sealed);
    bool hasPreferences();
    struct Row {
        std::vector<unsigned char> keyHash;
        std::vector<unsigned char> sealed;
    };
    // Every row that can still be read, even past a damaged page; past a damaged first page (header, table of
    // tables) too, through FirstPageRescue, when the file itself gives none.
    std::vector<Row> readableRows() const;

    struct Fresh {
        std::filesystem::path aside;  // the name the old database was set aside as
        std::size_t readable = 0;     // rows that could be read from it
        std::size_t kept = 0;         // of those, the ones the filter accepted and carried over
    };
    // Closes the database, sets it aside as "<file>.<label>-<millis>" and opens a new one in its place holding the
    // rows the filter accepts.
    Fresh startAfresh(std::string_view label);

    const std::filesystem::path& file() const { return file_; }

private:
    enum class Verdict { Ready, Corrupt, Busy, Unavailable };
    struct OpenResult {
        Verdict verdict = Verdict::Ready;
        std::string reason;
    };

    // Opens, setting a corrupt file aside once; throws PreferenceStoreError when no database can be opened.
    void openOrStartAfresh();
    OpenResult openWaitingOutOthers();
    OpenResult open();
    OpenResult checkHeader() const;
    OpenResult checkIntegrity();
    OpenResult checkSchema(bool& fresh);
    OpenResult configure();
    OpenResult createSchema();
    OpenResult failure(int result) const;
    void prepareStatements();
    Read readOne(SqliteStatement& statement);
    // Of `rows`, those the filter accepts; `readable` gets how many there were.
    std::vector<Row> rowsToKeep(std::size_t& readable, std::vector<Row> rows) const;
    static std::vector<Row> rowsIn(const SqliteConnection& connection);
    // A file being set aside: the rows its tree gives, then those of every page still whole that the tree no
    // longer reaches (a damaged inner page hides the pages below it).
    std::vector<Row> rowsOfDamagedFile() const;
    std::vector<Row> rowsPageByPage() const;
    // Appends the rows of `more` whose key is not in `rows` yet.
    static void addNewRows(std::vector<Row>& rows, std::vector<Row> more);
    // Writes rows carried over from a database set aside; a failure is logged (they stay in the old file).
    void restore(const std::vector<Row>& rows);

    std::filesystem::path file_;
    RowFilter keep_;
    SqliteConnection connection_;
    SqliteStatement select_;
    SqliteStatement upsert_;
    SqliteStatement delete_;
};

}  // namespace beatfall
