/*
 * Damages the files a preference store leaves on disk and checks what the next store makes of
 * them. Each test fills a store in a temporary folder, lets it be destroyed, changes the database
 * or the device key file behind its back, then opens a new store on the same folder. An altered
 * value must read as absent, and an unusable key or database must be set aside byte for byte while
 * a fresh one takes its place. Where only the structure around the values is hurt, the values
 * themselves must survive. Log captures around the reopening tell a reported loss from a quiet,
 * normal start.
 */
#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "StoredFiles.h"
#include "engine/storage/DeviceKey.h"
#include "engine/storage/PreferenceStore.h"
#include "support/LogCapture.h"
#include "support/RawPreferenceRows.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::LogCapture;
using testing::RawPreferenceRows;
using testing::StoredFiles;
using testing::TempDir;
using Blob = std::vector<unsigned char>;

std::filesystem::path databaseIn(const TempDir& folder) { return folder / PreferenceStore::kDatabaseFileName; }

// One way to spoil the sealed bytes of a stored value in place. The name also becomes the suffix
// of the test's name, so it may hold only letters, digits and underscores.
struct Tampering {
    const char* name;
    std::function<void(Blob&)> change;
    // gtest finds this through the argument's type and prints the name; without it a failing case
    // would be shown as raw bytes.
    friend void PrintTo(const Tampering& value, std::ostream* out) { *out << value.name; }
};

class AlteredValue : public ::testing::TestWithParam<Tampering> {};

TEST_P(AlteredValue, ReadsAsAbsentAndIsLoggedByName) {
    TempDir folder;
    { PreferenceStore(folder.path()).setString("unlockedSongs", "1,2,3"); }
    {
        // The raw rows have a scope of their own, so they are gone before the next store opens the
        // database.
        RawPreferenceRows rows(databaseIn(folder));
        // The binding holds a copy, which the case may change freely. at(0) throws if nothing was
        // stored, so the test can't pass without having tampered with a value.
        auto [keyHash, sealed] = rows.all().at(0);
        GetParam().change(sealed);
        rows.replaceSealed(keyHash, sealed);
    }
    PreferenceStore store(folder.path());
    // Capturing starts once the store is open, so the error expected below has to come from
    // reading the value, not from opening the file.
    LogCapture log;
    EXPECT_EQ(store.getString("unlockedSongs", "none"), "none");
    EXPECT_EQ(store.getInt("unlockedSongs", -1), -1);
    EXPECT_FALSE(store.hasKey("unlockedSongs"));
    EXPECT_TRUE(log.containsAtLeast(LogLevel::Error));
    EXPECT_TRUE(log.contains("\"unlockedSongs\""));

    store.setString("unlockedSongs", "1");  // a fresh set replaces the damaged value
    EXPECT_EQ(store.getString("unlockedSongs", "none"), "1");
}

// XOR with a mask that isn't zero changes the byte whatever it held, so no case can leave the
// value intact by chance. The last three cases cut the value to one byte less, to 10 bytes and to
// none: reading must cope with any length before it takes the parts from their places.
INSTANTIATE_TEST_SUITE_P(PreferenceStore, AlteredValue,
                         ::testing::Values(Tampering{"NonceByte", [](Blob& b) { b.at(0) ^= 0x01; }},
                                           Tampering{"TypeByte", [](Blob& b) { b.at(24) ^= 0x03; }},
                                           Tampering{"TagByte", [](Blob& b) { b.back() ^= 0x80; }},
                                           Tampering{"Truncated", [](Blob& b) { b.resize(b.size() - 1); }},
                                           Tampering{"ShorterThanANonce", [](Blob& b) { b.resize(10); }},
                                           Tampering{"Emptied", [](Blob& b) { b.clear(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sealed value belongs to its key's name. Both values here are whole and sealed by the same
// store, yet once swapped neither opens; otherwise the 5 coins would read as 9000.
TEST(PreferenceStore, AValueMovedToAnotherKeysRowDoesNotOpen) {
    TempDir folder;
    {
        PreferenceStore store(folder.path());
        store.setInt("coins", 5);
        store.setInt("gems", 9000);
    }
    {
        RawPreferenceRows rows(databaseIn(folder));
        const auto all = rows.all();
        ASSERT_EQ(all.size(), 2u);
        // Both values come from the copy taken before, so the second replacement writes the first
        // row's old value. Which key comes first doesn't matter, since the swap is the same either
        // way.
        rows.replaceSealed(all[0].first, all[1].second);
        rows.replaceSealed(all[1].first, all[0].second);
    }
    PreferenceStore store(folder.path());
    LogCapture log;
    EXPECT_EQ(store.getInt("coins", -1), -1);
    EXPECT_EQ(store.getInt("gems", -1), -1);
    EXPECT_TRUE(log.contains("\"coins\""));
    EXPECT_TRUE(log.contains("\"gems\""));
}

// The key file has the right length, so nothing about it alone looks wrong; only the database
// sealed with the earlier key shows the mismatch. That is why the key stays and the database goes.
TEST(PreferenceStore, ADatabaseSealedWithAnotherDeviceKeyIsSetAside) {
    TempDir folder;
    { PreferenceStore(folder.path()).setInt("hearts", 3); }
    const std::string oldDatabase = StoredFiles::read(databaseIn(folder));
    std::string otherKey(DeviceKey::kSize, '\0');
    randombytes_buf(otherKey.data(), otherKey.size());
    StoredFiles::write(folder / DeviceKey::kFileName, otherKey);

    {
        // The mismatch is reported by the constructor, so the capture has to begin before the
        // store is made.
        LogCapture log;
        PreferenceStore store(folder.path());
        EXPECT_TRUE(log.contains("device key does not match"));
        EXPECT_EQ(store.getInt("hearts", -1), -1);
        store.setInt("hearts", 5);
    }
    EXPECT_EQ(StoredFiles::read(folder / DeviceKey::kFileName), otherKey) << "a well-formed key is kept";
    const auto aside = StoredFiles::startingWith(folder.path(), "prefs.db.orphaned-");
    ASSERT_EQ(aside.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary databases, as
    // EXPECT_EQ would.
    EXPECT_TRUE(StoredFiles::read(aside[0]) == oldDatabase) << "the old values must be kept, not destroyed";

    // Another opening shows that the replacement was sealed with the key now in the file: a second
    // mismatch would lose the 5 and log an error again.
    LogCapture quiet;
    EXPECT_EQ(PreferenceStore(folder.path()).getInt("hearts", -1), 5);
    EXPECT_FALSE(quiet.containsAtLeast(LogLevel::Error)) << "the new database belongs to the key";
}

// A missing file and an empty one are different cases: no contents removes the file, while an
// empty string leaves a file of zero bytes.
struct BrokenKeyFile {
    const char* name;
    std::optional<std::string> contents;  // nothing: the file is gone
    friend void PrintTo(const BrokenKeyFile& value, std::ostream* out) { *out << value.name; }
};

class UnusableDeviceKey : public ::testing::TestWithParam<BrokenKeyFile> {};

// Without the old key the old values can't be opened, so the store must make a new key and a new
// database. Whatever was there before is renamed, not overwritten.
TEST_P(UnusableDeviceKey, SetsTheOldValuesAsideAndStartsAfresh) {
    TempDir folder;
    { PreferenceStore(folder.path()).setInt("level", 12); }
    const std::filesystem::path keyFile = folder / DeviceKey::kFileName;
    const std::string oldDatabase = StoredFiles::read(databaseIn(folder));
    if (GetParam().contents) {
        StoredFiles::write(keyFile, *GetParam().contents);
    } else {
        std::filesystem::remove(keyFile);
    }

    LogCapture log;
    PreferenceStore store(folder.path());
    EXPECT_TRUE(log.containsAtLeast(LogLevel::Error));
    EXPECT_TRUE(log.contains("set aside"));
    EXPECT_EQ(store.getInt("level", -1), -1);
    EXPECT_EQ(std::filesystem::file_size(keyFile), DeviceKey::kSize);

    const auto asideDatabases = StoredFiles::startingWith(folder.path(), "prefs.db.orphaned-");
    ASSERT_EQ(asideDatabases.size(), 1u);
    EXPECT_TRUE(StoredFiles::read(asideDatabases[0]) == oldDatabase) << "the old values must be kept, not destroyed";
    // When the key file was removed there is no old key to set aside, so this holds only for the
    // cases that wrote one.
    if (GetParam().contents) {
        const auto asideKeys = StoredFiles::startingWith(folder.path(), "device.key.invalid-");
        ASSERT_EQ(asideKeys.size(), 1u);
        EXPECT_EQ(StoredFiles::read(asideKeys[0]), *GetParam().contents);
    }

    store.setInt("level", 1);
    // This opens a second store while the first is still alive, and it must read the value through
    // the new key file.
    EXPECT_EQ(PreferenceStore(folder.path()).getInt("level", -1), 1);
}

// One byte short and one byte long are both refused, so the length has to match exactly, not just
// reach a minimum.
INSTANTIATE_TEST_SUITE_P(PreferenceStore, UnusableDeviceKey,
                         ::testing::Values(BrokenKeyFile{"Empty", std::string()},
                                           BrokenKeyFile{"OneByteShort", std::string(DeviceKey::kSize - 1, 'k')},
                                           BrokenKeyFile{"OneByteLong", std::string(DeviceKey::kSize + 1, 'k')},
                                           BrokenKeyFile{"Missing", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenDatabase {
    const char* name;
    std::function<void(const std::filesystem::path& database)> damage;
    friend void PrintTo(const BrokenDatabase& value, std::ostream* out) { *out << value.name; }
};

// Spoils bytes 4096 to 8191 and leaves the first page whole, so the file still has a valid SQLite
// header and the damage shows only further in. The size check keeps the fill from running past the
// end of the string.
void overwriteSecondPage(const std::filesystem::path& database) {
    std::string bytes = StoredFiles::read(database);
    const std::size_t pageSize = 4096;
    if (bytes.size() < 2 * pageSize) throw std::runtime_error("database smaller than expected");
    std::fill(bytes.begin() + pageSize, bytes.begin() + 2 * pageSize, '\x5A');
    StoredFiles::write(database, bytes);
}

// 500 times 24 characters make 12000 bytes: long enough for a header, but not starting with
// SQLite's mark.
void replaceWithText(const std::filesystem::path& database) {
    std::string garbage;
    for (int i = 0; i < 500; ++i) garbage += "this is not a database. ";
    StoredFiles::write(database, garbage);
}

// Too short for a header: SQLite alone would take it for an empty database and write over it.
void replaceWithOneByte(const std::filesystem::path& database) { StoredFiles::write(database, "x"); }

// Makes a sound SQLite file that holds somebody else's table, so SQLite itself has no complaint
// and only the layout gives it away. The old file is removed first, or the table would be added to
// the store's own database.
void replaceWithForeignDatabase(const std::filesystem::path& database) {
    std::filesystem::remove(database);
    sqlite3* other = nullptr;
    sqlite3_open(database.c_str(), &other);
    sqlite3_exec(other, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

class DamagedDatabase : public ::testing::TestWithParam<BrokenDatabase> {};

TEST_P(DamagedDatabase, IsSetAsideAndTheStoreWorks) {
    TempDir folder;
    {
        PreferenceStore store(folder.path());
        // 50 values of 200 characters are 10000 bytes, more than the two pages that
        // overwriteSecondPage needs.
        for (int i = 0; i < 50; ++i) store.setString("song" + std::to_string(i), std::string(200, 'n'));
    }
    GetParam().damage(databaseIn(folder));
    // Read after the damage and before the reopening: this is exactly what the file set aside must
    // hold.
    const std::string damaged = StoredFiles::read(databaseIn(folder));

    LogCapture log;
    {
        PreferenceStore store(folder.path());
        EXPECT_TRUE(log.containsAtLeast(LogLevel::Error));
        EXPECT_TRUE(log.contains("unreadable"));
        EXPECT_EQ(store.getInt("song1", -1), -1);
        store.setInt("tutorialDone", 1);
    }
    const auto aside = StoredFiles::startingWith(folder.path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(StoredFiles::read(aside[0]) == damaged) << "the damaged file must be kept as it was";

    LogCapture quiet;
    PreferenceStore reopened(folder.path());
    EXPECT_EQ(reopened.getInt("tutorialDone", 0), 1);
    EXPECT_FALSE(quiet.containsAtLeast(LogLevel::Error)) << "the fresh database must open cleanly";
}

INSTANTIATE_TEST_SUITE_P(PreferenceStore, DamagedDatabase,
                         ::testing::Values(BrokenDatabase{"NotADatabase", replaceWithText},
                                           BrokenDatabase{"OneByte", replaceWithOneByte},
                                           BrokenDatabase{"DamagedPage", overwriteSecondPage},
                                           BrokenDatabase{"ForeignTables", replaceWithForeignDatabase}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first page holds the file's header and its table of tables, no value: one byte flipped there made every
// value unreadable. A flipped pointer of the tree's root page hid every page below it. The pages of the values
// are whole, and each value that still opens is kept.
TEST(PreferenceStore, ADamagedHeaderLayoutOrTreePointerCostsNoValue) {
    struct Flip {
        const char* where;
        std::size_t at;  // past the end: the offset of the table's name in the layout's text
    };
    // SQLite's file header fills the first 100 bytes, so the first page's tree header starts at
    // 100. Later pages start with theirs, which puts 4096 + 8 in the second page's pointer to its
    // last child.
    const std::vector<Flip> flips{{"the file's mark", 3},
                                  {"the page size", 16},
                                  {"the write version", 18},
                                  {"the schema format", 47},
                                  {"the page count", 31},
                                  {"the first page's tree header", 100},
                                  {"the text of the table layout", std::string::npos},
                                  {"the root's last child", 4096 + 8}};
    // A copy, because the offset of the layout's text is filled in below for each database.
    for (Flip flip : flips) {
        TempDir folder;
        {
            PreferenceStore store(folder.path());
            // The letter changes with the index, song1 holding b and song2 holding c, so a value
            // recovered under a neighbour's key would be noticed.
            for (int i = 0; i < 50; ++i) store.setString("song" + std::to_string(i), std::string(200, 'a' + i % 26));
        }
        std::string bytes = StoredFiles::read(databaseIn(folder));
        // Skips the 6 characters of "TABLE " to land on the p of the name, which the flip below
        // turns from 0x70 into 0x60, a backquote.
        if (flip.at == std::string::npos) flip.at = bytes.find("TABLE preferences") + 6;
        bytes[flip.at] = static_cast<char>(bytes[flip.at] ^ 0x10);
        StoredFiles::write(databaseIn(folder), bytes);

        PreferenceStore store(folder.path());
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(store.getString("song" + std::to_string(i), ""), std::string(200, 'a' + i % 26))
                << flip.where << ": song" << i;
        }
        const auto aside = StoredFiles::startingWith(folder.path(), "prefs.db.corrupt-");
        ASSERT_EQ(aside.size(), 1u) << flip.where << ": the damaged file is set aside";
        EXPECT_TRUE(StoredFiles::read(aside[0]) == bytes) << flip.where << ": and kept as it was";
    }
}

}  // namespace
}  // namespace beatfall
