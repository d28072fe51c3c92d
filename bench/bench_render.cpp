// Drawing one play-like frame on SDL's offscreen video driver: six lanes, sixty circles falling and twenty
// labels, with the software renderer and (when this machine's SDL can start it offscreen) OpenGL.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlRenderer.h"
#include "OffscreenVideo.h"
#include "engine/sdl/SdlVideo.h"

namespace beatfall {
namespace {

// The six lanes are centred on x = 0: 0.936 apart, they run from -2.34 for lane 0 to 2.34 for lane
// 5. Strips, edges, buttons and circles go into the world and labels onto the canvas. The circles
// are direct children of the world, because drawFrame walks only that level to move them.
void buildPlayField(Scene& scene) {
    const Color laneColors[] = {Color::rgb255(0, 216, 255), Color::rgb255(0, 255, 150),  Color::rgb255(255, 240, 0),
                                Color::rgb255(255, 88, 0),  Color::rgb255(255, 38, 240), Color::rgb255(120, 90, 255)};
    for (int lane = 0; lane < 6; ++lane) {
        const float x = -2.34F + 0.936F * static_cast<float>(lane);
        Node& strip = scene.world().addChild("lane" + std::to_string(lane));
        strip.position = {x, 0};
        strip.sprite = Sprite{Shape::Rect, {0.9F, 10}, laneColors[lane].withAlpha(0.12F)};
        Node& edge = strip.addChild("edge");
        // The ends are relative to the strip: 0.45 is half its width and 5 half its height, so the
        // line runs along its whole right side.
        edge.line = Line{{0.45F, -5}, {0.45F, 5}, 0.02F, Color::white().withAlpha(0.3F)};
        Node& button = strip.addChild("button");
        button.position = {0, -3.8F};
        button.sprite = Sprite{Shape::Ring, {0.8F, 0.8F}, laneColors[lane], 0, 0.06F};
        // Ten circles 0.8 apart fill exactly the 8 units that drawFrame adds when one wraps, so
        // the spacing stays even while they fall. They start at y = -3 up to 4.2.
        for (int i = 0; i < 10; ++i) {
            Node& circle = scene.world().addChild("circle");
            circle.position = {x, -3 + 0.8F * static_cast<float>(i)};
            circle.sprite = Sprite{Shape::Circle, {0.7F, 0.7F}, laneColors[lane]};
        }
    }
    // The labels step down from y = 900 to -810 on alternating sides. Parity picks the text and
    // alignment and every third label sets the flag, so the twenty labels have only four different
    // looks.
    for (int i = 0; i < 20; ++i) {
        Node& label = scene.canvas().addChild("label" + std::to_string(i));
        label.position = {i % 2 == 0 ? -300.0F : 300.0F, 900 - 90.0F * static_cast<float>(i)};
        label.label = Label{i % 2 == 0 ? "داشتن 5 ستاره" : "01:06:39", 44, i % 3 == 0, Color::white(),
                            i % 2 == 0 ? TextAlign::Right : TextAlign::Left};
    }
}

void drawFrame(benchmark::State& state, const std::string& driver) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "beatfall-bench-render";
    EngineOptions options;
    options.paths.dataDir = data;
    options.paths.assetsDir = Paths::defaultAssetsDir();
    Engine engine(options);
    engine.screens().registerScreen("play", ScreenDefinition{{}, buildPlayField});
    engine.screens().load("play");
    HeadlessBackend steps(engine);
    // The screen is loaded and stepped for a moment before the timing starts, and the scene is
    // taken from the engine only after that. The timed loop never steps the engine, so game
    // updates are not part of the result.
    steps.runFor(0.1);

    std::unique_ptr<SdlVideo> window = bench::offscreenVideo(state, driver);
    // Without a window there is nothing to draw on, so the benchmark ends before its loop and
    // reports no counters.
    if (!window) return;
    SdlRenderer renderer(window->renderer(), engine.resources());
    Scene& scene = *engine.screens().current();
    // The first draw makes the textures this scene needs at the start. It has to come before the
    // count is read, or they would be reported as made during the loop.
    renderer.draw(engine);
    const std::uint64_t texturesBefore = renderer.texturesCreated();
    for (auto _ : state) {
        // The circles fall as in play and wrap to the top: positions change, looks do not.
        for (const auto& node : scene.world().children()) {
            if (node->name() != "circle") continue;
            node->position.y -= 0.02F;
            // A circle starting at -3 drops below -4 after about fifty frames and reappears near
            // 4.
            if (node->position.y < -4) node->position.y += 8;
        }
        renderer.draw(engine);
        // SDL may queue draw calls until the frame is presented, so presenting inside the loop
        // puts that work into the measured time.
        SDL_RenderPresent(window->renderer());
    }
    // This is the total over the whole loop, not per frame; zero means that moving the circles
    // made no new texture.
    state.counters["texturesMade"] = static_cast<double>(renderer.texturesCreated() - texturesBefore);
    state.SetLabel(window->rendererName());
}

void BM_DrawPlayFrameSoftware(benchmark::State& state) { drawFrame(state, "software"); }
void BM_DrawPlayFrameOpenGL(benchmark::State& state) { drawFrame(state, "opengl"); }
void BM_DrawPlayFrameOpenGLES2(benchmark::State& state) { drawFrame(state, "opengles2"); }

BENCHMARK(BM_DrawPlayFrameSoftware)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPlayFrameOpenGL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPlayFrameOpenGLES2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace beatfall
