// The music list's rows in every state and the difficulty panel, drawn by the SDL2 backend under SDL's offscreen
// driver, written to PNG and read back. The covers are pictures this test paints and saves as JPEG, as the
// content server sends them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../catalogue/ScriptedSongDownloads.h"
#include "catalogue/MyListItem.h"
#include "catalogue/SelectLevelScript.h"
#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RecyclingList.h"
#include "engine/runtime/ScrollView.h"
#include "engine/sdl/SdlBackend.h"
#include "game/EngineBindings.h"
#include "game/PanelLook.h"
#include "play/rules/BestReplays.h"
#include "screens/MusicRowLayout.h"
#include "screens/SelectLevelLayout.h"
#include "screens/ViewKit.h"
#include "support/FileText.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::Picture;
using testing::Rgb;

constexpr int kWidth = 540;
constexpr int kHeight = 1170;  // a tall phone: the canvas is 1080 × 2340 units, half a pixel each
// Canvas units count from the centre with y upwards: 1170 to the top edge less 230 gives 940,
// which is 115 pixels below the top of the picture.
constexpr float kListTop = 2340 / 2.0F - 230;
// The 14 is the gap that build gives the list as _spacing. The two must stay equal, or rowCentreY
// drifts further off with every row.
constexpr float kRowStep = MusicRowLayout::kRowSize.y + 14;

// An album cover: a diagonal blend of two lane colours with a bright disc, saved as JPEG.
void paintCover(const std::filesystem::path& file, Color from, Color to, float disc) {
    std::filesystem::create_directories(file.parent_path());
    constexpr int kSize = 256;
    // The deleter frees the surface on every way out, including the early return of a failed
    // assertion.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
    ASSERT_NE(surface, nullptr);
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Runs along the diagonal from 0 at the top left to 510 / 512, just under 1, at the
            // bottom right.
            const float t = static_cast<float>(x + y) / (2.0F * kSize);
            float r = from.r + (to.r - from.r) * t;
            float g = from.g + (to.g - from.g) * t;
            float b = from.b + (to.b - from.b) * t;
            const float dx = static_cast<float>(x) - kSize * 0.62F;
            const float dy = static_cast<float>(y) - kSize * 0.4F;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // The disc is brightest at its centre, where each channel moves 80% of the way to
            // white, and fades to nothing at its rim. The result stays at or below 1, so the
            // conversion to bytes cannot overflow.
            if (distance < disc) {
                const float glow = 1 - distance / disc;
                r = r + (1 - r) * glow * 0.8F;
                g = g + (1 - g) * glow * 0.8F;
                b = b + (1 - b) * glow * 0.8F;
            }
            // Dark rings 3 pixels wide, every 28 pixels from the disc's centre and only outside
            // it. With a disc of 60 the ring at 56 is left out and the first whole one starts at
            // 84.
            if (std::fmod(distance, 28.0F) < 3 && distance > disc) {
                r *= 0.7F;
                g *= 0.7F;
                b *= 0.7F;
            }
            // Rows are stepped by the pitch, which is in bytes and may be wider than 256 × 4.
            // RGBA32 fixes the byte order as red, green, blue, alpha on every platform.
            Uint8* pixel = pixels + y * surface->pitch + x * 4;
            pixel[0] = static_cast<Uint8>(r * 255);
            pixel[1] = static_cast<Uint8>(g * 255);
            pixel[2] = static_cast<Uint8>(b * 255);
            pixel[3] = 255;
        }
    }
    ASSERT_EQ(IMG_SaveJPG(surface.get(), file.c_str(), 90), 0) << IMG_GetError();
}

// Says outright that the song is not downloaded, so its row does not depend on files. The one
// playable entry turns this around afterwards.
MusicItemWrapper song(std::int32_t id, std::string title) {
    MusicItemWrapper entry;
    entry.id = id;
    entry.title = std::move(title);
    entry.setMusicDownloaded(false);
    return entry;
}

// The sum of the three channels, from 0 for black to 765 for white.
int brightness(Rgb color) { return color.r + color.g + color.b; }

// How many pixels of a box are close to a colour.
int pixelsNear(const Picture& picture, Rgb wanted, int left, int top, int right, int bottom, int tolerance = 40) {
    // The tolerance applies to each channel by itself, and the right and bottom edges are not
    // counted. A box from 300 to 420 by 450 to 480 therefore holds 3600 pixels.
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Rgb seen = picture.at(x, y);
            if (std::abs(seen.r - wanted.r) <= tolerance && std::abs(seen.g - wanted.g) <= tolerance &&
                std::abs(seen.b - wanted.b) <= tolerance) {
                ++count;
            }
        }
    }
    return count;
}

// The screen y (pixels) of a row's centre.
int rowCentreY(int index) {
    // Finds the row's centre in canvas units, then halves it and turns the axis over, since pixels
    // count downwards from the top. It assumes an unscrolled list.
    const float canvasY = kListTop - kRowStep * static_cast<float>(index) - MusicRowLayout::kRowSize.y / 2;
    return static_cast<int>(kHeight / 2.0F - canvasY / 2);
}

// The constructor prepares the covers, the eight entries and the screen; shoot runs the engine and
// returns the picture. Tests change entries, viewportHeight, startOffset and showPanel between the
// two, and build reads them when the screen is made, so a change after shoot has no effect.
class MusicListScreenshotTest : public ::testing::Test {
protected:
    // The images folder lies inside the temporary folder, which is declared first and so exists by
    // now. The driver is chosen here, before shoot creates the backend that starts the video.
    MusicListScreenshotTest() : downloads(folder / "images") {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        EngineOptions options;
        options.paths.dataDir = folder / "data";
        options.paths.assetsDir = Paths::defaultAssetsDir();
        engine = std::make_unique<Engine>(options);
        bindings = std::make_unique<EngineBindings>(*engine);
        // Less than the 250 that the coin-locked song asks for below.
        HeartUtils::increaseCoin(180);

        paintCover(downloads.coverPath(11), PanelLook::kLanes[0], PanelLook::kLanes[4], 60);
        paintCover(downloads.coverPath(12), PanelLook::kLanes[2], PanelLook::kLanes[3], 48);
        paintCover(downloads.coverPath(13), PanelLook::kLanes[1], PanelLook::kLanes[0], 70);
        paintCover(downloads.coverPath(14), PanelLook::kLanes[4], PanelLook::kLanes[2], 40);
        paintCover(downloads.coverPath(15), PanelLook::kLanes[3], PanelLook::kLanes[4], 56);
        paintCover(downloads.coverPath(17), PanelLook::kLanes[0], PanelLook::kLanes[1], 64);

        MusicItemWrapper playable = song(11, "باران - گروه شب");
        playable.setMusicDownloaded(true);
        playable.setLevel({.crownCount = 3, .cupCount = 2, .starCount = 3});
        MusicItemWrapper downloading = song(12, "Neon Skyline - Citylights");
        downloads.startDownload(downloading);
        // Holds the download at 62%, so the picture shows a steady progress row.
        downloads.moveOn(12, 0.62F);
        MusicItemWrapper coins = song(13, "ریتم صبح - آوا");
        coins.coinPrice = 250;
        MusicItemWrapper video = song(14, "Golden Hour - Sunset Trio");
        video.viedoNeeded = 1;
        MusicItemWrapper stars = song(15, "موج - دریا");
        stars.minStar = 12;
        MusicItemWrapper header;
        header.id = MusicItemWrapper::kHeaderRowId;
        MusicItemWrapper ad(std::make_shared<NativeAd>(NativeAd{.id = "house-store",
                                                                .title = "قلب تمام شد؟",
                                                                .description = "از فروشگاه قلب و سکه بگیر و بدون وقفه ادامه بده.",
                                                                .callToAction = "فروشگاه",
                                                                .iconUrl = "shape:heart"}));
        MusicItemWrapper free = song(17, "Free Fall - Beatfall");
        // The tests address rows by their place here: 0 playable, 1 header, 2 downloading, 3
        // coins, 4 ad, 5 video, 6 stars, 7 free. Reordering the list moves every box they look at.
        entries = {playable, header, downloading, coins, ad, video, stars, free};
        totals = {.crownCount = 3, .cupCount = 2, .starCount = 3};

        engine->screens().registerScreen("songs", ScreenDefinition{{}, [this](Scene& scene) { build(scene); }});
        engine->screens().load("songs");
    }
    // Takes the driver back out of the environment, so tests that run later in the same process
    // are not affected.
    ~MusicListScreenshotTest() override { ::unsetenv("SDL_VIDEODRIVER"); }

    void build(Scene& scene) {
        Node& canvas = scene.canvas();
        ViewKit::addShape(canvas, "Night", Shape::Rect, {0, 0}, {1080, 2600}, PanelLook::kNight);
        ViewKit::addShape(canvas, "Glow", Shape::Circle, {380, 900}, {900, 900}, PanelLook::kLanes[4].withAlpha(0.06F));
        ViewKit::addShape(canvas, "Glow2", Shape::Circle, {-420, -700}, {1000, 1000},
                          PanelLook::kLanes[0].withAlpha(0.05F));
        Node& bar = ViewKit::addShape(canvas, "Bar", Shape::Rect, {0, 2340 / 2.0F - 100}, {1080, 200}, PanelLook::kDusk);
        bar.order = 5;
        PanelLook::text(bar, "Category", {460, 0}, "آهنگ‌های تازه", 56, Color::white(), true, TextAlign::Right).order = 1;
        ViewKit::addShape(bar, "Edge", Shape::Rect, {0, -100}, {1080, 4}, PanelLook::kLanes[4].withAlpha(0.6F)).order = 1;

        // With the default height of 2090 the list reaches from 940 down to -1150, which leaves 20
        // units above the canvas's bottom edge at -1170.
        const float viewport = viewportHeight;
        list = &RecyclingList::create(canvas, "Songs", {0, kListTop - viewport / 2}, {1080, viewport});
        list->_spacing = 14;
        // Fills a row view each time the list hands it an index. The header and the ad have marker
        // ids and setters of their own; everything else is a song. It is set before ResetList, so
        // the first rows are filled too.
        list->onItemLoaded = [this](ListItemBase& row) {
            MyListItem& item = *row.node().getComponent<MyListItem>();
            const MusicItemWrapper& entry = entries.at(static_cast<std::size_t>(row.Index));
            if (entry.id == MusicItemWrapper::kHeaderRowId) {
                item.setNotDownloadHeader();
            } else if (entry.id == MusicItemWrapper::kAdRowId) {
                item.setAd(entry.getNativeAdResponseId());
            } else {
                item.setData(entry);
            }
        };
        MusicRowLayout::Bindings rowBindings;
        // The rows get pointers to members of the fixture, which outlive the screen's use of them.
        rowBindings.downloads = &downloads;
        rowBindings.allMusicLevelCounts = &totals;
        list->ResetList(static_cast<std::int32_t>(entries.size()), MusicRowLayout::rowTemplate(rowBindings));
        panel = &SelectLevelLayout::build(canvas, nullptr, nullptr);
        panel->node().setActive(showPanel);
        // Comes after ResetList, so the list already has its rows when it is scrolled.
        list->_scrollRect->setOffset(startOffset);
    }

    Picture shoot(const std::string& name) {
        SdlBackendOptions window;
        window.width = kWidth;
        window.height = kHeight;
        window.screenshotFile = folder / (name + ".png");
        window.screenshotAt = 0.5;
        // The software renderer needs no graphics hardware, so the picture can be drawn on a build
        // machine.
        window.renderDrivers = {"software"};
        SdlBackend backend(*engine, window);
        // Runs the engine's loop until the screenshot is taken; 0 means a normal end. EXPECT is
        // used because shoot returns a value, and the tests check loaded() before they read any
        // pixel.
        EXPECT_EQ(backend.run(), 0);
        testing::keepForViewing(*window.screenshotFile);
        return Picture(*window.screenshotFile);
    }

    // Declared first and so destroyed last: the covers, the engine's data and the screenshots all
    // lie in it. For the same reason bindings follows the engine it refers to.
    testing::TempDir folder;
    testing::ScriptedSongDownloads downloads;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EngineBindings> bindings;
    std::vector<MusicItemWrapper> entries;
    LevelCounts totals;
    // Both pointers are set by build and are null until the screen is made. They stay valid after
    // shoot, because the engine that owns the scene is still there.
    RecyclingList* list = nullptr;
    SelectLevelScript* panel = nullptr;
    bool showPanel = false;
    float viewportHeight = 2340 - 230 - 20;
    float startOffset = 0;
};

TEST_F(MusicListScreenshotTest, EveryRowStateInOneList) {
    const Picture picture = shoot("music-list");
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.height(), kHeight);
    // The action button's centre, 355 canvas units apart from the card's middle when doubled: 270
    // - 177.5 gives pixel 92.
    const int actionX = static_cast<int>(kWidth / 2.0F - 355 / 2.0F);
    // Counts near a row's action button, by default in a box of 80 × 60 pixels. The limits below
    // are well under a full box, since icons, text and smoothed edges take up part of it.
    const auto around = [&](Rgb colour, int row, int halfWidth = 40, int halfHeight = 30) {
        const int y = rowCentreY(row);
        return pixelsNear(picture, colour, actionX - halfWidth, y - halfHeight, actionX + halfWidth, y + halfHeight);
    };
    EXPECT_GT(around({0, 200, 140}, 0), 300) << "the playable song's green start button";
    EXPECT_GT(pixelsNear(picture, {255, 205, 60}, 300, rowCentreY(1) - 15, 520, rowCentreY(1) + 15), 60)
        << "the golden header";
    EXPECT_GT(around({255, 255, 255}, 2, 60, 16), 40) << "the download's white percentage";
    EXPECT_GT(around({255, 205, 60}, 3, 60, 30), 200) << "the buy button's golden rim and coin";
    EXPECT_GT(around({0, 216, 255}, 4, 50, 20), 300) << "the ad's cyan call to action";
    EXPECT_GT(around({255, 38, 240}, 5, 55, 20), 300) << "the video button";
    EXPECT_GT(around({0, 216, 255}, 7), 300) << "the free song's download button";
    // The playable song's cover is drawn, the coin-locked one's dimmed.
    const int coverX = static_cast<int>(kWidth / 2.0F + 385 / 2.0F);
    // A point right of and above the cover's middle, towards the painted disc, where a drawn cover
    // is bright.
    EXPECT_GT(brightness(picture.at(coverX + 20, rowCentreY(0) - 15)), 300);
    EXPECT_LT(brightness(picture.at(coverX + 20, rowCentreY(3) - 15)), brightness(picture.at(coverX + 20, rowCentreY(0) - 15)));
}

// A shorter window scrolled by half a row: the rows are cut at both of its edges and nothing shows below it.
TEST_F(MusicListScreenshotTest, AScrolledListCutsItsRowsAtTheWindow) {
    // A copy to loop over, because adding to entries while walking it would invalidate the loop's
    // iterators.
    const std::vector<MusicItemWrapper> first = entries;
    for (MusicItemWrapper entry : first) {
        // Songs get new ids, 11 becoming 111, so no id appears twice. The header and ad keep
        // theirs, since build recognises them by those ids.
        if (entry.id > 0) entry.id += 100;
        entries.push_back(entry);
    }
    viewportHeight = 1500;
    startOffset = kRowStep * 2.5F;
    const Picture picture = shoot("music-list-scrolled");
    ASSERT_TRUE(picture.loaded());
    // The window ends at canvas y 940 - 1500 = -560, which is pixel 585 + 280 = 865. The two
    // samples lie 6 pixels on either side, clear of a smoothed edge.
    const int windowBottom = static_cast<int>(kHeight / 2.0F - (kListTop - 1500) / 2);
    const int cardX = kWidth / 2;
    const Rgb inside = picture.at(cardX, windowBottom - 6);
    const Rgb below = picture.at(cardX, windowBottom + 6);
    EXPECT_GT(brightness(inside), brightness(below) + 20) << "a row's card stops at the window's edge";
    EXPECT_LT(brightness(below), 60) << "the night shows below the window";
    // Samples down to the picture's bottom, so a row drawn further below the window is caught as
    // well as one that crosses its edge.
    for (int y = windowBottom + 4; y < kHeight; y += 20) {
        ASSERT_LT(brightness(picture.at(cardX, y)), 80) << "nothing of the list below its window, at y " << y;
    }
}

TEST_F(MusicListScreenshotTest, TheDifficultyPanelOverTheList) {
    // The records are stored before shoot, because the panel and the level counts read them when
    // the screen is built.
    DBUtils::setStarsCountForece(11, 3);
    DBUtils::setCrownCount(11, 2);
    DBUtils::setMusicBest(11, 12480, 30000);
    MusicItemWrapper chosen = entries.front();
    chosen.leaderboardId = "CgkI4ZqH8vYFEAIQBw";
    chosen.setLevel(DBUtils::getLevelCounts(11));
    // The panel takes its song from this static selection and not from a row tap, so it has to be
    // set before the screen is made.
    SelectLevelScript::setSelectedMusicItemWrapper(chosen);
    showPanel = true;
    const Picture picture = shoot("difficulty-panel");
    ASSERT_TRUE(picture.loaded());
    EXPECT_LT(brightness(picture.at(10, 1100)), 120) << "the list is shaded";
    const int centre = kHeight / 2;
    // Easy (green) and medium (orange) open, hard locked (grey).
    EXPECT_GT(pixelsNear(picture, {0, 204, 120}, 300, centre - 135, 420, centre - 105, 50), 200) << "easy";
    EXPECT_GT(pixelsNear(picture, {217, 75, 0}, 300, centre - 25, 420, centre + 5, 50), 200) << "medium";
    // The three cards sit 110 pixels apart around the middle. The grey one gets a tolerance of 20
    // instead of 50, as its colour is close to the dark background.
    EXPECT_GT(pixelsNear(picture, {56, 51, 76}, 300, centre + 85, 420, centre + 115, 20), 200) << "hard, grey";
    EXPECT_EQ(panel->selectLevelDialogText->label->text, DifficultyOffer::kHardNeeds);
}

// A song that keeps its best play's replay offers it to watch, under the cards.
TEST_F(MusicListScreenshotTest, TheDifficultyPanelOffersTheKeptBestReplayToWatch) {
    DBUtils::setStarsCountForece(11, 3);
    const std::filesystem::path kept = BestReplays::fileOf(engine->paths().dataDir, 11);
    std::filesystem::create_directories(kept.parent_path());
    // The panel is only asked to offer the replay, not to play it, so these four bytes in the
    // right place are enough for the button to show.
    testing::writeFile(kept, "BFRP");
    MusicItemWrapper chosen = entries.front();
    chosen.setLevel(DBUtils::getLevelCounts(11));
    SelectLevelScript::setSelectedMusicItemWrapper(chosen);
    showPanel = true;
    const Picture picture = shoot("difficulty-panel-watch");
    ASSERT_TRUE(picture.loaded());
    // Checks the button's parents too, so it fails if the button is on but the panel around it is
    // hidden.
    ASSERT_TRUE(panel->watchBestBtn->activeInHierarchy());
    // The button's colour across its middle, below the requirement's line.
    const int y = kHeight / 2 + 250;
    EXPECT_GT(pixelsNear(picture, {255, 240, 0}, 160, y - 15, 380, y + 15, 60), 1000) << "the watch button";
}

}  // namespace
}  // namespace beatfall
