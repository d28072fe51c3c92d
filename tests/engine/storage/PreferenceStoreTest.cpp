/*
 * Exercises a preference store through its public calls on temporary folders: round trips,
 * fallbacks, shared use, what the files reveal, and failing writes. Many tests open a further
 * store on the same folder, after the first has closed or beside it, so that a value counts only
 * if it really passed through the files. StoredFiles supplies the raw view of the disk, and
 * LogCapture has to be created before the action whose messages it should catch.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "StoredFiles.h"
#include "engine/storage/DeviceKey.h"
#include "engine/storage/PreferenceStore.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::FileSizeLimit;
using testing::LogCapture;
using testing::StoredFiles;
using testing::TempDir;

TEST(PreferenceStore, IntsAndStringsSurviveClosingAndReopening) {
    TempDir folder;
    // Covers both ends of the int range. None of the values equals 7, the fallback used when
    // reading, so a lost key cannot pass as a stored one.
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"negative", -42}, {"smallest", INT_MIN}, {"largest", INT_MAX}, {"Level_1_Stars", 3}};
    // The length 3 is given because a plain C string would end at the NUL. An empty value must
    // come back as empty and not as the fallback, and the empty string is itself a usable key.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"greeting", "سلام دنیا"}, {"empty", ""}, {"withNul", std::string("a\0b", 3)}, {"", "empty key name"}};
    {
        PreferenceStore store(folder.path());
        for (const auto& [key, value] : ints) store.setInt(key, value);
        for (const auto& [key, value] : strings) store.setString(key, value);
    }
    PreferenceStore reopened(folder.path());
    for (const auto& [key, value] : ints) EXPECT_EQ(reopened.getInt(key, 7), value) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(reopened.getString(key, "fallback"), value) << key;
}

TEST(PreferenceStore, MissingKeysReadAsTheFallbackAndDeleteRemoves) {
    TempDir folder;
    PreferenceStore store(folder.path());
    EXPECT_EQ(store.getInt("never set", 17), 17);
    EXPECT_EQ(store.getString("never set", "هیچ"), "هیچ");
    EXPECT_FALSE(store.hasKey("never set"));

    store.setInt("hearts", 5);
    // A second set replaces the first value, so 4 is what reads back.
    store.setInt("hearts", 4);
    EXPECT_TRUE(store.hasKey("hearts"));
    EXPECT_EQ(store.getInt("hearts", 0), 4);

    store.deleteKey("hearts");
    store.deleteKey("hearts");  // already gone: not an error
    EXPECT_FALSE(store.hasKey("hearts"));
    EXPECT_EQ(store.getInt("hearts", -1), -1);
}

TEST(PreferenceStore, AValueReadAsTheOtherTypeIsTheFallback) {
    TempDir folder;
    PreferenceStore store(folder.path());
    // The text "12" is not converted to a number on reading. hasKey ignores the type, so both keys
    // count as present although each reads as the fallback through the other getter.
    store.setString("name", "12");
    store.setInt("score", 12);
    EXPECT_EQ(store.getInt("name", -1), -1);
    EXPECT_EQ(store.getString("score", "none"), "none");
    EXPECT_TRUE(store.hasKey("name"));
    EXPECT_TRUE(store.hasKey("score"));

    store.setInt("name", 99);  // a key may change type
    EXPECT_EQ(store.getInt("name", -1), 99);
}

TEST(PreferenceStore, EveryReadGoesToTheDatabase) {
    // Two stores on one folder stand for two processes: neither may answer from a copy of its own.
    TempDir folder;
    PreferenceStore first(folder.path());
    PreferenceStore second(folder.path());
    // Both stores stay open throughout, and each change made by one is read through the other, so
    // a cached value or a cached absence would show.
    first.setInt("coins", 100);
    EXPECT_EQ(second.getInt("coins", 0), 100);
    second.setInt("coins", 250);
    EXPECT_EQ(first.getInt("coins", 0), 250);
    second.deleteKey("coins");
    EXPECT_FALSE(first.hasKey("coins"));
}

TEST(PreferenceStore, FilesOnDiskShowNeitherNamesNorValues) {
    TempDir folder;
    const std::string stringKey = "PlayerNicknameForTheLeaderboard";
    const std::string stringValue = "سلام دنیا";
    const std::string intKey = "TotalCoinsCollectedSoFar";
    const int intValue = 0x5A17C0DE;
    // The bytes of 0x5A17C0DE as a little-endian machine holds them, lowest first: DE C0 17 5A. An
    // int written unencrypted would appear in this form.
    const std::string intBytes = {'\xDE', '\xC0', '\x17', '\x5A'};
    auto expectNothingInClear = [&](const std::string& when) {
        const std::string bytes = StoredFiles::everything(folder.path());
        // Searching an empty string finds nothing and every check below would pass, so there must
        // be bytes to search.
        ASSERT_FALSE(bytes.empty()) << when;
        EXPECT_EQ(bytes.find(stringKey), std::string::npos) << when;
        EXPECT_EQ(bytes.find(stringValue), std::string::npos) << when;
        EXPECT_EQ(bytes.find(intKey), std::string::npos) << when;
        EXPECT_EQ(bytes.find(intBytes), std::string::npos) << when;
    };
    {
        PreferenceStore store(folder.path());
        store.setString(stringKey, stringValue);
        store.setInt(intKey, intValue);
        // The search covers the files directly in the folder, so the log and the main database are
        // both read while the store is still open.
        expectNothingInClear("while open (values in the write-ahead log)");
    }
    expectNothingInClear("after closing (values in the database file)");
    PreferenceStore reopened(folder.path());
    // Reading the values back shows that they were stored, and that the searches did not come up
    // empty because nothing was written.
    EXPECT_EQ(reopened.getString(stringKey, ""), stringValue);
    EXPECT_EQ(reopened.getInt(intKey, 0), intValue);
}

TEST(PreferenceStore, DeviceKeyIsCreatedReadableByTheUserOnly) {
    TempDir folder;
    // With a mask of 077 a file requested as 0666 would also end up as 0600 and hide the mistake.
    // The mask belongs to the whole process, so it is put back afterwards.
    const mode_t previousMask = ::umask(0);  // the mode must not depend on a strict umask
    {
        // Neither folder exists yet, so the store has to create the whole path.
        PreferenceStore store(folder.path() / "nested" / "data");
        store.setInt("x", 1);
    }
    ::umask(previousMask);
    const std::filesystem::path keyFile = folder.path() / "nested" / "data" / DeviceKey::kFileName;
    struct stat status {};
    ASSERT_EQ(::stat(keyFile.c_str(), &status), 0);
    // st_mode also carries the file type; the mask leaves just the permission bits.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_size, static_cast<off_t>(DeviceKey::kSize));
    // The final dot keeps a file named plain device.key out of the match, so only names with a
    // further suffix count.
    EXPECT_EQ(StoredFiles::startingWith(keyFile.parent_path(), "device.key.").size(), 0u) << "temporary key left";
}

TEST(PreferenceStore, ADeviceKeyOthersCanReadIsRestricted) {
    TempDir folder;
    { PreferenceStore store(folder.path()); }
    const std::filesystem::path keyFile = folder / DeviceKey::kFileName;
    // Loosens the mode of an existing key; opening the store must bring it back to 0600 and say so
    // in the log.
    ASSERT_EQ(::chmod(keyFile.c_str(), 0644), 0);
    LogCapture log;
    PreferenceStore store(folder.path());
    struct stat status {};
    ASSERT_EQ(::stat(keyFile.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_TRUE(log.contains("readable by other users"));
}

TEST(PreferenceStore, StoresOpenedTogetherOnANewFolderAgreeOnOneKeyAndDatabase) {
    // Two processes of the game may start at once on a fresh install: neither may set the other's work aside.
    TempDir folder;
    LogCapture log;
    constexpr int kStores = 8;
    std::vector<std::thread> openers;
    std::atomic<int> failures = 0;
    for (int i = 0; i < kStores; ++i) {
        // `i` is copied because the loop goes on changing it. The folder and the counter may be
        // captured by reference, since all threads are joined before either goes away.
        openers.emplace_back([&folder, &failures, i] {
            try {
                PreferenceStore store(folder.path());
                store.setInt("opener" + std::to_string(i), i);
            } catch (const std::exception&) {
                // An exception that left the thread function would end the whole process, so
                // failures are counted and judged after the join.
                ++failures;
            }
        });
    }
    for (auto& opener : openers) opener.join();
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(log.containsAtLeast(LogLevel::Error));
    PreferenceStore store(folder.path());
    // Each opener wrote its own key. Had one of them ended up with a different key or database,
    // its value would read as -1 here.
    for (int i = 0; i < kStores; ++i) EXPECT_EQ(store.getInt("opener" + std::to_string(i), -1), i);
}

TEST(PreferenceStore, ASetThatCannotBeWrittenThrowsAndKeepsTheOldValue) {
    TempDir folder;
    PreferenceStore store(folder.path());
    store.setInt("best", 10);
    store.setString("title", "قدیمی");
    std::filesystem::path log = store.databaseFile();
    // += on a path appends without a separator, giving the name of SQLite's write-ahead log beside
    // the database file.
    log += "-wal";
    {
        // With the limit at the log's present size, a write that would lengthen the log fails much
        // as on a full disk. The limit lasts until the end of this block.
        FileSizeLimit full(static_cast<rlim_t>(std::filesystem::file_size(log)));
        LogCapture capture;
        EXPECT_THROW(store.setInt("best", 20), PreferenceStoreError);
        EXPECT_THROW(store.setString("title", std::string(10000, 'x')), PreferenceStoreError);
        EXPECT_THROW(store.deleteKey("best"), PreferenceStoreError);
        EXPECT_TRUE(capture.contains("could not save \"best\""));
        EXPECT_TRUE(capture.contains("could not save \"title\""));
        EXPECT_TRUE(capture.contains("could not delete \"best\""));
        // Reading needs no room, so the old value is available even while writes fail.
        EXPECT_EQ(store.getInt("best", 0), 10);
    }
    EXPECT_EQ(store.getInt("best", 0), 10);
    EXPECT_EQ(store.getString("title", ""), "قدیمی");
    store.setInt("best", 30);  // the store recovers once there is room again
    // Read through a second store, so the 30 is known to have reached the files and not just the
    // first store's connection.
    EXPECT_EQ(PreferenceStore(folder.path()).getInt("best", 0), 30);
}

TEST(PreferenceStore, AFolderThatCannotHoldAStoreThrows) {
    TempDir folder;
    // A regular file holds the name, so no folder can be created there and the constructor has to
    // give up.
    StoredFiles::write(folder / "occupied", "a file where the data folder should be");
    EXPECT_THROW(PreferenceStore(folder / "occupied"), PreferenceStoreError);
}

}  // namespace
}  // namespace beatfall
