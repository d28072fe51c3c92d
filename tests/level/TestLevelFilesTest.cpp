#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "engine/NoSpaceNotice.h"
#include "level/TestLevelFiles.h"
#include "level/rules/LevelTextParser.h"
#include "services/AndroidCaller.h"
#include "services/NativeModuleError.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

struct IdentityCase {
    const char* name;
    std::string text;
    int32_t id;
    std::string title;
    // Whether a message naming "id.txt" is expected in the log.
    bool logged;
};

class IdentityFile : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(IdentityFile, GivesIdAndTitle) {
    // Must exist before the call, since it catches what is logged during its own lifetime.
    testing::LogCapture log;
    const auto identity = TestLevelFiles::identityFrom(GetParam().text);
    EXPECT_EQ(identity.id, GetParam().id);
    EXPECT_EQ(identity.title, GetParam().title);
    EXPECT_EQ(log.contains("id.txt"), GetParam().logged);
}

// Id and title fall back separately once there is a line break: "abc\nSong" loses the id and keeps
// the title. Without a line break both fall back, even when the number is readable, as with "42".
// Spaces around the id are ignored, while the title is kept byte for byte up to the next "\n",
// including a "\r". 2147483648 is one more than 32 bits can hold. An empty text gives the defaults
// without a log entry.
INSTANTIATE_TEST_SUITE_P(Texts, IdentityFile,
                         ::testing::Values(IdentityCase{"Empty", "", -2, "MUSIC_TITLE", false},
                                           IdentityCase{"IdWithoutTitleLine", "42", -2, "MUSIC_TITLE", true},
                                           IdentityCase{"IdAndTitle", "42\nMy Song", 42, "My Song", false},
                                           IdentityCase{"TitleKeptAsWritten", "42\n  My Song \nmore lines", 42,
                                                        "  My Song ", false},
                                           IdentityCase{"WindowsLineEnds", "42\r\nSong\r\n", 42, "Song\r", false},
                                           IdentityCase{"NegativeId", " -7 \nT", -7, "T", false},
                                           IdentityCase{"BadIdKeepsTheTitle", "abc\nSong", -2, "Song", true},
                                           IdentityCase{"IdBeyond32Bits", "2147483648\nSong", -2, "Song", true},
                                           IdentityCase{"OnlyALineBreak", "\n", -2, "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EndTimeCase {
    const char* name;
    MusicItem level;
    int32_t endTime;
};

class EndTime : public ::testing::TestWithParam<EndTimeCase> {};

// The end is the later of the last beat and the last held note's end, plus 2000 ms.
TEST_P(EndTime, FollowsTheLastEntries) { EXPECT_EQ(LevelTextParser::endTimeFor(GetParam().level), GetParam().endTime); }

// The final entry of a list counts, not its greatest: {60000, 1000} ends at 1000 + 2000 = 3000.
// With a beat at 60000 and held notes ending in 3000, the beat wins and gives 62000. Double held
// notes take part in the same way: 65000 + 2000 = 67000. Near the 32-bit limit the sum stops at
// the maximum instead of wrapping to a negative time.
INSTANTIATE_TEST_SUITE_P(
    Levels, EndTime,
    ::testing::Values(
        EndTimeCase{"LastHeldNoteEndsLater", {.beatList = {1000, 60000}, .longBeatList = {60500, 61000}}, 63000},
        EndTimeCase{"BeatsOnly", {.beatList = {1000, 60000}}, 62000},
        EndTimeCase{"LastBeatIsNotTheGreatest", {.beatList = {60000, 1000}}, 3000},
        EndTimeCase{
            "LastHeldNoteIsNotTheGreatest", {.beatList = {60000}, .longBeatList = {1000, 90000, 2000, 3000}}, 62000},
        EndTimeCase{"DoubleHeldNoteEndsLast",
                    {.beatList = {60000}, .doubleLongBeatList = {64000, 65000}, .longBeatList = {61000, 62000}},
                    67000},
        EndTimeCase{
            "Saturates", {.beatList = {std::numeric_limits<int32_t>::max() - 1}}, std::numeric_limits<int32_t>::max()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TestLevelFiles, HasNoEndTimeWithoutBeats) {
    // Held notes alone are not enough: without an entry in beatList there is no end time.
    EXPECT_EQ(LevelTextParser::endTimeFor({.longBeatList = {1000, 2000}}), std::nullopt);
}

TEST(TestLevelFiles, AddressesTheSongsAudioOnTheContentServer) {
    EXPECT_EQ(TestLevelFiles::musicUrlFor("http://127.0.0.1:8080", 42), "http://127.0.0.1:8080/musics/42.mp3");
    // The base is put in front as it is, so an empty one leaves a bare path, and a negative id is
    // written with its sign.
    EXPECT_EQ(TestLevelFiles::musicUrlFor("", -2), "/musics/-2.mp3");
}

struct FileNameCase {
    const char* name;
    int32_t id;
    std::string title;
    std::string fileName;
};

class StoredFileName : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(StoredFileName, KeepsLettersAndDigitsOnly) {
    EXPECT_EQ(TestLevelFiles::storedFileName(GetParam().id, GetParam().title), GetParam().fileName);
}

// Each character that is not a letter or digit becomes one underscore, after the one that follows
// the id. "../../etc" has six such characters, which gives seven underscores in a row. The count
// goes by character, so a two-byte Persian comma gives one, but each byte that is not valid UTF-8
// gives its own. The NUL case passes its length because the string would otherwise end at the NUL,
// and the bad UTF-8 literal is split because "b" would be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(Titles, StoredFileName,
                         ::testing::Values(FileNameCase{"Plain", 5, "Song2", "5_Song2.txt"},
                                           FileNameCase{"Slash", 5, "a/b", "5_a_b.txt"},
                                           FileNameCase{"Backslash", 5, "a\\b", "5_a_b.txt"},
                                           FileNameCase{"ParentFolders", 5, "../../etc", "5_______etc.txt"},
                                           FileNameCase{"Dots", 5, "..", "5___.txt"},
                                           FileNameCase{"Persian", 12, "آهنگ شاد", "12_آهنگ_شاد.txt"},
                                           FileNameCase{"PersianLettersAndDigits", 12, "پژچگ ۱۲۳", "12_پژچگ_۱۲۳.txt"},
                                           FileNameCase{"PersianPunctuation", 12, "چرا؟،", "12_چرا__.txt"},
                                           FileNameCase{"AccentedLatin", 3, "Café", "3_Café.txt"},
                                           FileNameCase{"NulAndControls", 3, std::string("a\0b\r", 4), "3_a_b_.txt"},
                                           FileNameCase{"BadUtf8", 3,
                                                        "a\xFF\xC3"
                                                        "b",
                                                        "3_a__b.txt"},
                                           FileNameCase{"Empty", 12, "", "12_.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TestLevelFiles, ShortensLongTitlesToAValidFileName) {
    std::string persian;
    for (int i = 0; i < 300; ++i) persian += "ش";  // two bytes each
    // The lowest 32-bit id has the longest text, 11 characters, so it leaves the least room for
    // the title. The title alone is 600 bytes, against the usual limit of 255 bytes for a file
    // name.
    const std::string name = TestLevelFiles::storedFileName(-2147483647 - 1, persian);
    EXPECT_LE(name.size(), 255u);
    EXPECT_THAT(name, EndsWith("ش.txt")) << "cut between characters, never inside one";

    testing::TempDir folder;
    MusicItem level{.id = -2, .title = persian};
    // Stores for real, so the file system itself has to accept the shortened name. The id -2 is
    // stored plain, so the empty cipher is not called.
    EXPECT_TRUE(TestLevelFiles::storeLevel(folder.path(), level, {}).has_value());
}

std::string contentOf(const fs::path& file) {
    // Binary mode keeps the bytes as stored, so they can be compared exactly. A file that cannot
    // be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string sealed(const std::string& text) { return "sealed:" + std::string(text.rbegin(), text.rend()); }

TEST(TestLevelFiles, StoresTheDefaultIdLevelAsPlainJson) {
    testing::TempDir data;
    const fs::path folder = TestLevelFiles::folderIn(data.path());
    const MusicItem level{.beatList = {1000}, .endTime = 3000, .id = -2, .title = "MUSIC_TITLE"};
    // Set by the cipher if it is called at all; the default id must bypass it.
    bool enciphered = false;
    const auto file = TestLevelFiles::storeLevel(folder, level, [&](const std::string& text) {
        enciphered = true;
        return text;
    });
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(*file, data.path() / "ZRV4T" / "-2_MUSIC_TITLE.txt");
    EXPECT_FALSE(enciphered);
    // Reading the stored text back as JSON proves that it is both plain and complete.
    EXPECT_EQ(MusicItem::fromJson(contentOf(*file)), level);
}

TEST(TestLevelFiles, ReplacesAnExistingFileWithTheEncipheredJson) {
    testing::TempDir folder;
    const MusicItem level{.beatList = {1000}, .id = 42, .title = "Song"};
    const fs::path existing = folder / "42_Song.txt";
    // Longer than the new content, so a store that wrote over the start without cutting the rest
    // would leave a tail of x's. The temporary stream closes at the end of the statement, before
    // the store begins.
    std::ofstream(existing) << std::string(5000, 'x');
    const auto file = TestLevelFiles::storeLevel(folder.path(), level, sealed);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(*file, existing);
    EXPECT_EQ(contentOf(existing), sealed(level.toJson()));
}

TEST(TestLevelFiles, KeepsAHostileTitleInsideTheFolder) {
    testing::TempDir data;
    const fs::path folder = data / "ZRV4T";
    // The folder does not exist yet; the store creates it.
    const auto file = TestLevelFiles::storeLevel(folder, {.id = 7, .title = "../../escape"}, sealed);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->parent_path(), folder);
    std::vector<fs::path> entries;
    // Lists from the data folder down, so a file put beside the level folder would be found too.
    // Directory order is unspecified, hence the unordered match.
    for (const auto& entry : fs::recursive_directory_iterator(data.path())) entries.push_back(entry.path());
    EXPECT_THAT(entries, ::testing::UnorderedElementsAre(folder, folder / "7_______escape.txt"));
}

TEST(TestLevelFiles, ReportsAFailedStoreAndKeepsThePreviousFile) {
    testing::TempDir folder;
    const fs::path existing = folder / "42_Song.txt";
    std::ofstream(existing) << "previous";
    testing::LogCapture log;
    // An exception from the cipher does not reach the caller: it becomes an empty result and a log
    // entry. The old content survives because the cipher's failure comes before the file is
    // replaced.
    const auto failingCipher = [](const std::string&) -> std::string { throw std::runtime_error("no cipher key"); };
    EXPECT_EQ(TestLevelFiles::storeLevel(folder.path(), {.id = 42, .title = "Song"}, failingCipher), std::nullopt);
    EXPECT_TRUE(log.contains("no cipher key"));
    EXPECT_EQ(contentOf(existing), "previous");

    // A plain file stands where the folder should be. The id -2 needs no cipher, so the failure
    // can come from the file system alone.
    std::ofstream(folder / "not-a-folder") << "file";
    EXPECT_EQ(TestLevelFiles::storeLevel(folder / "not-a-folder", {.id = -2}, {}), std::nullopt);
    EXPECT_TRUE(log.containsAtLeast(LogLevel::Error));
}

// Before, the old file was deleted first, so a full disk lost it.
TEST(TestLevelFiles, AFullDiskKeepsThePreviousFileAndIsReported) {
    testing::TempDir folder;
    const fs::path existing = folder / "42_Song.txt";
    std::ofstream(existing) << "previous";
    NoSpaceNotice notice;
    // 2000 beats of four digits make more than 8000 bytes of JSON, far above the limit of 100 set
    // below, so the write has to fail partway.
    const MusicItem level{.beatList = std::vector<std::int32_t>(2000, 1000), .id = 42, .title = "Song"};
    {
        // The limit ends with this block, before the checks and before the second store.
        testing::FileSizeLimit full(100);
        EXPECT_EQ(TestLevelFiles::storeLevel(folder.path(), level, sealed, &notice), std::nullopt);
    }
    EXPECT_TRUE(notice.reported());
    EXPECT_EQ(contentOf(existing), "previous");
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder.path())) entries.push_back(entry.path());
    EXPECT_THAT(entries, ElementsAre(existing)) << "no temporary file is left behind";

    // The same call succeeds once there is room, so the failure left nothing behind that blocks a
    // later store.
    EXPECT_TRUE(TestLevelFiles::storeLevel(folder.path(), level, sealed, &notice).has_value());
    EXPECT_EQ(contentOf(existing), sealed(level.toJson()));
}

TEST(TestLevelFiles, NeedsBothTheChartAndItsAudio) {
    testing::TempDir data;
    const fs::path folder = TestLevelFiles::folderIn(data.path());
    EXPECT_FALSE(TestLevelFiles::hasTestLevel(folder));
    fs::create_directories(folder);
    // The chart alone is not enough; the audio has to be there as well.
    std::ofstream(folder / "final.txt") << "1\tB";
    EXPECT_FALSE(TestLevelFiles::hasTestLevel(folder));
    // Three letters are enough here: the check asks whether the file is present, not whether it
    // can be decoded.
    std::ofstream(folder / "final.mp3") << "ID3";
    EXPECT_TRUE(TestLevelFiles::hasTestLevel(folder));
}

TEST(TestLevelFiles, StoresALevelThatTheNativeModuleDeciphers) {
    testing::TempDir data;
    // The key applies while this object lives, so it must cover both the store and the decrypt
    // below.
    const AndroidCaller::ScopedContext context(
        {.dataDir = data.path(), .cipherKeyBase64 = "b3Zlcm5pZ2h0LWJlYXRmYWxsLWxldmVsLWNpcGhlcjE="});
    const MusicItem level{.beatList = {1000, 2000}, .endTime = 4000, .id = 42, .title = "آهنگ"};
    // No cipher is passed, so this goes through the default one, which decrypt must be able to
    // undo.
    const auto file = TestLevelFiles::storeLevel(TestLevelFiles::folderIn(data.path()), level);
    ASSERT_TRUE(file.has_value());
    const std::string stored = contentOf(*file);
    EXPECT_EQ(stored.find("beatList"), std::string::npos) << "a level with a real id is not stored in the clear";
    EXPECT_EQ(MusicItem::fromJson(AndroidCaller::decrypt(stored)), level);
}

}  // namespace
}  // namespace beatfall
