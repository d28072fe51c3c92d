// The built game program run as a player or a script runs it, its output read back.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Mp3Encoder.h"
#include "engine/storage/PreferenceStore.h"
#include "support/FileText.h"
#include "support/GameProgram.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::GameRun;

// The arguments travel as one string, so callers put quotes around paths themselves.
GameRun runGame(const testing::TempDir& folder, const std::string& arguments) {
    return testing::runGameProgram(folder.path(), arguments);
}

// Names a folder inside the temporary one without creating it; the first test checks that the
// program makes it. The quotes keep a path with spaces in one argument.
std::string dataDirOf(const testing::TempDir& folder) { return "'" + (folder / "data").string() + "'"; }

// The seed the run logged at start.
std::string loggedSeed(const GameRun& run) {
    // Gives the number and its origin with a space between: "random seed 1 (fixed)" becomes "1
    // fixed". The origin may hold only letters and spaces, and a log without such a line gives
    // "none".
    std::smatch match;
    if (!std::regex_search(run.err, match, std::regex(R"(random seed (\d+) \(([A-Za-z ]+)\))"))) return "none";
    return match[1].str() + " " + match[2].str();
}

TEST(GameProgram, AutoplayTakesTheGlobalFlagsOnEitherSideAndPlaysTheSameWay) {
    testing::TempDir before;
    testing::TempDir after;
    // Each run has its own folder, so the second can't be swayed by progress that the first one
    // saved.
    const GameRun first = runGame(before, "--data-dir " + dataDirOf(before) + " autoplay --level tutorial");
    const GameRun second = runGame(after, "autoplay --level tutorial --data-dir " + dataDirOf(after));
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    // regex_match has to cover the whole output, and "." doesn't match a line break, so the result
    // must be a single line of JSON with nothing printed around it.
    EXPECT_TRUE(std::regex_match(first.out, std::regex(R"(\{"score":\d+,.*"stepsPlayed":1,"failed":false,.*\}\n)")))
        << first.out;
    // The fixed seed makes the same play give the same result, to the frame.
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(loggedSeed(first), "1 fixed");
    EXPECT_TRUE(std::filesystem::is_directory(before / "data"));
}

TEST(GameProgram, RefusesAnAutoplayFlagBeforeAutoplay) {
    testing::TempDir folder;
    const GameRun run = runGame(folder, "--level tutorial autoplay --data-dir " + dataDirOf(folder));
    // A refused command line has its own status, 2, and leaves standard output empty, so a script
    // finds no result to read there.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("--level is an autoplay option"), std::string::npos) << run.err;
}

TEST(GameProgram, TheGameStartsFromAFreshSeedUnlessOneIsSet) {
    testing::TempDir folder;
    // --seconds 0.1 lets the game end by itself. Both runs use the same folder, so the second must
    // draw a new seed even over the data left by the first.
    const std::string game = "--headless --seconds 0.1 --data-dir " + dataDirOf(folder);
    const GameRun first = runGame(folder, game);
    const GameRun second = runGame(folder, game);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    // Looking for " fresh" also rules out "none", which loggedSeed() gives when no seed was
    // logged; the inequality below would accept that as a difference.
    EXPECT_NE(loggedSeed(first).find(" fresh"), std::string::npos) << first.err;
    EXPECT_NE(loggedSeed(first), loggedSeed(second));

    // The setting replaces the fresh seed of a normal game here and the fixed one of autoplay in
    // the next run.
    const GameRun chosen = runGame(folder, game + " --set randomSeed=987654321");
    EXPECT_EQ(loggedSeed(chosen), "987654321 setting randomSeed");
    const GameRun autoplay = runGame(folder, "autoplay --steps 1 --set randomSeed=5 --data-dir " + dataDirOf(folder));
    EXPECT_EQ(loggedSeed(autoplay), "5 setting randomSeed");
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

struct RefusedLevel {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters allowed in a C++ identifier.
    const char* name;
    const char* fileName;
    std::string bytes;  // empty: a folder of that name
    // A piece of the text expected on standard error.
    const char* reason;
};

class AutoplayRefuses : public ::testing::TestWithParam<RefusedLevel> {};

// A level that cannot be played is refused before the play opens, with its reason on stderr and an exit of its own
// (4), never as a play that "did not finish" (3) or one that finished with nothing to play.
TEST_P(AutoplayRefuses, ALevelThatCannotBePlayedWithItsReason) {
    testing::TempDir folder;
    const auto level = folder / GetParam().fileName;
    if (GetParam().bytes.empty()) {
        std::filesystem::create_directories(level);
    } else {
        testing::writeFile(level, GetParam().bytes);
    }
    const GameRun run =
        runGame(folder, "autoplay --steps 3 --level " + quoted(level) + " --data-dir " + dataDirOf(folder));
    EXPECT_EQ(run.status, 4) << run.out << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("json.exception"), std::string::npos) << "the reason is ours, not the JSON reader's";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AutoplayRefuses,
    ::testing::Values(RefusedLevel{"NoBeat", "empty.json", R"({"beatList":[],"endTime":5000})", "has no beat"},
                      RefusedLevel{"NegativeEnd", "negative.txt", "-5\tB\n-4\tB\n", "ends before it starts"},
                      RefusedLevel{"EndNearTheLimit", "far.json", R"({"beatList":[1000],"endTime":2147483000})",
                                   "longest allowed is 1 h"},
                      RefusedLevel{"Milliseconds", "ms.txt", "1000\tB\n2000\tB\n150000\tB\n", "41 h 40 min"},
                      RefusedLevel{"Unsorted", "unsorted.txt", "2\tB\n1\tB\n3\tB\n",
                                   "entry 1 (1000 ms, line 2) comes after entry 0 (2000 ms, line 1)"},
                      RefusedLevel{"Utf16", "utf16.txt",
                                   std::string("\xFF\xFE"
                                               "1\0\t\0B\0\n\0",
                                               10),
                                   "UTF-16"},
                      RefusedLevel{"Folder", "folder.json", "", "folder.json is a folder"},
                      RefusedLevel{"FolderWithoutExtension", "levels", "", "levels is a folder"},
                      RefusedLevel{"BeyondDouble", "huge.json", R"({"beatList":[1000],"endTime":1e400})",
                                   "the number 1e400 on line 1 is too large to be read"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameProgram, WarnsOfAnUnknownSettingNamingTheClosestKey) {
    testing::TempDir folder;
    const GameRun run = runGame(folder, "--set contntBaseUrl=x autoplay --steps 1 --data-dir " + dataDirOf(folder));
    // An unknown key brings a warning only: the play still runs and exits with 0.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("did you mean \"contentBaseUrl\"?"), std::string::npos) << run.err;
}

// One step of autoplay of a chart written into the folder under `name`.
GameRun autoplayChart(const testing::TempDir& folder, const std::string& name, const std::string& chart) {
    testing::writeFile(folder / name, chart);
    return runGame(folder, "autoplay --steps 1 --level " + quoted(folder / name) + " --data-dir " + dataDirOf(folder));
}

TEST(GameProgram, AutoplayReadsAChartWhateverTheCaseOfItsExtension) {
    testing::TempDir folder;
    const GameRun run = autoplayChart(folder, "ONE.TXT", "1.0\tB\n1.5\tB\n2.0\tB\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"stepsPlayed\":1"), std::string::npos) << run.out;
}

// The game plays a chart as its reader reads it, but says which lines it read otherwise than they are written.
TEST(GameProgram, AutoplayWarnsOfEachChartLineNotWrittenAsTheFormSays) {
    testing::TempDir folder;
    const GameRun run = autoplayChart(folder, "two.txt", "1.0\tB\n1.5 B\n2.0\tBb\n");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string chart = (folder / "two.txt").string();
    EXPECT_NE(run.err.find(chart + ":2: the time and the tag are separated by a space"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(chart + ":3: the tag \"Bb\" mixes upper and lower case"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(chart + ":1:"), std::string::npos) << run.err;
}

TEST(GameProgram, AutoplaySaysWhenItsAudioIsAFolderOrFarShorterThanTheLevel) {
    testing::TempDir folder;
    // The folder carries an audio file's name, so a check that the path exists would not be enough
    // to refuse it.
    std::filesystem::create_directories(folder / "song.mp3");
    const GameRun run =
        runGame(folder, "autoplay --audio " + quoted(folder / "song.mp3") + " --data-dir " + dataDirOf(folder));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("song.mp3 is a folder, not an audio file"), std::string::npos) << run.err;

    // The tutorial runs 78 s; a preview of 15 s is not its song.
    const auto preview = std::filesystem::path(BEATFALL_ASSETS_DIR) / "Musics" / "Previews" / "1.mp3";
    const GameRun shortSong =
        runGame(folder, "autoplay --audio " + quoted(preview) + " --data-dir " + dataDirOf(folder));
    // The level outlasts its song, 78 s against 15 s, so this run ends with 4, the status of a
    // level that can't be played, not with the 1 of the unusable audio path above.
    EXPECT_EQ(shortSong.status, 4);
    EXPECT_NE(shortSong.err.find("after its song ends"), std::string::npos) << shortSong.err;
}

// A song that ends before the level's first beat is a play that meets no note: refused, not rewarded for its steps.
TEST(GameProgram, AutoplayRefusesALevelWithNoBeatInsideItsSong) {
    testing::TempDir folder;
    const std::vector<float> silence(static_cast<std::size_t>(0.04 * 44100) * 2, 0.0F);
    Mp3Encoder::encodeToFile(silence, {}, folder / "short.mp3");
    testing::writeFile(folder / "level.json", R"({"beatList":[1000,1500,2000],"endTime":4000})");
    const GameRun run = runGame(folder, "autoplay --steps 3 --level " + quoted(folder / "level.json") + " --audio " +
                                            quoted(folder / "short.mp3") + " --data-dir " + dataDirOf(folder));
    EXPECT_EQ(run.status, 4) << run.out << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("the first beat at 1000 ms comes after its song ends at 40 ms"), std::string::npos)
        << run.err;
}

TEST(GameProgram, ExportsAndImportsTheProgressAndRefusesAnEditedSave) {
    testing::TempDir folder;
    const std::string dataDir = " --data-dir " + dataDirOf(folder);
    const std::filesystem::path backup = folder / "backup.json";
    {
        PreferenceStore store(folder / "data");
        store.setInt("PREF_COIN_COUNT", 120);
        store.setString("PREF_REWARD_TIMESTAMP", "1772323200000");
    }
    const GameRun exported = runGame(folder, "save export '" + backup.string() + "'" + dataDir);
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string save = testing::readFile(backup);
    EXPECT_NE(save.find("\"PREF_COIN_COUNT\": 120"), std::string::npos) << save;
    // Without a file the save goes to standard output, the same progress.
    const GameRun printed = runGame(folder, dataDir + " save export");
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(nlohmann::json::parse(printed.out).at("progress"), nlohmann::json::parse(save).at("progress"));

    PreferenceStore(folder / "data").setInt("PREF_COIN_COUNT", 3);
    const GameRun imported = runGame(folder, dataDir + " save import '" + backup.string() + "'");
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(PreferenceStore(folder / "data").getInt("PREF_COIN_COUNT", 0), 120);

    std::string edited = save;
    edited.replace(edited.find("120"), 3, "999");
    {
        std::ofstream out(backup, std::ios::trunc);
        out << edited;
    }
    PreferenceStore(folder / "data").setInt("PREF_COIN_COUNT", 7);
    const GameRun refused = runGame(folder, "save import '" + backup.string() + "'" + dataDir);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("was not imported: this save was changed after the game wrote it"), std::string::npos)
        << refused.err;
    EXPECT_EQ(PreferenceStore(folder / "data").getInt("PREF_COIN_COUNT", 0), 7);

    // A file far larger than any save (sparse: it takes no disk) is refused before it is read.
    std::filesystem::resize_file(backup, 300 * 1024 * 1024);
    const GameRun huge = runGame(folder, "save import '" + backup.string() + "'" + dataDir);
    EXPECT_EQ(huge.status, 1);
    EXPECT_NE(huge.err.find("314572800 bytes; a save is at most 67108864"), std::string::npos) << huge.err;
    EXPECT_EQ(PreferenceStore(folder / "data").getInt("PREF_COIN_COUNT", 0), 7);
}

// The progress of one data folder: its song list, per song ids 100 to 159 each record it keeps, and the coins.
struct Progress {
    std::string songList;
    std::vector<int> records;
    int coins = 0;
    bool operator==(const Progress&) const = default;
};

constexpr int kFirstSong = 100;
constexpr int kSongCount = 60;

Progress progressIn(const std::filesystem::path& dataDir) {
    const PreferenceStore store(dataDir);
    Progress progress{store.getString("PREF_DB_MUSICs", ""), {}, store.getInt("PREF_COIN_COUNT", -1)};
    for (int id = kFirstSong; id < kFirstSong + kSongCount; ++id) {
        for (const char* prefix : {"PREF_NUM_OF_MUSIC_STARS", "PREF_NUM_OF_MUSIC_CUPS", "PREF_MUSIC_BEST"}) {
            progress.records.push_back(store.getInt(prefix + std::to_string(id), -1));
        }
    }
    return progress;
}

// Writes a folder's progress: `mark` tells the two folders apart in every value; the later one keeps no cups.
void storeProgress(const std::filesystem::path& dataDir, int mark, bool withCups) {
    PreferenceStore store(dataDir);
    nlohmann::json items = nlohmann::json::array();
    for (int id = kFirstSong; id < kFirstSong + kSongCount; ++id) {
        items.push_back({{"id", id}, {"title", "song " + std::to_string(mark)}});
        store.setInt("PREF_NUM_OF_MUSIC_STARS" + std::to_string(id), mark);
        if (withCups) store.setInt("PREF_NUM_OF_MUSIC_CUPS" + std::to_string(id), mark);
        store.setInt("PREF_MUSIC_BEST" + std::to_string(id), 1000 * mark);
    }
    store.setString("PREF_DB_MUSICs", nlohmann::json{{"Items", items}}.dump());
    store.setInt("PREF_COIN_COUNT", 10 * mark);
}

// An import ended by SIGKILL at any moment leaves the folder as it was or as the save has it, never a mix of
// the two; the next open of the store finds it whole.
TEST(GameProgram, AnImportKilledAtAnyMomentLeavesTheOldProgressOrTheNew) {
    testing::TempDir folder;
    storeProgress(folder / "old", 1, true);
    storeProgress(folder / "saved", 2, false);
    const std::filesystem::path backup = folder / "backup.json";
    ASSERT_EQ(runGame(folder, "--data-dir '" + (folder / "saved").string() + "' save export '" + backup.string() + "'")
                  .status,
              0);
    const Progress before = progressIn(folder / "old");
    const Progress saved = progressIn(folder / "saved");
    ASSERT_NE(before, saved);

    const auto importInto = [&](const std::filesystem::path& dataDir) {
        std::filesystem::copy(folder / "old", dataDir, std::filesystem::copy_options::recursive);
        return testing::startGameProgram(folder.path(), "--data-dir '" + dataDir.string() + "' save import '" +
                                                     backup.string() + "'");
    };
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(testing::waitForGameProgram(importInto(folder / "whole")), 0);
    const auto whole = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(progressIn(folder / "whole"), saved);

    // Moments spread over a whole import, from the program's start to its end, the same each run.
    std::mt19937 random(19);
    std::uniform_int_distribution<std::int64_t> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
    int cut = 0;
    for (int kill = 0; kill < 16; ++kill) {
        const std::filesystem::path dataDir = folder / ("killed" + std::to_string(kill));
        const pid_t pid = importInto(dataDir);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        if (testing::waitForGameProgram(pid) == -1) ++cut;
        const Progress after = progressIn(dataDir);
        EXPECT_TRUE(after == before || after == saved)
            << "killed import " << kill << " left coins " << after.coins << " and a mix of records";
    }
    EXPECT_GT(cut, 0) << "no import was cut short";
}

// A save carried to a new device is the player's game there: the next launch opens the menu with the imported
// wallet, not a first launch's (the tutorial, 15 hearts, the coin and booster gifts).
TEST(GameProgram, AFolderRestoredFromASaveStartsAsTheGameItWasSavedFrom) {
    testing::TempDir folder;
    const std::filesystem::path backup = folder / "backup.json";
    {
        PreferenceStore played(folder / "played");
        played.setInt("PREF_TUTORIAL", 1);
        played.setInt("DB_VERSION", 3);
        played.setInt("PREF_HEART_COUNT", 4);
        played.setInt("PREF_COIN_COUNT", 120);
        played.setInt("PREF_FAST_BOOSTER_COUNT", 1);
    }
    const auto dataDir = [&](const char* name) { return " --data-dir '" + (folder / name).string() + "'"; };
    ASSERT_EQ(runGame(folder, "save export '" + backup.string() + "'" + dataDir("played")).status, 0);
    const GameRun imported = runGame(folder, "save import '" + backup.string() + "'" + dataDir("restored"));
    ASSERT_EQ(imported.status, 0) << imported.err;

    const GameRun launched = runGame(folder, "--headless --seconds 4" + dataDir("restored"));
    ASSERT_EQ(launched.status, 0) << launched.err;
    PreferenceStore restored(folder / "restored");
    EXPECT_EQ(restored.getInt("PREF_HEART_COUNT", 0), 4);
    EXPECT_EQ(restored.getInt("PREF_COIN_COUNT", 0), 120);
    EXPECT_EQ(restored.getInt("PREF_FAST_BOOSTER_COUNT", 0), 1);
    EXPECT_EQ(restored.getInt("PREF_SHIELD_BOOSTER_COUNT", 0), 0);
}

}  // namespace
}  // namespace beatfall

namespace beatfall {
namespace {

// A catalogue song opened as a player opens it, on the sample catalogue installed beside the program: downloaded
// the first time (its bytes and time in the line), found on the device the next, a heart each; a locked song or a
// difficulty the difficulty panel locks is refused and costs nothing.
TEST(GameProgram, AutoplayOfACatalogueSongDownloadsItOnceAndSpendsAHeartEachTime) {
    testing::TempDir folder;
    const std::string autoplay = "--data-dir " + dataDirOf(folder) + " autoplay --steps 1 --song ";
    const GameRun lockedMedium = runGame(folder, autoplay + "7 --difficulty 2");
    EXPECT_EQ(lockedMedium.status, 1);
    EXPECT_NE(lockedMedium.err.find("song 7 cannot be played on medium: it is locked (medium opens with 3 stars on "
                                    "the song and it has 0)"),
              std::string::npos)
        << lockedMedium.err;
    EXPECT_TRUE(lockedMedium.out.empty()) << lockedMedium.out;

    const GameRun first = runGame(folder, autoplay + "7");
    ASSERT_EQ(first.status, 0) << first.err;
    const nlohmann::json played = nlohmann::json::parse(first.out);
    EXPECT_GT(played.at("downloadBytes").get<std::int64_t>(), 100000) << "the song's audio, preview and level";
    EXPECT_GE(played.at("downloadMs").get<std::int64_t>(), 0);
    EXPECT_EQ(played.at("stepsPlayed"), 1);
    const int hearts = played.at("hearts").get<int>();
    // As start-up does on a first launch, the wheel's clock starts: no free spin in the first day.
    const std::string lastTurn = PreferenceStore(folder / "data").getString("PREF_REWARD_TIMESTAMP", "");
    EXPECT_NEAR(std::stod(lastTurn.empty() ? "0" : lastTurn) / 1000.0,
                std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(), 300)
        << lastTurn;

    const GameRun lockedHard = runGame(folder, autoplay + "7 --difficulty 3");
    EXPECT_EQ(lockedHard.status, 1);
    EXPECT_NE(lockedHard.err.find("song 7 cannot be played on hard: it is locked (hard opens with 1 cup on the song "
                                  "and it has 0)"),
              std::string::npos)
        << lockedHard.err;

    // Three stars on the song open medium, as they open it on the panel.
    PreferenceStore(folder / "data").setInt("PREF_NUM_OF_MUSIC_STARS7", 3);
    const GameRun again = runGame(folder, autoplay + "7 --difficulty 2");
    ASSERT_EQ(again.status, 0) << again.err;
    const nlohmann::json replayed = nlohmann::json::parse(again.out);
    EXPECT_EQ(replayed.at("downloadBytes"), 0) << "on the device already";
    EXPECT_EQ(replayed.at("hearts").get<int>(), hearts - 1) << "one heart, none for the refused difficulty";

    const GameRun locked = runGame(folder, autoplay + "3");
    EXPECT_EQ(locked.status, 1);
    EXPECT_NE(locked.err.find("song 3 is locked by coins"), std::string::npos) << locked.err;
    const GameRun unknown = runGame(folder, autoplay + "999");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("no category of the content server lists song 999"), std::string::npos) << unknown.err;
}

// A song whose audio comes cut to half is refused and nothing of it is cached or scored: by its size when the song
// list gives it, by the level's beats past the audio's end when the list is one without sizes.
TEST(GameProgram, AutoplayOfACatalogueSongRefusesAnAudioCutShort) {
    const auto installed = std::filesystem::path(BEATFALL_ASSETS_DIR).parent_path() / "catalogue";
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "a list with sizes" : "a list without sizes");
        testing::TempDir folder;
        const auto catalogue = folder / "catalogue";
        std::filesystem::copy(installed, catalogue, std::filesystem::copy_options::recursive);
        const std::string audio = testing::readFile(catalogue / "musics" / "7.mp3");
        testing::writeFile(catalogue / "musics" / "7.mp3", audio.substr(0, audio.size() / 2));
        for (const auto& file : std::filesystem::directory_iterator(catalogue / "api" / "e")) {
            if (listed || !file.path().filename().string().starts_with("musics_")) continue;
            nlohmann::json list = nlohmann::json::parse(testing::readFile(file.path()));
            for (auto& song : list.at("Items")) song.erase("files");
            testing::writeFile(file.path(), list.dump());
        }
        const GameRun run =
            runGame(folder, "--data-dir " + dataDirOf(folder) + " autoplay --steps 1 --song 7 --content " + "'file://" +
                                catalogue.string() + "'");
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(listed ? "the song list gives " + std::to_string(audio.size())
                                      : std::string("before the level's last beat")),
                  std::string::npos)
            << run.err;
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder / "data")) {
            EXPECT_NE(file.path().filename(), "7.mp3") << file.path();
        }
    }
}

}  // namespace
}  // namespace beatfall
