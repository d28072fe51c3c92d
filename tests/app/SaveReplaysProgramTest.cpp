// `save export` carries each song's best replay from the data folder and `save import` puts it back; a replay
// that does not read is refused on its own, naming its song, and costs neither the progress nor the replay the
// device already holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/storage/PreferenceStore.h"
#include "play/rules/ReplayFile.h"
#include "support/FileText.h"
#include "support/GameProgram.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::GameRun;

// Single quotes keep a path with spaces as one argument. Nothing is escaped, so the path itself
// must not hold a single quote.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Builds the smallest replay these tests need, as file bytes. Seed, length and frame time are
// fixed, so two replays differ only by song and press time.
std::string replayOfSong(std::int64_t songId, std::int64_t pressAtMicros) {
    Replay replay;
    replay.levelId = songId;
    replay.randomState = Random(5).state();
    replay.audioMicros = 60'000'000;
    replay.frameSeconds = 1.0 / 60.0;
    // Events stand in time order: the choice at 0, then the press, which must fall within the 60
    // seconds of audio set above.
    replay.events = {{0, Replay::EventKind::Choice, 0, 1}, {pressAtMicros, Replay::EventKind::Press, 1, 1}};
    const std::vector<std::uint8_t> bytes = ReplayFile::write(replay);
    // Copied by range rather than as a C string, so zero bytes inside the replay survive.
    return {bytes.begin(), bytes.end()};
}

// The name is given apart from the bytes, so a test can file a replay under a song it does not
// belong to.
void writeReplay(const std::filesystem::path& data, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(data / "replays");
    testing::writeFile(data / "replays" / name, bytes);
}

// Each data name is a folder of its own under one temporary folder, so "old" and "new" act as two
// devices that share save.json.
GameRun runSave(const testing::TempDir& folder, const std::string& data, const std::string& action) {
    return testing::runGameProgram(folder.path(), "save " + action + " --data-dir " + quoted(folder / data));
}

TEST(SaveReplays, AnExportCarriesTheBestReplaysAndAnImportPutsThemBack) {
    testing::TempDir folder;
    const std::string first = replayOfSong(12, 1'500'000);
    const std::string second = replayOfSong(40, 2'500'000);
    writeReplay(folder / "old", "12.replay", first);
    writeReplay(folder / "old", "40.replay", second);
    // This stray file must not be exported: the save is expected to hold 2 replays, not 3.
    writeReplay(folder / "old", "notes.txt", "not a replay");
    PreferenceStore(folder / "old").setInt("PREF_COIN_COUNT", 55);

    const GameRun exported = runSave(folder, "old", "export " + quoted(folder / "save.json"));
    ASSERT_EQ(exported.status, 0) << exported.err;
    const nlohmann::json save = nlohmann::json::parse(testing::readFile(folder / "save.json"));
    EXPECT_EQ(save.at("beatfallSave"), 3);
    EXPECT_EQ(save.at("replays").size(), 2U) << save.at("replays");

    const GameRun imported = runSave(folder, "new", "import " + quoted(folder / "save.json"));
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(testing::readFile(folder / "new" / "replays" / "12.replay"), first);
    EXPECT_EQ(testing::readFile(folder / "new" / "replays" / "40.replay"), second);
    EXPECT_EQ(PreferenceStore(folder / "new").getInt("PREF_COIN_COUNT", 0), 55);
}

TEST(SaveReplays, ADamagedReplayIsRefusedAloneAndTheDevicesReplayStays) {
    testing::TempDir folder;
    std::string damaged = replayOfSong(12, 1'500'000);
    // Flipping one bit always changes the byte, whatever its value, and leaves the length as it
    // was.
    damaged[damaged.size() / 2] ^= 0x40;
    const std::string good = replayOfSong(40, 2'500'000);
    // A replay kept under another song's name is refused too: it would be watched as that song's.
    writeReplay(folder / "old", "12.replay", damaged);
    writeReplay(folder / "old", "40.replay", good);
    writeReplay(folder / "old", "41.replay", good);
    PreferenceStore(folder / "old").setInt("PREF_COIN_COUNT", 55);
    // The export succeeds even with both bad replays in the folder; they are refused only at
    // import.
    ASSERT_EQ(runSave(folder, "old", "export " + quoted(folder / "save.json")).status, 0);

    // Pressed at 3 s instead of 1.5 s, so its bytes differ from song 12's replay in the save and
    // an overwrite would show.
    const std::string kept = replayOfSong(12, 3'000'000);
    writeReplay(folder / "new", "12.replay", kept);
    const GameRun imported = runSave(folder, "new", "import " + quoted(folder / "save.json"));
    // Status 1 reports the refusals, though the good replay and the coins are still imported, as
    // checked below.
    EXPECT_EQ(imported.status, 1);
    EXPECT_NE(imported.err.find("the replay of song 12 does not read"), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find("the replay of song 41 is a replay of another song"), std::string::npos)
        << imported.err;
    EXPECT_EQ(testing::readFile(folder / "new" / "replays" / "12.replay"), kept);
    EXPECT_FALSE(std::filesystem::exists(folder / "new" / "replays" / "41.replay"));
    EXPECT_EQ(testing::readFile(folder / "new" / "replays" / "40.replay"), good);
    EXPECT_EQ(PreferenceStore(folder / "new").getInt("PREF_COIN_COUNT", 0), 55);
}

}  // namespace
}  // namespace beatfall
