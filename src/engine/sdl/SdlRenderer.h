#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/Color.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SdlImageTextures.h"
#include "engine/sdl/SdlLabelTextures.h"
#include "engine/sdl/SdlOccluders.h"
#include "engine/sdl/SdlShapeTextures.h"
#include "engine/sdl/SdlTextureFactory.h"
#include "engine/sdl/SdlTranslucentFills.h"
#include "engine/sdl/SdlTurnedShapes.h"

namespace beatfall {

class Engine;
class Node;
class Resources;
class Scene;

// Draws the current and the persistent screen with an SDL renderer: world nodes through the camera, then
// canvas nodes through the canvas, then the toast. Siblings draw in their order (then as added), inactive
// nodes and everything under them are skipped, alpha multiplies down the tree, and a node with a clip box keeps
// what lies below it inside that box (culled outside it). Shapes, labels and pictures
// are cached textures tinted when drawn, so an unchanged frame makes no texture; plain rectangles are filled.
// What an opaque rectangle covering the whole window (a dialog's backdrop) hides is not drawn, though its
// textures are kept; a translucent shade still shows what lies under it. So too a node whose drawn box lies wholly
// inside the opaque area of one of the frame's largest opaque panels drawn after it (a plain rectangle, or the
// wholly covered middle of an unturned shape, a few texels inside it when scaled).
class SdlRenderer {
public:
    // What an engine clears to unless the game sets its own backdrop (Engine::setBackdrop).
    static constexpr Color kBackground = Color::rgb255(10, 9, 24);
    static constexpr Color kFocusRing = Color::rgb255(255, 205, 60);
    static constexpr Color kFocusRingEdge = Color::rgb255(10, 6, 24);
    // What a frame may spend making the looks of hidden views ahead.
    static constexpr std::chrono::microseconds kWarmBudget{2000};
    // What a frame may spend making the looks of the screen waiting to replace the one shown.
    static constexpr std::chrono::microseconds kWaitingWarmBudget{8000};

    SdlRenderer(SDL_Renderer* renderer, const Resources& resources,
                const std::filesystem::path& fontsDir = FontLibrary::defaultFontsDir());

    // Clears and draws one frame; the caller presents it (or reads it back first).
    void draw(const Engine& engine);

    std::uint64_t texturesCreated() const { return factory_.created(); }
    std::size_t labelsLaidOut() const { return labels_.layoutsDone(); }
    std::uint64_t framesDrawn() const { return frame_; }
    // The fills and copies the last frame drew.
    std::size_t drawnLastFrame() const { return drawn_; }
    SDL_Renderer* sdl() const { return renderer_; }
    // A frame's share for the waiting screen's looks (kWaitingWarmBudget unless set): a renderer drawn offscreen on
    // a machine busy with other work may take all the time it needs, so that its switch frames show what they would
    // on an idle one.
    void setWaitingWarmBudget(std::chrono::microseconds budget) { waitingWarmBudget_ = budget; }

private:
    enum class Space { World, Canvas };
    // Where a node lands on the screen and how its units scale there.
    struct Placement {
        Vec2 screen;      // the node's position in pixels
        Vec2 pixelScale;  // screen pixels per node unit on each axis; negative when mirrored
        float rotation;   // degrees, counter-clockwise
        float alpha;
        Vec2 toScreen(Vec2 local) const;  // a point of the node's space, rotation included
    };

    // The part of the screen left to draw on by the clipping nodes around the one being drawn, in pixels.
    struct VisibleArea {
        float left;
        float top;
        float right;
        float bottom;
        bool operator==(const VisibleArea&) const = default;
    };

    // A fill (no texture) or copy of a node held back until the node's whole box is known.
    struct PendingDraw {
        SDL_Texture* texture;
        SDL_Rect source;
        bool wholeTexture;
        SDL_FRect target;
        float rotation;
        SDL_FPoint pivot;
        Color color;
        SDL_RendererFlip flip;
    };
    // How a shape, picture or turned rectangle is copied.
    struct SpriteCopy {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        SDL_FRect target{};
        SDL_FPoint pivot{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        PixelRect solid;  // in texture pixels
        bool unscaled = false;
    };

    void drawScenes(const Engine& engine, Space space);
    void clipTo(Vec2 size, const Placement& placement);
    void restoreClip(const VisibleArea& outer);
    void applyClip();
    bool clipping() const;
    void drawClipped(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target);
    // Cuts a rectangle to the visible area; false when nothing of it is left.
    bool cutToVisible(SDL_FRect& rect) const;
    void fillRect(const SDL_FRect& target, Color color);
    // The last node of the frame, in drawing order, whose sprite paints every pixel of the window opaquely.
    const Node* findCover(const Engine& engine);
    bool coversWindow(const Node& node, const Placement& placement) const;
    // The window pixels a node's sprite paints opaquely whatever lies below, when it may hide what came before.
    std::optional<PixelRect> opaqueArea(const Node& node, const Placement& placement);
    // The window pixels a scaled copy's wholly covered middle paints whatever lies below.
    static PixelRect scaledSolid(const SpriteCopy& copy);
    // The node's fills and copies, held back, drawn unless a later opaque area hides all of them.
    void drawPending(std::size_t order);
    PixelRect boundsOf(const PendingDraw& draw) const;
    void drawTree(const Node& node, Space space, const Engine& engine, float parentRotation, float parentAlpha,
                  std::size_t depth);
    Placement place(const Node& node, Space space, const Engine& engine, float rotation, float alpha) const;
    void drawNode(const Node& node, const Placement& placement);
    void drawSprite(const Node& node, const Placement& placement);
    // A turned polygon shape drawn from its turned raster (the software renderer); false when it has none.
    bool drawTurned(const Sprite& sprite, const Placement& placement, float width, float height, Color color);
    // Null texture when there is nothing to copy.
    SpriteCopy spriteCopy(const Sprite& sprite, const Placement& placement, float width, float height, float fill);
    void drawLine(const Node& node, const Placement& placement);
    void drawParticles(const Node& node, const Placement& placement);
    void drawLabel(const Node& node, const Placement& placement);
    // A bright frame around the button the keyboard is on.
    void drawFocusRing(const Engine& engine);
    void drawToast(const Engine& engine);
    // A label's text with its alignment edge (or centre) at `anchor`, vertically centred on it.
    void drawText(const std::string& text, const TextStyle& style, Color color, Vec2 anchor, float rotation);
    void drawTexture(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, float rotation,
                     SDL_FPoint pivot, Color color, SDL_RendererFlip flip = SDL_FLIP_NONE);
    void copyTexture(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, float rotation,
                     SDL_FPoint pivot, Color color, SDL_RendererFlip flip);
    void putFill(const SDL_FRect& shown, Color color);
    bool offScreen(Vec2 centre, float radius) const;
    // `solid`, when given, is set to the part of a shape's texture its shape covers wholly (empty for the rest).
    SDL_Texture* spriteTexture(const Sprite& sprite, const Placement& placement, float width, float height,
                               PixelRect* solid = nullptr);
    // An unscaled, unturned copy of a shape as a fill of its wholly covered middle and copies of the rest around it.
    void drawAroundSolid(SDL_Texture* texture, const PixelRect& solid, const SDL_FRect& target, Color color);
    // The canvas views kept hidden (dialogs waiting to open, panels) have their shape and text textures made ahead,
    // within a small budget a frame, so that showing one costs a frame no more than drawing it.
    void warmHidden(const Engine& engine);
    void warmTree(const Node& node, const Engine& engine, bool hidden, std::chrono::steady_clock::time_point deadline,
                  bool& outOfTime);
    // The screen built ahead has the shape and text textures of all its views made (shapes at their exact sizes),
    // a budget a frame, so that the frame that switches to it makes none; the screen manager hears when all are made.
    void warmWaiting(const Engine& engine);
    void warmWaitingTree(const Node& node, Space space, const Engine& engine,
                         std::chrono::steady_clock::time_point deadline, bool& outOfTime);
    void warmNode(const Node& node, const Placement& placement, std::chrono::steady_clock::time_point deadline,
                  bool& outOfTime);
    // Looks up (or makes) a node's shape and text textures without drawing them, so they are not swept.
    void keepNode(const Node& node, const Placement& placement);
    static SDL_FRect rectTarget(const Placement& placement, float shownWidth, float width, float height);

    SDL_Renderer* renderer_;
    SdlTextureFactory factory_;
    SdlShapeTextures shapes_;
    SdlLabelTextures labels_;
    SdlImageTextures images_;
    SdlTurnedShapes turned_;
    SdlTranslucentFills translucent_;
    const ShapeOutlines* outlines_ = nullptr;
    std::uint64_t outlinesRevision_ = 0;
    std::uint64_t frame_ = 0;
    Vec2 output_;
    VisibleArea visible_{};
    bool software_ = false;
    std::size_t drawn_ = 0;
    bool findingCover_ = false;  // walking the tree only to find the cover
    const Node* cover_ = nullptr;
    bool covered_ = false;                            // drawing what the cover hides: kept, not drawn
    std::vector<std::vector<const Node*>> siblings_;  // per tree depth, reused every frame
    SdlOccluders occluders_;
    std::size_t order_ = 0;             // the node being drawn, counted in drawing order from 1
    bool deferring_ = false;            // holding the node's draws back in pending_
    std::vector<PendingDraw> pending_;  // reused every node
    std::chrono::microseconds waitingWarmBudget_ = kWaitingWarmBudget;
};

}  // namespace beatfall
