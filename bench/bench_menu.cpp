// The menu's music list: a cold start to the menu's first frame on the sample catalogue the build publishes (the
// engine, the game's bindings, the window and the screen made afresh in a new data folder), and scrolling the real
// list screen (ListController over the recycling list, fed by the content client) of 500 songs read from a
// file:// catalogue, its update timed frame by frame; and switching the menu's tabs, counting the textures made
// after each tab's first visit.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "OffscreenVideo.h"
#include "catalogue/CameraListScript.h"
#include "catalogue/CategoryItemScript.h"
#include "catalogue/CategoryPageScript.h"
#include "catalogue/DownloadHelper.h"
#include "catalogue/ListController.h"
#include "economy/rules/DBUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RecyclingList.h"
#include "engine/runtime/ScrollView.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlVideo.h"
#include "game/EngineBindings.h"
#include "screens/MenuScreenLayout.h"
#include "support/MenuPages.h"
#include "wheel/FortuneWheelManager.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A fresh data folder, the engine and the game's bindings on the sample catalogue, and an offscreen window of the
// given size drawn by the given renderer (software unless told); not ready (the benchmark skipped with the reason)
// when no window opens.
class OffscreenMenu {
public:
    OffscreenMenu(benchmark::State& state, const std::string& folder, int width = 540, int height = 960,
                  const std::string& driver = "software")
        : dataDir_(freshFolder(folder)),
          engine_(testing::menuEngineOptions(dataDir_, "file://" + std::string(BEATFALL_CATALOGUE_DIR))),
          bindings_(engine_),
          window_(bench::offscreenVideo(state, driver, width, height)) {
        if (window_) renderer_.emplace(window_->renderer(), engine_.resources());
    }
    ~OffscreenMenu() {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
    OffscreenMenu(const OffscreenMenu&) = delete;
    OffscreenMenu& operator=(const OffscreenMenu&) = delete;

    bool ready() const { return renderer_.has_value(); }
    Engine& engine() { return engine_; }
    SdlRenderer& renderer() { return *renderer_; }
    SDL_Renderer* sdl() { return window_->renderer(); }

private:
    static std::filesystem::path freshFolder(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder);
        return folder;
    }

    std::filesystem::path dataDir_;
    Engine engine_;
    EngineBindings bindings_;
    std::unique_ptr<SdlVideo> window_;
    std::optional<SdlRenderer> renderer_;
};

void frame(Engine& engine) {
    engine.beginFrame(1.0 / 60);
    engine.update();
    engine.endFrame();
}

Node* menuNode(Engine& engine, const char* path) {
    Scene* scene = engine.screens().current();
    if (scene == nullptr || scene->name() != MenuScreenLayout::kScreenName) return nullptr;
    return scene->canvas().find(path);
}

// The menu as the game opens it: the content client kept across screens, the screen loaded, its home pane made.
void openMenu(Engine& engine) {
    DownloadHelper::createIn(engine.screens().persistent());
    MenuScreenLayout::registerWith(engine);
    engine.screens().load(MenuScreenLayout::kScreenName);
    while (menuNode(engine, MenuScreenLayout::kHomePane) == nullptr) frame(engine);
}

CategoryPageScript* categoriesOf(Engine& engine) {
    Node* node = menuNode(engine, MenuScreenLayout::kCategoryPane);
    return node != nullptr ? node->getComponent<CategoryPageScript>() : nullptr;
}

// The list page of the first category, opened as the list tab and its tile are tapped once the categories came.
ListController* listOf(Engine& engine) {
    CategoryPageScript* categories = categoriesOf(engine);
    if (categories == nullptr) return nullptr;
    if (CameraListScript* page = categories->openList()) return page->listController;
    if (!categories->node().activeSelf()) menuNode(engine, "Tabbar/ListTab")->button->onClick();
    if (!categories->tiles().empty()) categories->tiles().front()->onClick();
    return nullptr;
}

bool songsShown(Engine& engine) {
    const ListController* list = listOf(engine);
    return list != nullptr && !list->musicsItemListData().empty() && list->musicsItemListData().back().id > 0;
}

void BM_ColdStartToTheMenusFirstFrame(benchmark::State& state) {
    const std::filesystem::path catalogue = BEATFALL_CATALOGUE_DIR;
    double worstFirstFrameMs = 0;
    double worstSongsMs = 0;
    int run = 0;
    for (auto _ : state) {
        const std::filesystem::path dataDir =
            std::filesystem::temp_directory_path() / ("beatfall-bench-menu-" + std::to_string(run++));
        std::filesystem::remove_all(dataDir);
        const auto started = Clock::now();
        Engine engine(testing::menuEngineOptions(dataDir, "file://" + catalogue.string()));
        EngineBindings bindings(engine);
        std::unique_ptr<SdlVideo> window = bench::offscreenVideo(state, "software");
        if (!window) return;
        SdlRenderer renderer(window->renderer(), engine.resources());
        openMenu(engine);
        renderer.draw(engine);
        const double firstFrameMs = msSince(started);
        // The list tab, a category and its songs from the file:// catalogue a few frames later.
        while (!songsShown(engine) && msSince(started) < 5000) {
            frame(engine);
            renderer.draw(engine);
        }
        worstFirstFrameMs = std::max(worstFirstFrameMs, firstFrameMs);
        worstSongsMs = std::max(worstSongsMs, msSince(started));
        std::filesystem::remove_all(dataDir);
    }
    state.counters["worstFirstFrameMs"] = worstFirstFrameMs;
    state.counters["worstSongsShownMs"] = worstSongsMs;
}

BENCHMARK(BM_ColdStartToTheMenusFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// One category of 500 songs, every fifth one on the device's records, each with a cover (the sample's first).
std::filesystem::path writeCatalogue(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "api/e");
    std::filesystem::create_directories(folder / "images");
    const std::filesystem::path cover = std::filesystem::path(BEATFALL_CATALOGUE_DIR) / "images" / "2.jpg";
    for (int id = 2; id < 502; ++id) {
        std::filesystem::copy_file(cover, folder / "images" / (std::to_string(id) + ".jpg"));
    }
    nlohmann::json categories = {
        {"Items",
         {{{"id", "all"}, {"name", "همه"}, {"icon", "images/cat_all.jpg"}, {"musicList", "api/e/musics_all.css"}}}}};
    std::ofstream(folder / "api/e/categories_Caffe.css") << categories.dump();
    nlohmann::json songs = nlohmann::json::array();
    for (int i = 0; i < 500; ++i) {
        const int id = 2 + i;
        songs.push_back({{"coinPrice", i % 7 == 1 ? 50 + i : 0},
                         {"id", id},
                         {"leaderboardId", ""},
                         {"metadataUrl", "levels/" + std::to_string(id) + ".txt"},
                         {"minCrown", 0},
                         {"minCup", 0},
                         {"minDiamond", 0},
                         {"minScore", 0},
                         {"minStar", i % 13 == 3 ? 5 : 0},
                         {"msl", 30000},
                         {"previewUrl", "previews/" + std::to_string(id) + ".mp3"},
                         {"title", "Song " + std::to_string(i) + " - Band " + std::to_string(i % 37)},
                         {"viedoNeeded", i % 11 == 2 ? 1 : 0}});
    }
    std::ofstream(folder / "api/e/musics_all.css") << nlohmann::json{{"Items", songs}}.dump();
    return folder;
}

void BM_ScrollTheMenusMusicListOf500(benchmark::State& state) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "beatfall-bench-menu-list";
    std::filesystem::remove_all(root);
    const std::filesystem::path catalogue = writeCatalogue(root / "catalogue");
    Engine engine(testing::menuEngineOptions(root / "data", "file://" + catalogue.string()));
    EngineBindings bindings(engine);
    for (int id = 2; id < 502; id += 5) {
        MusicItemWrapper entry;
        entry.id = id;
        DBUtils::insertMusicInDb(entry);
    }
    FortuneWheelTimer::updateLastWheelTurn();  // a player past the first launch: no free spin over the menu
    openMenu(engine);
    const auto started = Clock::now();
    while (!songsShown(engine) && msSince(started) < 10000) frame(engine);
    ListController* list = listOf(engine);
    if (list == nullptr || list->musicsItemListData().size() < 500) {
        state.SkipWithError("the list did not show the catalogue");
        return;
    }
    RecyclingList& rows = *list->node().getComponent<RecyclingList>();
    ScrollView& scroll = *rows._scrollRect;
    double worstUpdateMs = 0;
    double totalUpdateMs = 0;
    std::int64_t frames = 0;
    std::int64_t framesOver4Ms = 0;
    for (auto _ : state) {
        for (const int direction : {1, -1}) {
            for (;;) {
                const auto frameStart = Clock::now();
                engine.beginFrame(1.0 / 60);
                scroll.setOffset(scroll.offset() + 90.0F * static_cast<float>(direction));
                engine.update();
                engine.endFrame();
                const double ms = msSince(frameStart);
                worstUpdateMs = std::max(worstUpdateMs, ms);
                totalUpdateMs += ms;
                framesOver4Ms += ms > 4 ? 1 : 0;
                ++frames;
                if (direction > 0 ? scroll.offset() >= scroll.maxOffset() : scroll.offset() <= 0) break;
            }
        }
    }
    state.counters["rows"] = static_cast<double>(list->musicsItemListData().size());
    state.counters["worstUpdateMs"] = worstUpdateMs;
    state.counters["meanUpdateMs"] = totalUpdateMs / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["framesOver4Ms"] = static_cast<double>(framesOver4Ms);
    state.counters["rowViews"] = static_cast<double>(rows._content->children().size());
    state.counters["rowsMoved"] = static_cast<double>(rows.rowsMoved());
    std::filesystem::remove_all(root);
}

BENCHMARK(BM_ScrollTheMenusMusicListOf500)->Unit(benchmark::kMillisecond)->Iterations(1);

// The menu's tabs switched many times on the offscreen software renderer, each pane drawn a few frames: after
// each tab's first visit (the categories' covers come then) a switch makes no new texture, since the panes are
// made once and only shown or hidden.
void BM_SwitchTheMenusTabs(benchmark::State& state) {
    OffscreenMenu menu(state, "beatfall-bench-menu-tabs");
    if (!menu.ready()) return;
    Engine& engine = menu.engine();
    SdlRenderer& renderer = menu.renderer();
    openMenu(engine);
    // The free spin is due, so the wheel opens over the home page and the player closes it: its button then reads
    // "ready" and no countdown on the page changes a label while the tabs are switched.
    frame(engine);
    menuNode(engine, "fortuneWheel")->getComponent<FortuneWheelManager>()->hide();
    const char* tabs[] = {"Tabbar/HomeTab", "Tabbar/ListTab", "Tabbar/StoreTab"};
    auto show = [&](const char* tab, int frames) {
        double worst = 0;
        menuNode(engine, tab)->button->onClick();
        for (int i = 0; i < frames; ++i) {
            const auto started = Clock::now();
            frame(engine);
            renderer.draw(engine);
            worst = std::max(worst, msSince(started));
        }
        return worst;
    };
    // The first visits: the categories and their covers come from the file:// catalogue.
    for (const char* tab : tabs) show(tab, 30);
    CategoryPageScript* categories = categoriesOf(engine);
    const auto waited = Clock::now();
    auto coversShown = [&] {
        for (CategoryItemScript* tile : categories->tiles()) {
            if (!tile->showsCover()) return false;
        }
        return !categories->tiles().empty();
    };
    show(tabs[1], 1);
    while (!coversShown() && msSince(waited) < 10000) show(tabs[1], 1);
    for (const char* tab : tabs) show(tab, 10);
    const std::uint64_t before = renderer.texturesCreated();
    double worstFrameMs = 0;
    std::int64_t switches = 0;
    for (auto _ : state) {
        for (const char* tab : tabs) {
            worstFrameMs = std::max(worstFrameMs, show(tab, 3));
            ++switches;
        }
    }
    state.counters["texturesAfterFirstVisits"] = static_cast<double>(renderer.texturesCreated() - before);
    state.counters["worstFrameMs"] = worstFrameMs;
    state.counters["switches"] = static_cast<double>(switches);
}

BENCHMARK(BM_SwitchTheMenusTabs)->Unit(benchmark::kMillisecond)->Iterations(50);

// The frames around the switch to the menu at 540 x 960: from asking for the screen until it has drawn 30 frames,
// each whole frame (update and drawing) timed, the menu's first frame coming from nothing made before it. Measured
// both ways in one run: the menu built in the frame that switches to it (the old screen gone first), and built ahead
// while the old screen still shows, its looks made over the frames before the switch. Reported: the frame that
// switches, the worst of the 30 after it, and the worst of those before it (where building ahead spends its time).
void theFramesThatOpenTheMenu(benchmark::State& state, const std::string& driver) {
    const bool buildsAhead = state.range(0) != 0;
    double worstSwitchMs = 0;
    double worstAfterMs = 0;
    double worstBeforeMs = 0;
    int worstFramesBefore = 0;
    std::uint64_t texturesAtSwitch = 0;
    int run = 0;
    for (auto _ : state) {
        OffscreenMenu menu(state, "beatfall-bench-menu-open-" + std::to_string(run++), 540, 960, driver);
        if (!menu.ready()) return;
        Engine& engine = menu.engine();
        SdlRenderer& renderer = menu.renderer();
        DownloadHelper::createIn(engine.screens().persistent());
        engine.screens().registerScreen(MenuScreenLayout::kScreenName,
                                        ScreenDefinition{{}, &MenuScreenLayout::build, buildsAhead});
        for (int i = 0; i < 10; ++i) {
            frame(engine);
            renderer.draw(engine);
        }
        engine.screens().load(MenuScreenLayout::kScreenName);
        int framesBefore = 0;
        int afterSwitch = -1;
        while (afterSwitch < 30) {
            const std::uint64_t textures = renderer.texturesCreated();
            const auto started = Clock::now();
            frame(engine);
            renderer.draw(engine);
            SDL_RenderPresent(menu.sdl());
            const double ms = msSince(started);
            if (afterSwitch < 0 && menuNode(engine, MenuScreenLayout::kHomePane) != nullptr) {
                afterSwitch = 0;
                worstSwitchMs = std::max(worstSwitchMs, ms);
                texturesAtSwitch = std::max(texturesAtSwitch, renderer.texturesCreated() - textures);
            } else if (afterSwitch < 0) {
                worstBeforeMs = std::max(worstBeforeMs, ms);
                ++framesBefore;
            } else {
                worstAfterMs = std::max(worstAfterMs, ms);
            }
            if (afterSwitch >= 0) ++afterSwitch;
        }
        worstFramesBefore = std::max(worstFramesBefore, framesBefore);
    }
    state.counters["switchFrameMs"] = worstSwitchMs;
    state.counters["worstOf30AfterMs"] = worstAfterMs;
    state.counters["worstBeforeSwitchMs"] = worstBeforeMs;
    state.counters["framesBeforeSwitch"] = worstFramesBefore;
    state.counters["texturesAtSwitch"] = static_cast<double>(texturesAtSwitch);
}

void BM_TheFramesThatOpenTheMenu(benchmark::State& state) { theFramesThatOpenTheMenu(state, "software"); }
void BM_TheFramesThatOpenTheMenuOpenGL(benchmark::State& state) { theFramesThatOpenTheMenu(state, "opengl"); }

// Argument: 0 builds the menu in the frame that switches, 1 builds it ahead.
BENCHMARK(BM_TheFramesThatOpenTheMenu)->ArgName("buildsAhead")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TheFramesThatOpenTheMenuOpenGL)
    ->ArgName("buildsAhead")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The menu of a first launch at the window's size on the software renderer: the free spin is due, so the fortune
// wheel stands open over the home page. Each iteration is one whole frame, the engine's update and its drawing;
// the worst of them is reported too.
void BM_MenuWithTheWheelOpenSoftware(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    OffscreenMenu menu(state, "beatfall-bench-menu-wheel", width, height);
    if (!menu.ready()) return;
    Engine& engine = menu.engine();
    SdlRenderer& renderer = menu.renderer();
    engine.setScreenSize(width, height);
    openMenu(engine);
    FortuneWheelManager* wheel = menuNode(engine, "fortuneWheel")->getComponent<FortuneWheelManager>();
    for (int i = 0; i < 60; ++i) {
        frame(engine);
        renderer.draw(engine);
    }
    if (!wheel->isShown()) {
        state.SkipWithError("the wheel did not open over the menu");
        return;
    }
    double worstFrameMs = 0;
    for (auto _ : state) {
        const auto started = Clock::now();
        frame(engine);
        renderer.draw(engine);
        SDL_RenderPresent(menu.sdl());
        worstFrameMs = std::max(worstFrameMs, msSince(started));
    }
    state.counters["worstFrameMs"] = worstFrameMs;
    state.counters["drawnPerFrame"] = static_cast<double>(renderer.drawnLastFrame());
}

BENCHMARK(BM_MenuWithTheWheelOpenSoftware)
    ->Args({540, 960})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace
}  // namespace beatfall
