#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Sprite.h"
#include "engine/sdl/PixelRect.h"
#include "engine/sdl/SdlShapeRaster.h"
#include "engine/sdl/SdlTextureCache.h"
#include "engine/sdl/SdlTextureFactory.h"

namespace beatfall {

// A shape's texture, with the rectangle of it (in texture pixels) that the shape covers wholly: drawn as a plain
// fill, that part gives the same pixels as the copy, several times faster in the software renderer.
struct ShapeTexture {
    SdlTexturePtr texture;
    PixelRect solid;
};

// Textures of procedural shapes at the pixel size they are drawn, made once and reused. Sizes are rounded up
// to steps of at most 1/16 so that a sprite that grows or shrinks in an animation reuses a few textures
// instead of making one a frame; the renderer scales the nearest one smoothly to the exact size. With exact sizes
// on (the software renderer), a shape that keeps one size for a while gets a texture of exactly that size, so it is
// copied unscaled: a scaled copy costs the software renderer several times more, and an unscaled one is sharper.
class SdlShapeTextures {
public:
    static constexpr int kMaxRasterSize = 1024;
    static constexpr std::uint64_t kIdleFrames = 600;
    // Frames a shape is drawn at one size before it gets a texture of that exact size, and the frames it may be
    // left out (a hidden one made ahead within a frame's budget) without starting over.
    static constexpr int kSettleFrames = 30;
    static constexpr std::uint64_t kSettleGap = 8;

    explicit SdlShapeTextures(SdlTextureFactory& factory) : factory_(factory) {}

    // The raster size used for a drawn size in pixels.
    static int rasterSize(float pixels);
    // The smallest whole number of pixels that holds a drawn size.
    static int exactSize(float pixels);
    // The key for a sprite drawn at a size in pixels, with its corner and stroke measured in the same pixels.
    // An Outline also carries the registered outline's name.
    static ShapeKey keyFor(Shape shape, float widthPixels, float heightPixels, float cornerPixels, float ringPixels,
                           std::string_view outline = {});
    // The same at the exact size instead of the stepped one.
    static ShapeKey exactKeyFor(Shape shape, float widthPixels, float heightPixels, float cornerPixels,
                                float ringPixels, std::string_view outline = {});

    // On, shapeAt makes the exact size at once: for views made ahead of the frame that shows them, which stand at
    // the size they were laid out at.
    void takeSizesAsSettled(bool settled) { settled_ = settled; }
    // Off, shapeAt keeps to the stepped sizes: a renderer that scales on the GPU gains nothing from exact ones.
    void useExactSizes(bool exact) { exactSizes_ = exact; }
    // Where Shape::Outline keys find their outlines; a changed library drops the pictures made from the old one.
    void useOutlines(const ShapeOutlines& outlines);
    // Null when the texture cannot be made or the outline is not registered (already logged).
    SDL_Texture* shape(const ShapeKey& key, std::uint64_t frame);
    // The texture for a shape drawn at this size: the stepped one until the shape has kept its exact size for
    // kSettleFrames frames, then the exact one. Null as shape() is.
    const ShapeTexture* shapeAt(Shape kind, float widthPixels, float heightPixels, float cornerPixels, float ringPixels,
                                std::string_view outline, std::uint64_t frame);
    // One white pixel: filled rectangles are stretched from it.
    SDL_Texture* solid();
    // A horizontal band of the given thickness with soft long edges, stretched along a line's length.
    SDL_Texture* lineBand(float thicknessPixels, std::uint64_t frame);

    void sweep(std::uint64_t frame);
    // The largest rectangle around the centre row of whole coverage: rows through the centre, as wide as all of
    // them are covered. Empty when the centre is not covered (a ring).
    static PixelRect solidInside(const ShapeBitmap& bitmap);
    std::size_t size() const { return shapes_.size() + bands_.size(); }

private:
    // The frames on which an exact size was asked for while it had no texture yet.
    struct Settling {
        int frames = 0;
        std::uint64_t lastFrame = 0;
    };

    static ShapeKey keyAt(Shape shape, int rasterWidth, int rasterHeight, float widthPixels, float heightPixels,
                          float cornerPixels, float ringPixels, std::string_view outline);

    SdlTextureFactory& factory_;
    SdlTexturePtr solid_;
    bool exactSizes_ = true;
    bool settled_ = false;
    const ShapeOutlines* outlines_ = nullptr;
    std::uint64_t outlinesRevision_ = 0;
    std::set<std::string, std::less<>> missingOutlines_;  // reported once each
    const ShapeTexture* find(const ShapeKey& key, std::uint64_t frame);

    SdlTextureCache<ShapeKey, ShapeTexture, ShapeKeyHash> shapes_{kIdleFrames};
    SdlTextureCache<int, SdlTexturePtr, std::hash<int>> bands_{kIdleFrames};
    std::unordered_map<ShapeKey, Settling, ShapeKeyHash> settling_;
};

}  // namespace beatfall
