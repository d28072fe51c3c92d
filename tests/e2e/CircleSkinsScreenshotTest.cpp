// The store's fifteen circle skins as the play draws them, at the size of a falling circle: the SDL2 backend
// renders them under SDL's offscreen driver, and the picture is read back from its PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "economy/rules/StoreCatalogue.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "game/ConfigData.h"
#include "game/EngineBindings.h"
#include "level/ActiveCircleSkin.h"
#include "level/rules/FieldGeometry.h"
#include "screens/ViewKit.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::Picture;
using testing::Rgb;

constexpr int kColumns = 3;
constexpr int kRows = 5;
// A falling circle is 0.8 world units wide; the camera shows 10 units on the 960 pixels of the window.
constexpr float kCirclePixels = FieldGeometry::kCircleWidth * 96.0F;
constexpr float kCanvasPerPixel = 2.0F;  // the 1080 x 1920 canvas on a 540 x 960 window

// Right to left, as the store's grid reads.
Vec2 cellCentre(int index) {
    const int column = kColumns - 1 - index % kColumns;
    const int row = index / kColumns;
    return {(static_cast<float>(column) - 1) * 330.0F, 720.0F - static_cast<float>(row) * 350.0F};
}

// The canvas point's pixel on the 540 x 960 window.
std::pair<int, int> pixelOf(Vec2 canvas) {
    return {static_cast<int>(270 + canvas.x / kCanvasPerPixel), static_cast<int>(480 - canvas.y / kCanvasPerPixel)};
}

void buildSheet(Scene& scene) {
    Node& canvas = scene.canvas();
    ViewKit::addShape(canvas, "Night", Shape::Rect, {0, 0}, {1080, 1920}, ViewKit::kNight);
    const std::vector<StoreOffer> skins = StoreCatalogue::visualItemOffers(ConfigData());
    for (int index = 0; index < static_cast<int>(skins.size()); ++index) {
        const Vec2 centre = cellCentre(index);
        Node& skin =
            ViewKit::addShape(canvas, "Skin" + std::to_string(index + 1), Shape::Image, centre,
                              {kCirclePixels * kCanvasPerPixel, kCirclePixels * kCanvasPerPixel}, Color::white());
        skin.sprite->image = ActiveCircleSkin::spritePathFor(index + 1);
        ViewKit::addLabel(canvas, "Title" + std::to_string(index + 1), centre + Vec2{0, -125}, 38,
                          Color::white().withAlpha(0.85F), skins[static_cast<std::size_t>(index)].titleStr);
    }
}

struct Mean {
    double r = 0;
    double g = 0;
    double b = 0;
    double distanceTo(const Mean& other) const {
        return std::sqrt((r - other.r) * (r - other.r) + (g - other.g) * (g - other.g) + (b - other.b) * (b - other.b));
    }
};

// The colours of a skin's disc on the screenshot, sampled over a grid inside it.
std::vector<Rgb> samplesOf(const Picture& picture, int index) {
    const auto [cx, cy] = pixelOf(cellCentre(index));
    std::vector<Rgb> samples;
    const int half = static_cast<int>(kCirclePixels * 0.3F);
    for (int dy = -half; dy <= half; dy += 3) {
        for (int dx = -half; dx <= half; dx += 3) samples.push_back(picture.at(cx + dx, cy + dy));
    }
    return samples;
}

TEST(CircleSkinsScreenshotTest, FifteenSkinsEachClearlyDifferentAtFallingCircleSize) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing::TempDir folder;
    EngineOptions options;
    options.paths.dataDir = folder / "data";
    options.paths.assetsDir = Paths::defaultAssetsDir();
    Engine engine(options);
    EngineBindings bindings(engine);
    engine.screens().registerScreen("skins", ScreenDefinition{{}, buildSheet});
    engine.screens().load("skins");

    SdlBackendOptions backendOptions;
    backendOptions.screenshotFile = folder / "circle_skins.png";
    backendOptions.screenshotAt = 0.5;
    backendOptions.renderDrivers = {"software"};
    {
        SdlBackend backend(engine, backendOptions);
        ASSERT_EQ(backend.run(), 0);
    }
    unsetenv("SDL_VIDEODRIVER");
    testing::keepForViewing(*backendOptions.screenshotFile);
    const Picture picture(*backendOptions.screenshotFile);
    ASSERT_TRUE(picture.loaded());

    std::vector<Mean> means;
    for (int index = 0; index < kColumns * kRows; ++index) {
        const std::vector<Rgb> samples = samplesOf(picture, index);
        Mean mean;
        int lit = 0;
        for (const Rgb& seen : samples) {
            mean.r += seen.r;
            mean.g += seen.g;
            mean.b += seen.b;
            // The night behind is nearly black: a drawn skin covers its disc with colour.
            if (seen.r + seen.g + seen.b > 90) ++lit;
        }
        mean.r /= static_cast<double>(samples.size());
        mean.g /= static_cast<double>(samples.size());
        mean.b /= static_cast<double>(samples.size());
        EXPECT_GT(lit, static_cast<int>(samples.size()) * 6 / 10) << "skin " << index + 1 << " is not drawn";
        means.push_back(mean);
    }
    // Alike colours alone would not tell two skins apart; their pixels must differ too, sample by sample.
    for (int a = 0; a < kColumns * kRows; ++a) {
        for (int b = a + 1; b < kColumns * kRows; ++b) {
            const std::vector<Rgb> first = samplesOf(picture, a);
            const std::vector<Rgb> second = samplesOf(picture, b);
            double difference = 0;
            for (std::size_t i = 0; i < first.size(); ++i) {
                difference += std::abs(first[i].r - second[i].r) + std::abs(first[i].g - second[i].g) +
                              std::abs(first[i].b - second[i].b);
            }
            difference /= static_cast<double>(first.size());
            EXPECT_GT(difference, 60.0) << "skins " << a + 1 << " and " << b + 1 << " look alike";
        }
    }
}

}  // namespace
}  // namespace beatfall
