// The player's own songs in the songs tab, drawn by the SDL2 backend under SDL's offscreen driver: the category
// "آهنگ‌های من" first among the server's, its list page with the imported song on the device, and the same
// tile when no content server answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalogue/DownloadHelper.h"
#include "catalogue/rules/ContentAddresses.h"
#include "catalogue/rules/MusicListRows.h"
#include "catalogue/rules/PlayerLibrary.h"
#include "catalogue/rules/SongImporter.h"
#include "economy/rules/HeartUtils.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "game/ContentCache.h"
#include "game/EngineBindings.h"
#include "support/FileText.h"
#include "support/LocalHttpServer.h"
#include "support/MenuPages.h"
#include "support/Screenshots.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"
#include "support/TimedSteps.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall::testing {
namespace {

// Each test builds an engine over a temporary folder, imports one song from a small chart, then
// loads the menu and takes a picture at a set second. The engine outlives the picture, so the
// checks read the live pages and list rather than pixels. makeEngine has to come first, since
// shoot dereferences the engine it builds, and importSong comes before shoot so that the song is
// there when the menu loads.
const std::filesystem::path kCatalogue = BEATFALL_CATALOGUE_DIR;

// One measure of four rows at 120 beats a minute: a beat lasts 0.5 s, so the notes fall at 0, 0.5,
// 1.0 and 1.5 s, one in each column. MUSIC must name the file importSong writes, and the title and
// "Hard" together make the row title checked below.
const char* kChart = R"(#TITLE:باد شمال;
#MUSIC:wind.ogg;
#BPMS:0=120;
#NOTES:dance-single::Hard:5:0,0,0,0,0:
1000
0100
0010
0001
;
)";

class PlayerLibraryScreenshot : public ::testing::Test {
protected:
    void makeEngine(const std::string& content) {
        engine = std::make_unique<Engine>(menuEngineOptions(folder / "data", content));
        bindings = std::make_unique<EngineBindings>(*engine);
        HeartUtils::increaseHeart(7);
        DownloadHelper::createIn(engine->screens().persistent());
        MenuScreenLayout::registerWith(*engine);
    }

    // Returns the id of the first song imported. at(0) throws when the import gave none, so a
    // failed import stops the test here.
    std::int32_t importSong() {
        testing::writeToneFile(folder / "wind.ogg", SoundFormat::OggVorbis, 6);
        testing::writeFile(folder / "wind.sm", kChart);
        SongImporter importer(ContentCache::onDevice());
        return importer.importFile(folder / "wind.sm").songs.at(0).id;
    }

    // Each step is a second and an action to run then; `at` is the second of the picture and must
    // leave a step time to show. A click at 0.6 with a picture at 1.8 leaves the list 1.2 s to
    // open.
    Picture shoot(const std::string& name, std::vector<std::pair<double, std::function<void()>>> steps, double at) {
        engine->screens().persistent().world().addChild("steps").addComponent<TimedSteps>().steps = std::move(steps);
        FortuneWheelTimer::updateLastWheelTurn();
        MenuPageScript::openInList() = true;
        engine->screens().load(MenuScreenLayout::kScreenName);
        const std::filesystem::path file = folder / (name + ".png");
        // EXPECT, because ASSERT cannot be used in a function that returns a value; callers check
        // loaded() instead.
        EXPECT_TRUE(shootEngine(*engine, file, at));
        keepForReview(file);
        return Picture(file);
    }

    // The pictures a reviewer looks at, when the build says where they go.
    static void keepForReview(const std::filesystem::path& file) {
        // Without the variable nothing is copied, and a failed copy goes into the error code
        // without failing the test.
        if (const char* shots = std::getenv("BEATFALL_REVIEW_SHOTS")) {
            std::error_code ignored;
            std::filesystem::create_directories(shots, ignored);
            std::filesystem::copy_file(file, std::filesystem::path(shots) / file.filename(),
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        }
    }

    // Members are destroyed in reverse order: the bindings before the engine they refer to, and
    // the folder last, after the engine that keeps its data there.
    TempDir folder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EngineBindings> bindings;
};

TEST_F(PlayerLibraryScreenshot, TheLibraryComesFirstAmongTheCategories) {
    makeEngine("file://" + kCatalogue.string());
    importSong();
    const Picture picture = shoot("my_songs_categories", {}, 2.0);
    ASSERT_TRUE(picture.loaded());
    const CategoryPageScript& page = categoryPageOf(*engine);
    // The library's tile and three from the catalogue; asserted before the tiles are indexed.
    ASSERT_EQ(page.tiles().size(), 4U);
    EXPECT_EQ(page.tiles()[0]->title->label->text, PlayerLibrary::kName);
    EXPECT_FALSE(page.tiles()[0]->showsCover()) << "it has no cover: its placeholder shows";
    EXPECT_TRUE(page.tiles()[1]->showsCover());
}

TEST_F(PlayerLibraryScreenshot, ItsListShowsTheImportedSongOnTheDevice) {
    makeEngine("file://" + kCatalogue.string());
    const std::int32_t id = importSong();
    const Picture picture =
        shoot("my_songs_list", {{0.6, [this] { categoryPageOf(*engine).tiles().at(0)->onClick(); }}}, 1.8);
    ASSERT_TRUE(picture.loaded());
    ListController* list = openList(*engine);
    ASSERT_NE(list, nullptr);
    const auto& rows = list->musicsItemListData();
    // Found by id, so the row's place in the list does not matter.
    const auto row = MusicListRows::indexOf(rows, id);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(rows[*row].title, "باد شمال [Hard]");
    EXPECT_TRUE(rows[*row].isMusicDownloaded());
    EXPECT_EQ(list->numOfNotDownloadedMusic(), 0);
}

TEST_F(PlayerLibraryScreenshot, OfflineTheLibraryStillShows) {
    // Nothing listens on this port, so the categories cannot be fetched.
    makeEngine("http://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()));
    importSong();
    const Picture picture = shoot("my_songs_offline", {}, 2.0);
    ASSERT_TRUE(picture.loaded());
    const CategoryPageScript& page = categoryPageOf(*engine);
    ASSERT_EQ(page.tiles().size(), 1U);
    EXPECT_EQ(page.tiles()[0]->title->label->text, PlayerLibrary::kName);
    // The library's tile is enough to keep the retry panel away, even with no server.
    EXPECT_FALSE(page.retryPanel->activeSelf());
}

}  // namespace
}  // namespace beatfall::testing
