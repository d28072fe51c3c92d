#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ShapeOutlines.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"
#include "engine/sdl/SdlTextureCache.h"
#include "engine/sdl/SdlTextureFactory.h"

namespace beatfall {

// A turned polygon shape as drawn: its texture, and where the texture's top left corner goes, in whole pixels from
// the pixel that holds the shape's centre.
struct TurnedShape {
    SdlTexturePtr texture;
    int left = 0;
    int top = 0;
};

// Polygon shapes (triangles, icons, registered outlines) rasterised already turned, for the software renderer:
// its turned copy makes a new turned picture of the texture on every call, which for a dozen wheel sectors costs
// more than the rest of the frame. Each is made in its colour, so that it is copied untinted, several times faster
// again. Only a shape at rest gets one, once it is asked for with the same look two frames running: one that keeps
// turning is left to the turned copy, so that it makes no texture a frame.
class SdlTurnedShapes {
public:
    static constexpr std::uint64_t kIdleFrames = 600;
    static constexpr int kMaxRasterSize = 1024;

    explicit SdlTurnedShapes(SdlTextureFactory& factory) : factory_(factory) {}

    // Whether the shape can be drawn turned from here (a polygon shape).
    static bool turnsShape(Shape shape);
    // The shape at its drawn size in pixels, in `colour`, centred on `centre` (screen pixels), turned `degrees`
    // clockwise on the screen and mirrored first where asked. Null when it cannot be made here (too large, an unknown outline, or
    // not a polygon shape) or not yet (its look is new this frame): the caller turns a copy instead.
    const TurnedShape* find(Shape shape, const ShapeOutline* outline, std::string_view outlineName, float width,
                            float height, SDL_Color colour, float degrees, bool mirrorX, bool mirrorY,
                            Vec2 centre, std::uint64_t frame);
    void sweep(std::uint64_t frame);
    void clear() {
        shapes_.clear();
        asked_.clear();
    }
    std::size_t size() const { return shapes_.size(); }

private:
    // Sizes in eighths of a pixel, the turn in sixteenths of a degree, the centre's place inside its pixel in
    // quarters: close enough that a shape at rest is drawn as exactly as a turned copy.
    struct Key {
        Shape shape = Shape::Triangle;
        std::string outline;
        int width = 0;
        int height = 0;
        int turn = 0;
        int centreX = 0;
        int centreY = 0;
        std::uint32_t colour = 0;
        bool mirrorX = false;
        bool mirrorY = false;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    SdlTextureFactory& factory_;
    SdlTextureCache<Key, TurnedShape, KeyHash> shapes_{kIdleFrames};
    std::unordered_map<Key, std::uint64_t, KeyHash> asked_;  // looks without a texture, by the frame last asked
};

}  // namespace beatfall
