/*
 * Opens preference stores on folders whose database or key file was planted, locked or damaged
 * beforehand, then checks which values still read and what was left beside the database. Where
 * valid files are needed, a first store writes them and closes, raw SQL or direct byte edits alter
 * them, and a further store opens on the result. The log line and the suffix of a renamed file,
 * corrupt or orphaned, tell which path that store took. The damage has to be done while no store
 * is open, or a live connection could write over it.
 */
#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "StoredFiles.h"
#include "engine/storage/DeviceKey.h"
#include "engine/storage/PreferenceStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::StoredFiles;
using testing::TempDir;

fs::path databaseIn(const TempDir& folder) { return folder / PreferenceStore::kDatabaseFileName; }

// One parameter of the test below: `plant` is handed the path where the store will look for its
// database and puts something else there before any store has run in that folder.
struct PlantedDatabase {
    const char* name;
    std::function<void(const fs::path& database)> plant;
    // gtest finds this by argument-dependent lookup and prints the short name; without it a
    // failure would show the struct's raw bytes.
    friend void PrintTo(const PlantedDatabase& value, std::ostream* out) { *out << value.name; }
};

class NotARegularDatabase : public ::testing::TestWithParam<PlantedDatabase> {};

// Before, a FIFO under the name blocked the start of the game for ever.
TEST_P(NotARegularDatabase, IsSetAsideUntouchedAndTheStoreStarts) {
    TempDir folder;
    // The link case points here. The content is compared again at the end, so a store that wrote
    // through the link would be noticed.
    StoredFiles::write(folder / "elsewhere.db", "the file a link points at");
    GetParam().plant(databaseIn(folder));
    // symlink_status does not follow links, so the link case records the type of the link itself
    // and not that of its target.
    const auto plantedType = fs::symlink_status(databaseIn(folder)).type();

    LogCapture log;
    {
        PreferenceStore store(folder.path());
        EXPECT_TRUE(log.contains("not a regular file"));
        store.setInt("coins", 7);
    }
    const auto aside = StoredFiles::startingWith(folder.path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::symlink_status(aside[0]).type(), plantedType) << "what was planted is only renamed";
    EXPECT_EQ(StoredFiles::read(folder / "elsewhere.db"), "the file a link points at");
    // A further store on the same folder reads the 7 back, so the replacement database under the
    // usual name is a working one.
    EXPECT_EQ(PreferenceStore(folder.path()).getInt("coins", 0), 7);
}

// The link target is relative, which the system resolves against the folder holding the link, so
// it reaches the elsewhere.db written by the test. The last lambda turns each name into the test's
// suffix, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, NotARegularDatabase,
    ::testing::Values(
        PlantedDatabase{"Fifo", [](const fs::path& database) { ASSERT_EQ(::mkfifo(database.c_str(), 0600), 0); }},
        PlantedDatabase{"Folder", [](const fs::path& database) { fs::create_directory(database); }},
        PlantedDatabase{"Link", [](const fs::path& database) { fs::create_symlink("elsewhere.db", database); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs `check` in a child process without the power to read files it has no permission for (as root, after
// handing the folder to an ordinary user); returns the child's exit status.
int asUnprivilegedUser(const fs::path& folder, const std::function<int()>& check) {
    // The child gets a copy of the parent's state, including its TempDir. It leaves through _exit,
    // which runs no destructors or exit handlers, so it neither deletes the folder nor reports
    // test results a second time.
    const pid_t child = ::fork();
    if (child == 0) {
        // Root ignores permission bits and would open a file of mode 000, which is why the
        // identity has to change first.
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            // The files are handed over before setuid, because an ordinary user may not give files
            // away. lchown changes a link itself and leaves its target alone.
            for (const auto& entry : fs::recursive_directory_iterator(folder)) {
                if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) ::_exit(90);
            }
            // setgid has to come before setuid: once the user id is no longer root, the process
            // may not change its group. The codes 90 and 91 stay clear of the 0, 1 and 2 that the
            // check below returns.
            if (::chown(folder.c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                ::_exit(91);
            }
        }
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // WEXITSTATUS means something only after a normal exit; a child ended by a signal, such as an
    // abort, is reported as 100.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(PreferenceStore, ADeviceKeyThatCannotBeOpenedRefusesToStartAndChangesNothing) {
    TempDir folder;
    { PreferenceStore(folder.path()).setInt("level", 12); }
    const fs::path keyFile = folder / DeviceKey::kFileName;
    const std::string key = StoredFiles::read(keyFile);
    // Both snapshots are taken after the temporary store above has closed, so they show the files
    // at rest and can be compared byte for byte later.
    const std::string database = StoredFiles::read(databaseIn(folder));
    fs::permissions(keyFile, fs::perms::none);

    const int outcome = asUnprivilegedUser(folder.path(), [&folder] {
        try {
            PreferenceStore store(folder.path());
            return 1;  // it started on a key it could not read
        } catch (const PreferenceStoreError& error) {
            const std::string message = error.what();
            // Both parts are required: the name of the file and the system's reason for refusing
            // it.
            const bool clear = message.find("device.key") != std::string::npos &&
                               message.find("Permission denied") != std::string::npos;
            return clear ? 0 : 2;
        }
    });
    EXPECT_EQ(outcome, 0) << "1: the store started; 2: the message does not name the file and the cause";

    // The parent needs its read permission back when it is not root itself. If it is root, the
    // files now belong to the other user and it can read them regardless.
    fs::permissions(keyFile, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(StoredFiles::read(keyFile), key);
    EXPECT_EQ(StoredFiles::read(databaseIn(folder)), database);
    EXPECT_TRUE(StoredFiles::startingWith(folder.path(), "device.key.").empty());
    // The trailing dot matches names such as prefs.db.corrupt-1 but not prefs.db itself or
    // prefs.db-wal.
    EXPECT_TRUE(StoredFiles::startingWith(folder.path(), "prefs.db.").empty());
    EXPECT_EQ(PreferenceStore(folder.path()).getInt("level", -1), 12);
}

// Raw SQL on the database file, as someone with access to the device (or a bad sector) could change it.
void runSql(const fs::path& database, const std::string& sql) {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &connection), SQLITE_OK);
    // EXPECT rather than ASSERT, so that the connection is closed even when the statement fails.
    // Several statements separated by semicolons run in one call.
    EXPECT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(connection);
}

// Stores i under "song" + i, so song3 holds 3 and a reader with fallback -1 can tell a lost value
// from a right one. The store closes on return, leaving the files free to be altered.
void fillStore(const fs::path& folder, int count) {
    PreferenceStore store(folder);
    for (int i = 0; i < count; ++i) store.setInt("song" + std::to_string(i), i);
}

TEST(PreferenceStore, ADamagedKeyCheckWithValuesThatOpenKeepsThemAll) {
    TempDir folder;
    fillStore(folder.path(), 20);
    // Leaving write-ahead mode moves the log's content into the main file and removes the log, so
    // the change below lands in the database file itself.
    runSql(databaseIn(folder), "PRAGMA journal_mode = DELETE");
    // One byte of the sealed check changed (to zero, or to one where it was zero), the rest as it was.
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(databaseIn(folder).c_str(), &connection), SQLITE_OK);
    // substr counts from 1: bytes 1 to 30 stay, byte 31 is swapped, and the rest follows from byte
    // 32, so the length does not change.
    ASSERT_EQ(sqlite3_exec(connection,
                           "UPDATE device_key_check SET sealed = "
                           "substr(sealed, 1, 30) || "
                           "CASE WHEN substr(sealed, 31, 1) = x'00' THEN x'01' ELSE x'00' END || substr(sealed, 32)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(connection);

    LogCapture log;
    PreferenceStore store(folder.path());
    EXPECT_TRUE(log.contains("every value opens"));
    EXPECT_FALSE(log.contains("device key does not match")) << "the key file is not to blame";
    for (int i = 0; i < 20; ++i) EXPECT_EQ(store.getInt("song" + std::to_string(i), -1), i);
    EXPECT_TRUE(StoredFiles::startingWith(folder.path(), "prefs.db.orphaned-").empty());
    // A fresh capture, so that the warnings of the first opening do not count against the second.
    LogCapture quiet;
    PreferenceStore reopened(folder.path());
    EXPECT_FALSE(quiet.containsAtLeast(LogLevel::Warning)) << "the check was written again";
}

TEST(PreferenceStore, ValuesOfAnotherKeyAreSetAsideAndThoseThatOpenAreKept) {
    TempDir ours;
    TempDir theirs;
    fillStore(ours.path(), 5);
    { PreferenceStore(theirs.path()).setInt("foreign", 1); }
    // Their rows copied into our file, and our check damaged: half the values belong to another device key.
    runSql(databaseIn(ours), "ATTACH '" + databaseIn(theirs).string() +
                                 "' AS other; INSERT INTO preferences SELECT * FROM other.preferences;"
                                 "UPDATE device_key_check SET sealed = zeroblob(length(sealed));");
    // Taken after the rows were mixed and the check zeroed, because this is the state the file set
    // aside must preserve.
    const std::string before = StoredFiles::read(databaseIn(ours));

    LogCapture log;
    PreferenceStore store(ours.path());
    // Five rows of our own and one copied in make six, of which only the copied one fails to open.
    EXPECT_TRUE(log.contains("1 of the 6 values"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(store.getInt("song" + std::to_string(i), -1), i);
    const auto aside = StoredFiles::startingWith(ours.path(), "prefs.db.orphaned-");
    ASSERT_EQ(aside.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps two whole binary files out of the failure output.
    EXPECT_TRUE(StoredFiles::read(aside[0]) == before) << "the foreign value is kept in the file set aside";
}

// Damage the key check table's page itself: the database fails its integrity check and must be set aside, but the
// values on the other pages are the player's and still open.
TEST(PreferenceStore, ADatabaseSetAsideAsDamagedKeepsTheValuesThatStillOpen) {
    TempDir folder;
    fillStore(folder.path(), 200);
    // The bytes are patched directly in the file further down; a newer copy of the page in a
    // write-ahead log would hide that patch.
    runSql(databaseIn(folder), "PRAGMA journal_mode = DELETE");
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(databaseIn(folder).c_str(), &connection), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    // rootpage is the number of the page where the table's tree begins, which is the page to
    // damage.
    sqlite3_prepare_v2(connection, "SELECT rootpage FROM sqlite_schema WHERE name = 'device_key_check'", -1, &query,
                       nullptr);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    const int page = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    sqlite3_close(connection);
    std::string bytes = StoredFiles::read(databaseIn(folder));
    // SQLite numbers pages from 1, so page 3 would start at 2 * 4096 = 8192. The sum holds only
    // for a page size of 4096.
    const std::size_t pageStart = static_cast<std::size_t>(page - 1) * 4096;
    // The whole page must lie inside the file; the + 1 lets it end exactly at the last byte.
    ASSERT_LT(pageStart + 4096, bytes.size() + 1);
    // This is the high byte of a two-byte big-endian count, so the page now claims at least 0x7f00
    // = 32512 cells, far more than 4096 bytes can hold.
    bytes[pageStart + 3] = '\x7f';  // the page's cell count
    StoredFiles::write(databaseIn(folder), bytes);

    LogCapture log;
    PreferenceStore store(folder.path());
    EXPECT_TRUE(log.contains("unreadable"));
    int kept = 0;
    for (int i = 0; i < 200; ++i) kept += store.getInt("song" + std::to_string(i), -1) == i ? 1 : 0;
    EXPECT_EQ(kept, 200);
    // The damaged file is still there under its new name, even though its 200 values were carried
    // over.
    ASSERT_EQ(StoredFiles::startingWith(folder.path(), "prefs.db.corrupt-").size(), 1u);
}

}  // namespace
}  // namespace beatfall
