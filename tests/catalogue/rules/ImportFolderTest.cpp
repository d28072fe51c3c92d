#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "catalogue/rules/ImportFolder.h"
#include "game/ContentCache.h"
#include "support/FileText.h"
#include "support/ProgressStore.h"
#include "support/SoundFiles.h"

namespace beatfall {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

void writeClicks(const fs::path& file) {
    testing::writeSoundFile(file, testing::SoundFormat::Wav, testing::clickTrack(8), 1, 44100);
}

class ImportFolderTest : public ::testing::Test {
protected:
    ImportFolderTest() { fs::create_directories(folder.path()); }

    testing::ProgressStore progress;
    SongImporter importer{ContentCache::onDevice()};
    ImportFolder folder{progress.folder() / ImportFolder::kFolderName};
};

// A song goes in and moves to imported/; a file that is no song moves to refused/ beside the reason, a second of
// the same name beside the first; the player's dropped original stays where it was.
TEST_F(ImportFolderTest, MovesEachEntryWhereItsOutcomeBelongs) {
    writeClicks(folder.path() / "clicks.wav");
    testing::writeFile(folder.path() / "notes.flac", "not a sound");
    const fs::path elsewhere = progress.folder() / "desktop";
    fs::create_directories(elsewhere);
    testing::writeFile(elsewhere / "notes.flac", "not a sound either");
    folder.bringIn(elsewhere / "notes.flac");

    const std::vector<fs::path> waiting = folder.waiting();
    ASSERT_THAT(waiting, ElementsAre(folder.path() / "clicks.wav", folder.path() / "notes (2).flac",
                                     folder.path() / "notes.flac"));
    std::vector<ImportFolder::Outcome> outcomes;
    for (const fs::path& entry : waiting) outcomes.push_back(folder.importEntry(importer, entry));

    EXPECT_TRUE(outcomes[0].imported());
    ASSERT_EQ(outcomes[0].songs.size(), 1u);
    EXPECT_TRUE(outcomes[0].songs[0].chartedFromAudio);
    EXPECT_TRUE(ContentCache::onDevice().hasSongFiles(outcomes[0].songs[0].id));
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "imported" / "clicks.wav"));
    EXPECT_FALSE(outcomes[2].imported());
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "refused" / "notes.flac"));
    EXPECT_THAT(testing::readFile(folder.path() / "refused" / "notes.flac.txt"),
                HasSubstr("notes.flac: its audio cannot be played"));
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "refused" / "notes (2).flac.txt"));
    EXPECT_TRUE(fs::is_regular_file(elsewhere / "notes.flac"));
    EXPECT_TRUE(folder.waiting().empty());
}

// A dropped folder is one entry: each song in it, however deep, goes in and the folder moves whole; a folder with
// nothing this game reads is refused whole.
TEST_F(ImportFolderTest, TakesAFolderAsOneSongFolder) {
    const fs::path songs = progress.folder() / "album";
    fs::create_directories(songs / "inner");
    writeClicks(songs / "one.wav");
    writeClicks(songs / "inner" / "two.wav");
    testing::writeFile(songs / "cover.txt", "a cover");
    const fs::path entry = folder.bringIn(songs);
    const ImportFolder::Outcome album = folder.importEntry(importer, entry);
    EXPECT_TRUE(album.imported());
    EXPECT_EQ(album.songs.size(), 2u);
    EXPECT_TRUE(fs::is_directory(folder.path() / "imported" / "album"));

    const fs::path empty = folder.path() / "empty";
    fs::create_directories(empty);
    testing::writeFile(empty / "readme.txt", "nothing");
    const ImportFolder::Outcome refused = folder.importEntry(importer, empty);
    EXPECT_FALSE(refused.imported());
    EXPECT_THAT(testing::readFile(folder.path() / "refused" / "empty.txt"), HasSubstr("no chart and no song"));
}

}  // namespace
}  // namespace beatfall
