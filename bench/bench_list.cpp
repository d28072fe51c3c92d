// Scrolling the music list of 500 songs on SDL's offscreen video driver with the software renderer: the frame's
// update (scroll, recycling, row binding) timed on its own, then drawn, counting the labels laid out and the
// textures made against the distinct labels the rows showed. A label that comes back on screen after the renderer
// let its texture go (unused for its idle frames) is rightly laid out again: those returns are counted apart.
// Every song has its cover in the cache, so binding a row checks a picture file as it does for a player.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "OffscreenVideo.h"
#include "catalogue/MyListItem.h"
#include "catalogue/ScriptedSongDownloads.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RecyclingList.h"
#include "engine/runtime/ScrollView.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlVideo.h"
#include "game/EngineBindings.h"
#include "screens/MusicRowLayout.h"

namespace beatfall {
namespace {

// Also the row count given to ResetList, so a row's Index stays within the 500 entries that
// songs() makes.
constexpr int kSongs = 500;

// Builds rows of mixed kinds from different moduli, so the conditions overlap: i = 15 is
// downloaded (15 % 5 == 0) and also priced at 65 (15 % 7 == 1), while i = 3 gets neither but needs
// 8 stars. Ids run from 100 to 599.
std::vector<MusicItemWrapper> songs() {
    std::vector<MusicItemWrapper> entries;
    for (int i = 0; i < kSongs; ++i) {
        MusicItemWrapper entry;
        entry.id = 100 + i;
        // The song number makes each title unique, so scrolling keeps bringing in labels that have
        // not been laid out before.
        entry.title = "Song " + std::to_string(i) + " - Band " + std::to_string(i % 37);
        entry.setMusicDownloaded(i % 5 == 0);
        if (i % 7 == 1) entry.coinPrice = 50 + i;
        if (i % 11 == 2) entry.viedoNeeded = 1;
        if (i % 13 == 3) entry.minStar = 5 + i % 20;
        entry.setLevel({.crownCount = i % 4, .cupCount = i % 3, .starCount = i % 4});
        entries.push_back(entry);
    }
    return entries;
}

// Equal text, size and weight count as one label, whichever row shows it. The memberwise
// comparison is what lets it be a std::map key.
struct LabelKey {
    std::string text;
    float size;
    bool bold;
    auto operator<=>(const LabelKey&) const = default;
};

// The labels of rows inside the window, with the frame each was last on screen.
void collectLabels(const Node& node, std::map<LabelKey, std::int64_t>& lastSeen, std::int64_t frame,
                   std::size_t& returns) {
    // An inactive node hides its whole subtree, so labels under it must not count as shown.
    if (!node.activeSelf()) return;
    if (node.label && !node.label->text.empty()) {
        const LabelKey key{node.label->text, node.label->fontSize, node.label->bold};
        // Looked up before the entry is overwritten below, since the gap is measured from the
        // previous sighting. A label on screen every frame has a gap of 1, and one shown by two
        // rows in the same frame a gap of 0, so neither counts as a return.
        const auto found = lastSeen.find(key);
        // Back after the renderer let its texture go (unused for its idle frames): laid out again, rightly.
        if (found != lastSeen.end() && frame - found->second > static_cast<std::int64_t>(SdlLabelTextures::kIdleFrames)) {
            ++returns;
        }
        lastSeen[key] = frame;
    }
    for (const auto& child : node.children()) collectLabels(*child, lastSeen, frame, returns);
}

// Pooled rows can lie outside the window, so each row is tested against the scrolled range before
// its labels are gathered.
void collectShownLabels(const RecyclingList& list, std::map<LabelKey, std::int64_t>& lastSeen, std::int64_t frame,
                        std::size_t& returns) {
    const ScrollView& scroll = *list._scrollRect;
    for (const ListItemBase* row : list.items()) {
        // Position is the row's centre with y falling downwards, while the offset grows downwards.
        // A row at y = -300 that is 200 high spans 200 to 400; at offset 400 it only touches the
        // window's edge and is still counted.
        const float top = -row->Position().y - row->Size().y / 2;
        if (top + row->Size().y < scroll.offset() || top > scroll.offset() + scroll.viewportLength()) continue;
        collectLabels(row->node(), lastSeen, frame, returns);
    }
}

// A small cover for every song, as the cache holds them: the rows check and show each one as they bind it.
void writeCovers(const testing::ScriptedSongDownloads& downloads, const std::vector<MusicItemWrapper>& entries) {
    // The folder must exist before the pictures are saved into it; coverPath(0) is used only to
    // find it.
    std::filesystem::create_directories(downloads.coverPath(0).parent_path());
    // One surface is refilled for every cover and freed once by the deleter.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
    for (const MusicItemWrapper& entry : entries) {
        // 37 shares no factor with 256, so a shade repeats only after 256 ids. Id 100 gives 3700 %
        // 256 = 116, with green at 139.
        const auto shade = static_cast<Uint8>(entry.id * 37 % 256);
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, shade, 255 - shade, 180, 255));
        IMG_SaveJPG(surface.get(), downloads.coverPath(entry.id).c_str(), 80);
    }
}

void BM_ScrollMusicListOf500(benchmark::State& state) {
    EngineOptions options;
    options.paths.dataDir = std::filesystem::temp_directory_path() / "beatfall-bench-list";
    options.paths.assetsDir = Paths::defaultAssetsDir();
    Engine engine(options);
    EngineBindings bindings(engine);
    testing::ScriptedSongDownloads downloads(options.paths.dataDir / "images");
    const std::vector<MusicItemWrapper> entries = songs();
    writeCovers(downloads, entries);
    const LevelCounts totals{.crownCount = 4, .cupCount = 2, .starCount = 9};
    // Set by the screen's builder below; while it is null, the screen has not been built.
    RecyclingList* list = nullptr;
    engine.screens().registerScreen("songs", ScreenDefinition{{}, [&](Scene& scene) {
                                                                  list = &RecyclingList::create(scene.canvas(), "Songs",
                                                                                                {0, -100}, {1080, 1700});
                                                                  list->_spacing = 14;
                                                                  // Installed before ResetList, so the callback is in
                                                                  // place for any row bound from then on. Index picks
                                                                  // the song, and at() throws if it is out of range.
                                                                  list->onItemLoaded = [&](ListItemBase& row) {
                                                                      row.node().getComponent<MyListItem>()->setData(
                                                                          entries.at(static_cast<std::size_t>(row.Index)));
                                                                  };
                                                                  MusicRowLayout::Bindings rows;
                                                                  rows.downloads = &downloads;
                                                                  rows.allMusicLevelCounts = &totals;
                                                                  list->ResetList(kSongs, MusicRowLayout::rowTemplate(rows));
                                                              }});
    engine.screens().load("songs");
    // Gives the load up to five frames to run the builder, and stops as soon as the list exists.
    for (int frame = 0; frame < 5 && list == nullptr; ++frame) {
        engine.beginFrame(1.0 / 60);
        engine.update();
        engine.endFrame();
    }

    std::unique_ptr<SdlVideo> window = bench::offscreenVideo(state, "software");
    if (!window) return;
    // Declared after the window so that it is destroyed first, as it draws through the window's
    // SDL renderer.
    SdlRenderer renderer(window->renderer(), engine.resources());
    ScrollView& scroll = *list->_scrollRect;
    // Taken before any scrolling, to be compared at the end: recycling has to reuse these views,
    // not add to them.
    const std::size_t rowViews = list->_content->children().size();

    // The times and frame counts add up over both directions, while the figures for one direction
    // are overwritten by each iteration.
    double worstUpdateMs = 0;
    double totalUpdateMs = 0;
    std::int64_t frames = 0;
    std::size_t layoutsDown = 0;
    std::size_t distinctDown = 0;
    std::size_t returnsDown = 0;
    std::int64_t framesOver1Ms = 0;
    std::int64_t framesOver2Ms = 0;
    std::size_t layoutsBack = 0;
    std::uint64_t texturesDown = 0;
    for (auto _ : state) {
        // A fling's pace: 90 units a frame, to the end and back.
        for (const int direction : {1, -1}) {
            // Fresh for each direction, so a label seen on the way down is not a return when it
            // first appears on the way back.
            std::map<LabelKey, std::int64_t> seen;
            std::size_t returns = 0;
            // The renderer's counters keep running, so each direction is measured as a difference
            // from its start.
            const std::size_t layoutsBefore = renderer.labelsLaidOut();
            const std::uint64_t texturesBefore = renderer.texturesCreated();
            for (;;) {
                // The clock covers only moving the offset and the engine's frame; gathering labels
                // and drawing come after it is read.
                const auto started = std::chrono::steady_clock::now();
                engine.beginFrame(1.0 / 60);
                scroll.setOffset(scroll.offset() + 90.0F * static_cast<float>(direction));
                engine.update();
                engine.endFrame();
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
                worstUpdateMs = std::max(worstUpdateMs, ms);
                // A frame of 2.5 ms counts here and in the next counter too.
                framesOver1Ms += ms > 1 ? 1 : 0;
                framesOver2Ms += ms > 2 ? 1 : 0;
                totalUpdateMs += ms;
                ++frames;
                collectShownLabels(*list, seen, frames, returns);
                renderer.draw(engine);
                // Tested after drawing, so the frame that reaches the end is included. From 0 with
                // a maxOffset of 1000, eleven steps reach 990 and the twelfth ends the pass.
                const bool atEnd = direction > 0 ? scroll.offset() >= scroll.maxOffset() : scroll.offset() <= 0;
                if (atEnd) break;
            }
            if (direction > 0) {
                layoutsDown = renderer.labelsLaidOut() - layoutsBefore;
                distinctDown = seen.size();
                returnsDown = returns;
                texturesDown = renderer.texturesCreated() - texturesBefore;
            } else {
                // The same renderer goes on from the way down, so labels near the end may still
                // have their textures.
                layoutsBack = renderer.labelsLaidOut() - layoutsBefore;
            }
        }
    }
    // A changed number of views marks the run as failed, since its timings would not be those of a
    // recycling list.
    if (list->_content->children().size() != rowViews) state.SkipWithError("the pool grew while scrolling");
    state.counters["worstUpdateMs"] = worstUpdateMs;
    // The lower bound of 1 avoids dividing by zero when no frame ran.
    state.counters["meanUpdateMs"] = totalUpdateMs / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["rowViews"] = static_cast<double>(rowViews);
    state.counters["rowsMoved"] = static_cast<double>(list->rowsMoved());
    state.counters["labelsShownDown"] = static_cast<double>(distinctDown);
    state.counters["labelReturnsDown"] = static_cast<double>(returnsDown);
    // To be read against the two counters above: 900 labels shown and 40 returns account for 940
    // layouts, and anything beyond that is repeated work.
    state.counters["layoutsDown"] = static_cast<double>(layoutsDown);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["framesOver1Ms"] = static_cast<double>(framesOver1Ms);
    state.counters["framesOver2Ms"] = static_cast<double>(framesOver2Ms);
    state.counters["layoutsBack"] = static_cast<double>(layoutsBack);
    state.counters["texturesDown"] = static_cast<double>(texturesDown);
    state.counters["coverFetches"] = static_cast<double>(downloads.coverFetches.size());
}

// One iteration is a whole trip down and back. The benchmark's own time includes drawing and label
// gathering, so the update's cost is in the counters.
BENCHMARK(BM_ScrollMusicListOf500)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace beatfall
