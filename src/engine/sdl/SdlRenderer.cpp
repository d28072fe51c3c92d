/*
 * Draws one frame of the engine's scenes through an SDL renderer by walking the node trees twice.
 * The first walk only measures: it numbers the nodes in drawing order, finds the topmost node that
 * paints the whole window and offers large opaque areas to the occluders. The second walk draws,
 * and it must visit the same nodes in the same order, because the numbers are what tie a node to
 * the areas painted after it. Nodes under the cover only have their textures looked up, and draws
 * that a later area may hide are queued until the node is finished. The focus ring and toast go on
 * top, then a limited time is spent making textures for views not shown yet, and the caches are
 * swept last.
 */
#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"

namespace beatfall {
namespace {

constexpr float kToastFontSize = 40;     // canvas units
constexpr float kToastFromBottom = 260;  // canvas units from the bottom edge to the pill's centre
// Grey enough to stand out from the dark background, dark enough for white text over bright play.
const Color kToastBackground = Color::rgb255(48, 48, 56, 0.92F);
// Degrees in a radian: multiplying turns radians into degrees, dividing turns degrees into
// radians.
constexpr float kDegrees = 180.0F / std::numbers::pi_v<float>;
// A shape's wholly covered middle is filled rather than copied from this many pixels up: below it the extra
// calls cost more than the fill saves.
constexpr int kSolidFillArea = 64 * 64;

// Clamped before the cast, so values out of range cannot wrap round. Rounding sets what counts as
// invisible or opaque elsewhere: an alpha of 0.001 gives 0 and is not drawn, 0.999 gives 255 and
// can hide what lies below, and 0.5 gives 128.
std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0F, 1.0F) * 255));
}

// An animator adds to the node's own rotation but multiplies its alpha, so 0 and 1 are the values
// that leave a node as it is.
float localRotation(const Node& node) { return node.rotation + (node.animator ? node.animator->values().rotation : 0); }
float localAlpha(const Node& node) { return node.alpha * (node.animator ? node.animator->values().alpha : 1); }

}  // namespace

// Scales first and rotates after, so a node's uneven scale follows its own axes. With a rotation
// of 90 degrees, a point scaled to (10, 0) lands 10 pixels above the node's place on the screen.
Vec2 SdlRenderer::Placement::toScreen(Vec2 local) const {
    const Vec2 scaled = local * pixelScale;
    const float radians = rotation / kDegrees;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // Rotated counter-clockwise with y up, then turned into screen pixels with y down.
    return {screen.x + scaled.x * cosine - scaled.y * sine, screen.y - (scaled.x * sine + scaled.y * cosine)};
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const Resources& resources, const std::filesystem::path& fontsDir)
    : renderer_(renderer),
      factory_(renderer),
      shapes_(factory_),
      labels_(factory_, fontsDir),
      images_(factory_, resources),
      turned_(factory_),
      translucent_(factory_) {
    // The software renderer gets its own paths below, since it is much slower at stretched, turned
    // and blended copies. If the query fails the flag stays false and the general paths are used.
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::string_view(info.name) == "software";
    shapes_.useExactSizes(software_);
}

// Must be called once a frame from start to end: the frame number, the clip state and the cover
// found here are used by the methods it calls.
void SdlRenderer::draw(const Engine& engine) {
    // Raised before any look-up, so textures used in this frame carry the new number when the
    // caches are swept at the end.
    ++frame_;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    output_ = {static_cast<float>(width), static_cast<float>(height)};
    drawn_ = 0;
    shapes_.useOutlines(engine.outlines());
    // Turned shapes are pictures made from the outlines, so they are dropped when the outlines
    // change. The address is compared as well as the revision, because another set of outlines may
    // happen to have the same revision number.
    if (outlines_ != &engine.outlines() || outlinesRevision_ != engine.outlines().revision()) turned_.clear();
    outlines_ = &engine.outlines();
    outlinesRevision_ = engine.outlines().revision();
    // Needs output_ and the outlines set above: it measures nodes against the window and may make
    // shape textures while doing so.
    cover_ = findCover(engine);
    visible_ = {0, 0, output_.x, output_.y};
    // The renderer's clip and visible_ must agree from the start, as restoreClip calls the
    // renderer only when visible_ changes.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // With a cover there is no need to clear: it paints each pixel of the window before anything
    // else is drawn.
    if (cover_ == nullptr) {
        const Color backdrop = engine.backdrop();
        SDL_SetRenderDrawColor(renderer_, channel(backdrop.r), channel(backdrop.g), channel(backdrop.b), 255);
        SDL_RenderClear(renderer_);
    }
    // Stays true until drawNode reaches the cover in the second walk.
    covered_ = cover_ != nullptr;
    drawScenes(engine, Space::World);
    drawScenes(engine, Space::Canvas);
    drawFocusRing(engine);
    drawToast(engine);
    // Warming comes after the drawing, so the textures this frame needs are made first and are not
    // held back by the budget.
    warmHidden(engine);
    warmWaiting(engine);
    engine.screens().noteDrawn();
    // Swept after warming, so that textures looked up only to keep them ready count as used in
    // this frame.
    shapes_.sweep(frame_);
    labels_.sweep(frame_);
    images_.sweep(frame_);
    turned_.sweep(frame_);
    translucent_.sweep(frame_);
}

// Draws nested one-pixel frames outwards from the button's edge. At one pixel per unit the gap is
// 4, the gold 8 and the outer edge 3, so rings 0 to 3 are dark, 4 to 11 gold and 12 to 14 dark.
void SdlRenderer::drawFocusRing(const Engine& engine) {
    const Node* focused = engine.focusedButton();
    if (focused == nullptr || !focused->button) return;
    const Canvas& canvas = engine.canvas();
    const Vec2 centre = canvas.canvasToScreen(canvas.positionOf(*focused));
    const Vec2 scale = focused->worldScale();
    const float perUnit = canvas.pixelsPerUnit();
    const Vec2 half{focused->button->size.x * std::abs(scale.x) * perUnit / 2,
                    focused->button->size.y * std::abs(scale.y) * perUnit / 2};
    // The lower limits keep the bands visible on small windows: at 0.1 pixels per unit, 0.8 rounds
    // to 1 and is raised to 2.
    const int thickness = std::max(2, static_cast<int>(std::lround(8 * perUnit)));
    // Gold between two dark edges (the inner one fills the gap round the button), so the ring shows on a gold or
    // yellow rim as well as on the night.
    const int gap = std::max(1, static_cast<int>(std::lround(4 * perUnit)));
    const int edge = std::max(1, static_cast<int>(std::lround(3 * perUnit)));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Each frame is one pixel larger on every side than the one before, so the outlines touch and
    // read as solid bands.
    for (int ring = 0; ring < gap + thickness + edge; ++ring) {
        const Color color = ring < gap || ring >= gap + thickness ? kFocusRingEdge : kFocusRing;
        SDL_SetRenderDrawColor(renderer_, channel(color.r), channel(color.g), channel(color.b), 255);
        const auto grow = static_cast<float>(ring);
        const SDL_FRect frame{centre.x - half.x - grow, centre.y - half.y - grow, 2 * (half.x + grow),
                              2 * (half.y + grow)};
        SDL_RenderDrawRectF(renderer_, &frame);
    }
}

// Runs the normal walk with findingCover_ set, which makes drawNode measure instead of draw and
// keeps applyClip away from the renderer. A later cover replaces an earlier one, so the topmost
// wins. The order number goes back to 0 so that the second walk hands out the same numbers.
const Node* SdlRenderer::findCover(const Engine& engine) {
    findingCover_ = true;
    cover_ = nullptr;
    occluders_.clear();
    order_ = 0;
    visible_ = {0, 0, output_.x, output_.y};
    drawScenes(engine, Space::World);
    drawScenes(engine, Space::Canvas);
    findingCover_ = false;
    order_ = 0;
    return cover_;
}

// Accepts only what surely paints each window pixel: an upright, completely filled, opaque
// rectangle outside any clip box. A wrong yes would leave stale pixels on the screen, since the
// clear is skipped and what lies below is not drawn.
bool SdlRenderer::coversWindow(const Node& node, const Placement& placement) const {
    if (!node.sprite || node.sprite->shape != Shape::Rect || placement.rotation != 0 || clipping()) return false;
    const Sprite& sprite = *node.sprite;
    if (sprite.fill < 1 || channel(sprite.color.a * placement.alpha) < 255) return false;
    const float width = std::abs(sprite.size.x * placement.pixelScale.x);
    const float height = std::abs(sprite.size.y * placement.pixelScale.y);
    // For a window 540 wide, a target at 0 with width 540.7 covers it, but the same width starting
    // at -1 ends at 539 and does not.
    const SDL_FRect target = rectTarget(placement, width, width, height);
    // The renderer fills whole pixels from the left and top edges: what lies past the last whole one is not filled.
    return target.x <= 0 && target.y <= 0 && target.x + std::floor(target.w) >= output_.x &&
           target.y + std::floor(target.h) >= output_.y;
}

// Gives the pixels a node is sure to paint opaquely, or nothing when that cannot be told. It errs
// on the small side, because nodes lying inside the area may be left out of the frame. Images are
// refused since no opaque middle is known for them.
std::optional<PixelRect> SdlRenderer::opaqueArea(const Node& node, const Placement& placement) {
    if (!node.sprite || placement.rotation != 0) return std::nullopt;
    const Sprite& sprite = *node.sprite;
    if (sprite.shape == Shape::Image || sprite.fill < 1 || channel(sprite.color.a * placement.alpha) < 255)
        return std::nullopt;
    const float width = std::abs(sprite.size.x * placement.pixelScale.x);
    const float height = std::abs(sprite.size.y * placement.pixelScale.y);
    // Tested before spriteCopy, so small shapes cost no texture look-up in the measuring walk.
    if (width * height < static_cast<float>(SdlOccluders::kMinArea)) return std::nullopt;
    PixelRect area;
    if (sprite.shape == Shape::Rect) {
        // Filled in whole pixels from the left and top edges, as coversWindow reckons.
        const SDL_FRect target = rectTarget(placement, width, width, height);
        // rectTarget has already rounded the corner to whole pixels, so these casts lose nothing,
        // even for negative positions.
        const int left = static_cast<int>(target.x);
        const int top = static_cast<int>(target.y);
        area = {left, top, left + static_cast<int>(std::floor(target.w)), top + static_cast<int>(std::floor(target.h))};
    } else {
        // The fill is 1 here because partly filled sprites were refused above.
        const SpriteCopy copy = spriteCopy(sprite, placement, width, height, 1);
        // The solid middle is given in the texture's own unflipped pixels, so a mirrored copy
        // would put it elsewhere.
        if (copy.texture == nullptr || copy.flip != SDL_FLIP_NONE || copy.solid.empty()) return std::nullopt;
        // An unscaled copy maps one texel to one pixel, so its middle only needs moving to the
        // target.
        area = copy.unscaled ? copy.solid.moved(static_cast<int>(copy.target.x), static_cast<int>(copy.target.y))
                             : scaledSolid(copy);
    }
    // A clip box that cuts the area leaves its cut-off part to what lies below.
    const PixelRect visible{static_cast<int>(visible_.left), static_cast<int>(visible_.top),
                            static_cast<int>(visible_.right), static_cast<int>(visible_.bottom)};
    if (clipping() && !visible.holds(area)) return std::nullopt;
    return area.intersected({0, 0, static_cast<int>(output_.x), static_cast<int>(output_.y)});
}

// Left and top round up and right and bottom round down, so the result only shrinks. A middle from
// 10 to 90 in a texture 100 wide, drawn 200 wide at x 50, gives 50 + 12 * 2 = 74 to 50 + 88 * 2 =
// 226.
PixelRect SdlRenderer::scaledSolid(const SpriteCopy& copy) {
    // A scaled copy samples its texture between texels and rounds its target to whole pixels: only the pixels that
    // see nothing but covered texels, kKeptTexels inside the middle's edges, are sure to be opaque.
    constexpr int kKeptTexels = 2;
    const float scaleX = copy.target.w / static_cast<float>(copy.source.w);
    const float scaleY = copy.target.h / static_cast<float>(copy.source.h);
    return {static_cast<int>(std::ceil(copy.target.x + static_cast<float>(copy.solid.left + kKeptTexels) * scaleX)),
            static_cast<int>(std::ceil(copy.target.y + static_cast<float>(copy.solid.top + kKeptTexels) * scaleY)),
            static_cast<int>(std::floor(copy.target.x + static_cast<float>(copy.solid.right - kKeptTexels) * scaleX)),
            static_cast<int>(std::floor(copy.target.y + static_cast<float>(copy.solid.bottom - kKeptTexels) * scaleY))};
}

// The persistent scene comes second, so it lies over the current one within the same space. draw
// asks for World before Canvas, which puts both canvases above both worlds. There may be no
// current scene.
void SdlRenderer::drawScenes(const Engine& engine, Space space) {
    for (const Scene* scene : {engine.screens().current(), &engine.screens().persistent()}) {
        if (scene == nullptr) continue;
        drawTree(space == Space::World ? scene->world() : scene->canvas(), space, engine, 0, 1, 0);
    }
}

// Draws a node, then its children on top of it. Rotation adds up and alpha multiplies down the
// tree: a child at 0.5 under a parent at 0.5 is drawn at 0.25. An inactive or wholly transparent
// node ends its branch, in both walks alike, so the order numbers still match.
void SdlRenderer::drawTree(const Node& node, Space space, const Engine& engine, float parentRotation, float parentAlpha,
                           std::size_t depth) {
    if (!node.activeSelf()) return;
    const float alpha = parentAlpha * localAlpha(node);
    if (alpha <= 0) return;
    const float rotation = parentRotation + localRotation(node);
    const Placement placement = place(node, space, engine, rotation, alpha);
    drawNode(node, placement);
    if (node.children().empty()) return;
    // Saved before narrowing, so the nodes drawn after this branch get back the clip that held on
    // entry.
    const VisibleArea outer = visible_;
    // Applied after drawNode, so a node's clip box cuts its children but not its own picture.
    if (node.clipSize) clipTo(*node.clipSize, placement);
    // The box shares no pixel with the outer one, so no child could show.
    if (visible_.right <= visible_.left || visible_.bottom <= visible_.top) {
        restoreClip(outer);
        return;
    }

    // One list for each depth is kept and reused, which saves an allocation per node. Siblings at
    // the same depth are drawn one after another and children use the next depth, so a list is
    // never refilled while it is being walked.
    if (siblings_.size() <= depth) siblings_.resize(depth + 1);
    std::vector<const Node*>& ordered = siblings_[depth];
    ordered.clear();
    for (const auto& child : node.children()) ordered.push_back(child.get());
    // The sort is stable, so children with equal order are drawn in the order they were added to
    // the list, and both walks agree on it.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Node* left, const Node* right) { return left->order < right->order; });
    // Indexed afresh on each step: drawing the children may grow the list of lists and move this one.
    for (std::size_t i = 0; i < siblings_[depth].size(); ++i) {
        drawTree(*siblings_[depth][i], space, engine, rotation, alpha, depth + 1);
    }
    if (node.clipSize) restoreClip(outer);
}

// Narrows the visible area to an upright box around the node; the placement's rotation is not
// used. Taking the tighter edge on each side means a nested box can never show more than the outer
// one. The edges are whole pixels: a half width of 30.4 around 100 gives 70 to 130.
void SdlRenderer::clipTo(Vec2 size, const Placement& placement) {
    const float halfWidth = std::abs(size.x * placement.pixelScale.x) / 2;
    const float halfHeight = std::abs(size.y * placement.pixelScale.y) / 2;
    visible_.left = std::max(visible_.left, std::round(placement.screen.x - halfWidth));
    visible_.right = std::min(visible_.right, std::round(placement.screen.x + halfWidth));
    visible_.top = std::max(visible_.top, std::round(placement.screen.y - halfHeight));
    visible_.bottom = std::min(visible_.bottom, std::round(placement.screen.y + halfHeight));
    applyClip();
}

void SdlRenderer::restoreClip(const VisibleArea& outer) {
    // Skips the renderer call when the box cut nothing away.
    if (outer == visible_) return;
    visible_ = outer;
    applyClip();
}

void SdlRenderer::applyClip() {
    // While measuring, only visible_ is tracked; the renderer's own clip belongs to the drawing
    // walk.
    if (findingCover_) return;
    if (visible_ == VisibleArea{0, 0, output_.x, output_.y}) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Boxes that do not overlap leave right below left, so the size is held at 0 rather than
    // passed on as negative.
    const SDL_Rect area{static_cast<int>(visible_.left), static_cast<int>(visible_.top),
                        std::max(0, static_cast<int>(visible_.right - visible_.left)),
                        std::max(0, static_cast<int>(visible_.bottom - visible_.top))};
    SDL_RenderSetClipRect(renderer_, &area);
}

// Places a node through the camera or the canvas, depending on its space. The scale keeps its
// sign, which spriteCopy turns into a flip; code that needs a size takes the absolute value.
SdlRenderer::Placement SdlRenderer::place(const Node& node, Space space, const Engine& engine, float rotation,
                                          float alpha) const {
    const bool world = space == Space::World;
    const Vec2 screen = world ? engine.camera().worldToScreen(node.worldPosition())
                              : engine.canvas().canvasToScreen(engine.canvas().positionOf(node));
    const float perUnit = world ? engine.camera().pixelsPerUnit() : engine.canvas().pixelsPerUnit();
    return {screen, node.worldScale() * perUnit, rotation, alpha};
}

void SdlRenderer::drawNode(const Node& node, const Placement& placement) {
    // Counted before any return, so a node has the same number while measuring and while drawing.
    const std::size_t order = ++order_;
    if (findingCover_) {
        if (coversWindow(node, placement)) {
            cover_ = &node;
            occluders_.clear();  // nothing under the cover is drawn at all
        }
        // The cover itself is offered too, after the clearing, but an area only hides nodes with a
        // lower number.
        if (const std::optional<PixelRect> area = opaqueArea(node, placement)) occluders_.offer(order, *area);
        return;
    }
    // Nodes under the cover are not drawn, but looking up their textures keeps them from being
    // swept, so they are ready when the cover goes away.
    if (covered_ && &node != cover_) {
        keepNode(node, placement);
        return;
    }
    covered_ = false;
    // Queueing is worth it only if some opaque area is painted later; otherwise the draws go
    // straight to the renderer.
    deferring_ = occluders_.anyAfter(order);
    if (deferring_) pending_.clear();
    if (node.sprite) drawSprite(node, placement);
    if (node.line) drawLine(node, placement);
    if (node.particles) drawParticles(node, placement);
    if (node.label) drawLabel(node, placement);
    if (deferring_) drawPending(order);
}

// Decides for the whole node at once: either its queued draws are all inside one later opaque area
// and are dropped, or they are all replayed in the order they were made. It must run before the
// node's own clip box is applied, since visible_ has to be the area the draws were made under.
void SdlRenderer::drawPending(std::size_t order) {
    // Turned off before the early returns, because the toast also draws through drawTexture after
    // the walk and would otherwise be queued and never shown.
    deferring_ = false;
    if (pending_.empty()) return;
    PixelRect box;
    for (const PendingDraw& draw : pending_) box = box.united(boundsOf(draw));
    const PixelRect visible{static_cast<int>(visible_.left), static_cast<int>(visible_.top),
                            static_cast<int>(visible_.right), static_cast<int>(visible_.bottom)};
    // Its textures were looked up as the draws were made, so a hidden node keeps them.
    if (occluders_.hides(order, box.intersected(visible))) return;
    for (const PendingDraw& draw : pending_) {
        // fillRect queues its fills with no texture, which is how the two kinds are told apart.
        if (draw.texture == nullptr) {
            putFill(draw.target, draw.color);
        } else {
            copyTexture(draw.texture, draw.wholeTexture ? nullptr : &draw.source, draw.target, draw.rotation,
                        draw.pivot, draw.color, draw.flip);
        }
    }
}

// Gives a box that holds everything a queued draw may touch. It has to err on the large side, as
// too small a box would drop a node that still shows at its edge.
PixelRect SdlRenderer::boundsOf(const PendingDraw& draw) const {
    const SDL_FRect& target = draw.target;
    float left = target.x;
    float top = target.y;
    float right = target.x + target.w;
    float bottom = target.y + target.h;
    // A pixel more on each side for the renderer's rounding, two for a turned copy.
    int margin = 1;
    if (draw.rotation != 0) {
        const float radians = draw.rotation / kDegrees;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        // The pivot is stored relative to the target's corner. Turning a 100 by 20 target at (0,
        // 0) by 90 degrees about (50, 10) sends its first corner to (60, -40), and the four
        // corners span x 40 to 60 and y -40 to 60 before the margin.
        const SDL_FPoint pivot{target.x + draw.pivot.x, target.y + draw.pivot.y};
        left = top = std::numeric_limits<float>::max();
        right = bottom = std::numeric_limits<float>::lowest();
        for (const SDL_FPoint corner :
             {SDL_FPoint{target.x, target.y}, SDL_FPoint{target.x + target.w, target.y},
              SDL_FPoint{target.x, target.y + target.h}, SDL_FPoint{target.x + target.w, target.y + target.h}}) {
            // Clockwise on the screen, as SDL turns a copy.
            const float dx = corner.x - pivot.x;
            const float dy = corner.y - pivot.y;
            const float x = pivot.x + dx * cosine - dy * sine;
            const float y = pivot.y + dx * sine + dy * cosine;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        margin = 2;
    }
    return {static_cast<int>(std::floor(left)) - margin, static_cast<int>(std::floor(top)) - margin,
            static_cast<int>(std::ceil(right)) + margin, static_cast<int>(std::ceil(bottom)) + margin};
}

// Tries the cheapest way first: a plain fill, a ready turned picture, a filled middle with copied
// edges, and at last an ordinary copy.
void SdlRenderer::drawSprite(const Node& node, const Placement& placement) {
    const Sprite& sprite = *node.sprite;
    const float width = std::abs(sprite.size.x * placement.pixelScale.x);
    const float height = std::abs(sprite.size.y * placement.pixelScale.y);
    const float fill = std::clamp(sprite.fill, 0.0F, 1.0F);
    if (width < 0.25F || height < 0.25F || fill <= 0) return;
    // Half the diagonal reaches the corners at any rotation, so a turned sprite is not skipped too
    // early.
    if (offScreen(placement.screen, std::hypot(width, height) / 2)) return;
    const Color color = sprite.color.withAlpha(sprite.color.a * placement.alpha);
    // A plain rectangle is filled: the software renderer fills several times faster than it stretches a pixel.
    if (sprite.shape == Shape::Rect && placement.rotation == 0) {
        // The full width sets the position and only the shown width shrinks, so a bar empties
        // towards its left edge: 200 wide around x 300 at a quarter full starts at 200 and is 50
        // wide.
        fillRect(rectTarget(placement, width * fill, width, height), color);
        return;
    }

    // When no turned picture can be had, drawTurned returns false and the ordinary turned copy
    // below is used.
    if (software_ && placement.rotation != 0 && fill >= 1 && drawTurned(sprite, placement, width, height, color)) {
        return;
    }
    const SpriteCopy copy = spriteCopy(sprite, placement, width, height, fill);
    if (copy.texture == nullptr) return;
    // The middle is measured in texture pixels, so this holds only for a copy that is neither
    // scaled, turned nor flipped.
    if (software_ && copy.unscaled && placement.rotation == 0 && copy.flip == SDL_FLIP_NONE &&
        copy.solid.width() * copy.solid.height() >= kSolidFillArea) {
        drawAroundSolid(copy.texture, copy.solid, copy.target, color);
        return;
    }
    // Nodes turn counter-clockwise and SDL turns clockwise, hence the minus.
    drawTexture(copy.texture, &copy.source, copy.target, -placement.rotation, copy.pivot, color, copy.flip);
}

// Looks up a picture of the shape that is already turned, mirrored and coloured, so drawing it is
// a plain copy. False means nothing was drawn and the caller must draw the sprite another way.
bool SdlRenderer::drawTurned(const Sprite& sprite, const Placement& placement, float width, float height,
                             Color color) {
    if (!SdlTurnedShapes::turnsShape(sprite.shape)) return false;
    const ShapeOutline* outline = sprite.shape == Shape::Outline ? outlines_->find(sprite.outline) : nullptr;
    // Centred where a turned copy of the upright picture would turn about.
    const Vec2 centre{std::round(placement.screen.x - width / 2) + width / 2,
                      std::round(placement.screen.y - height / 2) + height / 2};
    const SDL_Color colour{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    const TurnedShape* shape =
        turned_.find(sprite.shape, outline, sprite.outline, width, height, colour, -placement.rotation,
                     placement.pixelScale.x < 0, placement.pixelScale.y < 0, centre, frame_);
    if (shape == nullptr) return false;
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(shape->texture.get(), nullptr, nullptr, &textureWidth, &textureHeight);
    // The picture's offsets count from the whole pixel that holds the centre, so the target lands
    // on whole pixels and the copy stays unscaled.
    const SDL_FRect target{std::floor(centre.x) + static_cast<float>(shape->left),
                           std::floor(centre.y) + static_cast<float>(shape->top), static_cast<float>(textureWidth),
                           static_cast<float>(textureHeight)};
    // Rotation and colour, alpha included, went into the picture above; tinting or turning here
    // would apply them twice.
    drawTexture(shape->texture.get(), nullptr, target, 0, {}, Color::white());
    return true;
}

// Works out how a sprite's texture goes onto the screen without drawing it, so opaqueArea and
// drawSprite reckon with the same pixels. The texture is null in the result when there is nothing
// to draw, and callers must check for that.
SdlRenderer::SpriteCopy SdlRenderer::spriteCopy(const Sprite& sprite, const Placement& placement, float width,
                                                float height, float fill) {
    SpriteCopy copy;
    PixelRect solid;
    SDL_Texture* texture = spriteTexture(sprite, placement, width, height, &solid);
    if (texture == nullptr) return copy;

    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    // A partly filled bar shows the left share of its picture, at the same place the whole one would be.
    SDL_Rect source{0, 0, textureWidth, textureHeight};
    float shownWidth = width;
    if (fill < 1 && sprite.shape == Shape::Rect) {
        shownWidth = width * fill;  // one solid pixel stretched: no picture to cut
    } else if (fill < 1) {
        // The shown width follows the rounded source, not the fill, so the picture is not
        // stretched: a third of a 100-texel texture takes 33 texels and shows 33/100 of the width.
        // At least one column is kept.
        source.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(textureWidth) * fill)));
        shownWidth = width * static_cast<float>(source.w) / static_cast<float>(textureWidth);
    }
    float drawnWidth = width;
    float drawnHeight = height;
    // Within a pixel of its raster size a shape is drawn at that size: unscaled copies are sharper and, in the
    // software renderer, several times faster.
    if (fill >= 1 && sprite.shape != Shape::Rect && std::abs(width - static_cast<float>(textureWidth)) < 1 &&
        std::abs(height - static_cast<float>(textureHeight)) < 1) {
        // A sprite 63.4 wide with a 64-pixel texture is drawn 64 wide.
        drawnWidth = shownWidth = static_cast<float>(textureWidth);
        drawnHeight = static_cast<float>(textureHeight);
    }
    copy.texture = texture;
    copy.source = source;
    copy.solid = solid;
    // Centred by the full drawn width, not the shown one, so a partly filled picture keeps its
    // left edge in place.
    copy.target = {std::round(placement.screen.x - drawnWidth / 2), std::round(placement.screen.y - drawnHeight / 2),
                   shownWidth, drawnHeight};
    // The pivot is the centre of the whole sprite, relative to the target's corner, even when only
    // part of it is shown.
    copy.pivot = {drawnWidth / 2, drawnHeight / 2};
    if (placement.pixelScale.x < 0) copy.flip = static_cast<SDL_RendererFlip>(copy.flip | SDL_FLIP_HORIZONTAL);
    if (placement.pixelScale.y < 0) copy.flip = static_cast<SDL_RendererFlip>(copy.flip | SDL_FLIP_VERTICAL);
    copy.unscaled =
        copy.target.w == static_cast<float>(textureWidth) && copy.target.h == static_cast<float>(textureHeight);
    return copy;
}

// Fills the opaque middle and copies only the strips round it. The five pieces do not overlap, so
// a translucent colour is blended once on each pixel. The target must have the texture's own size,
// since the same offsets are used in both.
void SdlRenderer::drawAroundSolid(SDL_Texture* texture, const PixelRect& solid, const SDL_FRect& target, Color color) {
    const auto at = [&target](int x, int y, int width, int height) {
        return SDL_FRect{target.x + static_cast<float>(x), target.y + static_cast<float>(y), static_cast<float>(width),
                         static_cast<float>(height)};
    };
    fillRect(at(solid.left, solid.top, solid.width(), solid.height()), color);
    const int width = static_cast<int>(target.w);
    const int height = static_cast<int>(target.h);
    // The bands above and below the middle, then its two sides.
    const SDL_Rect pieces[] = {{0, 0, width, solid.top},
                               {0, solid.bottom, width, height - solid.bottom},
                               {0, solid.top, solid.left, solid.height()},
                               {solid.right, solid.top, width - solid.right, solid.height()}};
    for (const SDL_Rect& piece : pieces) {
        // A middle that reaches an edge of the texture leaves no strip on that side.
        if (piece.w > 0 && piece.h > 0)
            drawTexture(texture, &piece, at(piece.x, piece.y, piece.w, piece.h), 0, {}, color);
    }
}

// Shared by the drawing and by both opacity checks, so what they take as covered is what is really
// filled.
SDL_FRect SdlRenderer::rectTarget(const Placement& placement, float shownWidth, float width, float height) {
    return {std::round(placement.screen.x - width / 2), std::round(placement.screen.y - height / 2), shownWidth,
            height};
}

// Returns the cached texture for a sprite's look, or null. Looking it up also marks it as used in
// this frame, which is why keepNode calls this without drawing.
SDL_Texture* SdlRenderer::spriteTexture(const Sprite& sprite, const Placement& placement, float width, float height,
                                        PixelRect* solid) {
    // Emptied first, so rectangles and images report no opaque middle.
    if (solid != nullptr) *solid = {};
    if (sprite.shape == Shape::Rect) return shapes_.solid();
    // A picture without a name is no picture yet (a row's cover before it comes): nothing to look up.
    if (sprite.shape == Shape::Image) return sprite.image.empty() ? nullptr : images_.find(sprite.image, frame_);
    // The smaller scale is used for both axes, so corners stay round on an unevenly scaled node: a
    // radius of 10 at scales 2 and 3 becomes 20 pixels.
    const float unitsToPixels = std::min(std::abs(placement.pixelScale.x), std::abs(placement.pixelScale.y));
    const ShapeTexture* shape = shapes_.shapeAt(sprite.shape, width, height, sprite.cornerRadius * unitsToPixels,
                                                sprite.ringWidth * unitsToPixels, sprite.outline, frame_);
    if (shape == nullptr) return nullptr;
    if (solid != nullptr) *solid = shape->solid;
    return shape->texture.get();
}

// Makes textures for inactive canvas nodes ahead of time, so showing a pane does not have to make
// them all in one frame. Both scenes share one deadline.
void SdlRenderer::warmHidden(const Engine& engine) {
    const auto deadline = std::chrono::steady_clock::now() + kWarmBudget;
    bool outOfTime = false;
    for (const Scene* scene : {engine.screens().current(), &engine.screens().persistent()}) {
        if (scene != nullptr) warmTree(scene->canvas(), engine, false, deadline, outOfTime);
    }
}

void SdlRenderer::warmTree(const Node& node, const Engine& engine, bool hidden,
                           std::chrono::steady_clock::time_point deadline, bool& outOfTime) {
    if (outOfTime) return;
    // Hiddenness passes down: an active child of an inactive node is hidden as well. Visible nodes
    // were handled by the drawing walk.
    hidden = hidden || !node.activeSelf();
    if (hidden && (node.sprite || node.label)) {
        // Rotation 0 and alpha 1 will do here, because the look-ups in keepNode depend only on the
        // scale.
        warmNode(node, place(node, Space::Canvas, engine, 0, 1), deadline, outOfTime);
    }
    for (const auto& child : node.children()) warmTree(*child, engine, hidden, deadline, outOfTime);
}

void SdlRenderer::warmWaiting(const Engine& engine) {
    const Scene* waiting = engine.screens().waiting();
    if (waiting == nullptr) return;
    const auto deadline = std::chrono::steady_clock::now() + waitingWarmBudget_;
    bool outOfTime = false;
    // Switched on for this walk only and put back after it, as the same shape cache serves the
    // normal drawing.
    shapes_.takeSizesAsSettled(true);
    warmWaitingTree(waiting->world(), Space::World, engine, deadline, outOfTime);
    warmWaitingTree(waiting->canvas(), Space::Canvas, engine, deadline, outOfTime);
    shapes_.takeSizesAsSettled(false);
    // Reported only after a walk that was not cut short. If the budget runs out on the very last
    // node, the report waits for a later frame's walk to get through.
    if (!outOfTime) engine.screens().noteWaitingLooksMade();
}

void SdlRenderer::warmWaitingTree(const Node& node, Space space, const Engine& engine,
                                  std::chrono::steady_clock::time_point deadline, bool& outOfTime) {
    // Hidden views too: a screen's scripts show its panes as they start, in the frame that switches.
    if (outOfTime) return;
    // An outline not named yet is one a script fills in as it starts.
    const bool unnamedOutline = node.sprite && node.sprite->shape == Shape::Outline && node.sprite->outline.empty();
    if ((node.sprite && !unnamedOutline) || node.label) {
        warmNode(node, place(node, space, engine, 0, 1), deadline, outOfTime);
    }
    for (const auto& child : node.children()) warmWaitingTree(*child, space, engine, deadline, outOfTime);
}

void SdlRenderer::warmNode(const Node& node, const Placement& placement, std::chrono::steady_clock::time_point deadline,
                           bool& outOfTime) {
    // Each frame walks from the start: what is made already is looked up again, so it is not swept while it waits,
    // and once the frame's budget is spent the rest waits for the next frame.
    if (outOfTime) return;
    // The counters show whether the look-up made anything new. Only then is the clock read, so
    // finding ready textures never ends the walk, and a walk gets at least one new thing made even
    // if its deadline has already passed.
    const std::uint64_t made = factory_.created();
    const std::size_t laidOut = labels_.layoutsDone();
    keepNode(node, placement);
    if (factory_.created() != made || labels_.layoutsDone() != laidOut) {
        outOfTime = std::chrono::steady_clock::now() >= deadline;
    }
}

// Looks up what drawing the node would use, without drawing it. The sizes, limits and text style
// must match those in drawSprite and drawLabel, or other cache entries would be kept than the ones
// drawn.
void SdlRenderer::keepNode(const Node& node, const Placement& placement) {
    // A plain rectangle is filled, or turned from the one solid pixel that is never swept: nothing to keep.
    if (node.sprite && node.sprite->shape != Shape::Rect) {
        const float width = std::abs(node.sprite->size.x * placement.pixelScale.x);
        const float height = std::abs(node.sprite->size.y * placement.pixelScale.y);
        if (width >= 0.25F && height >= 0.25F) spriteTexture(*node.sprite, placement, width, height);
    }
    if (node.label && !node.label->text.empty()) {
        const TextStyle style =
            SdlLabelTextures::styleFor(*node.label, std::abs(placement.pixelScale.y), std::abs(placement.pixelScale.x));
        if (style.pixelSize >= 1) labels_.find(node.label->text, style, frame_);
    }
}

// Draws a line as a level band stretched to its length and turned about its middle.
void SdlRenderer::drawLine(const Node& node, const Placement& placement) {
    const Line& line = *node.line;
    const Vec2 from = placement.toScreen(line.from);
    const Vec2 to = placement.toScreen(line.to);
    const Vec2 along = to - from;
    const float length = along.length();
    // A line has one width, so the two scales are averaged: a width of 4 at scales 1.5 and 2.5
    // gives 8 pixels.
    const float thickness = line.width * (std::abs(placement.pixelScale.x) + std::abs(placement.pixelScale.y)) / 2;
    // A line this short has no dependable direction to turn the band to.
    if (length < 0.01F || thickness <= 0) return;
    if (offScreen((from + to) * 0.5F, length / 2 + thickness)) return;
    SDL_Texture* band = shapes_.lineBand(thickness, frame_);
    if (band == nullptr) return;
    int bandWidth = 0;
    int bandHeight = 0;
    SDL_QueryTexture(band, nullptr, nullptr, &bandWidth, &bandHeight);
    // The texture's own height is used instead of the thickness, so the band is not scaled across
    // the line.
    const auto height = static_cast<float>(bandHeight);
    const Vec2 middle = (from + to) * 0.5F;
    const SDL_FRect target{middle.x - length / 2, middle.y - height / 2, length, height};
    // Screen y grows downwards, so this angle already turns clockwise as SDL expects.
    const float angle = std::atan2(along.y, along.x) * kDegrees;
    drawTexture(band, nullptr, target, angle, {length / 2, height / 2},
                line.color.withAlpha(line.color.a * placement.alpha));
}

void SdlRenderer::drawParticles(const Node& node, const Placement& placement) {
    const ParticleBurst& burst = *node.particles;
    if (!burst.alive()) return;
    const float diameter = burst.size * (std::abs(placement.pixelScale.x) + std::abs(placement.pixelScale.y)) / 2;
    if (diameter < 0.25F) return;
    // One dot serves the whole burst; only the place and the tint differ between particles.
    SDL_Texture* dot = shapes_.shape(SdlShapeTextures::keyFor(Shape::Circle, diameter, diameter, 0, 0), frame_);
    if (dot == nullptr) return;
    for (const ParticleBurst::Particle& particle : burst.particles()) {
        // Going through toScreen makes the particles turn, scale and mirror with their node.
        const Vec2 centre = placement.toScreen(particle.position);
        if (offScreen(centre, diameter)) continue;
        // What remains of a particle doubles as its opacity: 1 or more is full, 0.25 is a quarter.
        const float fade = std::clamp(burst.remaining(particle), 0.0F, 1.0F);
        const SDL_FRect target{centre.x - diameter / 2, centre.y - diameter / 2, diameter, diameter};
        drawTexture(dot, nullptr, target, 0, {diameter / 2, diameter / 2},
                    burst.color.withAlpha(burst.color.a * placement.alpha * fade));
    }
}

void SdlRenderer::drawLabel(const Node& node, const Placement& placement) {
    const Label& label = *node.label;
    if (label.text.empty()) return;
    const TextStyle style =
        SdlLabelTextures::styleFor(label, std::abs(placement.pixelScale.y), std::abs(placement.pixelScale.x));
    if (style.pixelSize < 1) return;
    drawText(label.text, style, label.color.withAlpha(label.color.a * placement.alpha), placement.screen,
             placement.rotation);
}

// Runs after the scenes, with the clip back to the whole window, so the toast lies over everything
// else.
void SdlRenderer::drawToast(const Engine& engine) {
    const Platform& platform = engine.platform();
    if (!platform.toastVisible() || platform.toastText().empty()) return;
    const Canvas& canvas = engine.canvas();
    const float perUnit = canvas.pixelsPerUnit();
    TextStyle style;
    // Kept between 12 and 200 pixels whatever the window size; at half a pixel per unit the text
    // is 20 pixels.
    style.pixelSize = std::clamp(static_cast<int>(std::lround(kToastFontSize * perUnit)), 12, 200);
    // Looked up before the pill, whose size comes from the text block. drawText finds the same
    // entry again.
    const LabelTexture* text = labels_.find(platform.toastText(), style, frame_);
    if (text == nullptr) return;
    const float alpha = platform.toastAlpha();
    // The canvas has its origin in the middle and y up: for a height of 1920 the pill's centre is
    // at -960 + 260 = -700.
    const Vec2 centre = canvas.canvasToScreen({0, -canvas.area().y / 2 + kToastFromBottom});
    const float padding = static_cast<float>(style.pixelSize) * 0.8F;
    const float pillHeight = text->blockHeight + padding;
    // Long text cannot make the pill wider than the window. Half the height as corner radius gives
    // it round ends.
    const float pillWidth = std::min(text->blockWidth + 2 * padding, output_.x);
    SDL_Texture* pill =
        shapes_.shape(SdlShapeTextures::keyFor(Shape::RoundedRect, pillWidth, pillHeight, pillHeight / 2, 0), frame_);
    if (pill != nullptr) {
        const SDL_FRect target{centre.x - pillWidth / 2, centre.y - pillHeight / 2, pillWidth, pillHeight};
        drawTexture(pill, nullptr, target, 0, {}, kToastBackground.withAlpha(kToastBackground.a * alpha));
    }
    drawText(platform.toastText(), style, Color::white().withAlpha(alpha), centre, 0);
}

// Draws text whose block is centred on the anchor vertically and lies beside or around it by
// alignment. For a block 120 wide and an anchor at x 300, the left edge is 240 when centred, 180
// for Right and 300 for Left.
void SdlRenderer::drawText(const std::string& text, const TextStyle& style, Color color, Vec2 anchor, float rotation) {
    const LabelTexture* label = labels_.find(text, style, frame_);
    if (label == nullptr || !label->texture) return;
    float left = anchor.x - label->blockWidth / 2;
    if (style.align == TextAlign::Right) left = anchor.x - label->blockWidth;
    if (style.align == TextAlign::Left) left = anchor.x;
    // Whole pixels keep hinted glyphs sharp.
    left = std::round(left);
    const float top = std::round(anchor.y - label->blockHeight / 2);
    // The texture holds only the inked part, so its offset inside the block is added.
    const SDL_FRect target{left + static_cast<float>(label->area.left), top + static_cast<float>(label->area.top),
                           static_cast<float>(label->area.width()), static_cast<float>(label->area.height())};
    if (offScreen({target.x + target.w / 2, target.y + target.h / 2}, std::hypot(target.w, target.h) / 2)) return;
    // The pivot is the anchor seen from the texture's corner, so the text turns about the node's
    // position and not about the middle of the ink.
    drawTexture(label->texture.get(), nullptr, target, -rotation, {anchor.x - target.x, anchor.y - target.y}, color);
}

// The way for textures onto the screen: drawn at once, or queued while the node may turn out to be
// hidden.
void SdlRenderer::drawTexture(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, float rotation,
                              SDL_FPoint pivot, Color color, SDL_RendererFlip flip) {
    if (channel(color.a) == 0) return;
    if (deferring_) {
        // The source is stored by value because callers pass pointers to their own locals; a
        // separate flag remembers that none was given.
        pending_.push_back({texture, source != nullptr ? *source : SDL_Rect{}, source == nullptr, target, rotation,
                            pivot, color, flip});
        return;
    }
    copyTexture(texture, source, target, rotation, pivot, color, flip);
}

void SdlRenderer::copyTexture(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, float rotation,
                              SDL_FPoint pivot, Color color, SDL_RendererFlip flip) {
    const std::uint8_t alpha = channel(color.a);
    // Set for each copy, because a cached texture is shared by nodes of different colours and
    // keeps the last tint it was given.
    SDL_SetTextureColorMod(texture, channel(color.r), channel(color.g), channel(color.b));
    SDL_SetTextureAlphaMod(texture, alpha);
    if (rotation == 0 && flip == SDL_FLIP_NONE) {
        if (clipping()) {
            drawClipped(texture, source, target);
        } else {
            SDL_RenderCopyF(renderer_, texture, source, &target);
        }
    } else {
        // A turned or flipped copy is not cut here and relies on the clip set by applyClip.
        SDL_RenderCopyExF(renderer_, texture, source, &target, rotation, &pivot, flip);
    }
    ++drawn_;
}

// Cuts the rectangle to the clip before it is queued or drawn, so the size test below sees what is
// really left of it.
void SdlRenderer::fillRect(const SDL_FRect& target, Color color) {
    const std::uint8_t alpha = channel(color.a);
    if (alpha == 0) return;
    SDL_FRect shown = target;
    if (clipping() && !cutToVisible(shown)) return;
    // The software renderer's copy of a stretched pixel leaves out a rectangle less than a pixel wide or high,
    // where its fill would draw a whole pixel.
    if (software_ && (shown.w < 1 || shown.h < 1)) return;
    if (deferring_) {
        pending_.push_back({nullptr, {}, true, shown, 0, {}, color, SDL_FLIP_NONE});
        return;
    }
    putFill(shown, color);
}

// In the software renderer a translucent fill goes through its own cache first; when that returns
// false, the ordinary blended fill does the work.
void SdlRenderer::putFill(const SDL_FRect& shown, Color color) {
    const std::uint8_t alpha = channel(color.a);
    if (software_ && alpha < 255 &&
        translucent_.fill(shown, channel(color.r), channel(color.g), channel(color.b), alpha, frame_)) {
        ++drawn_;
        return;
    }
    // An opaque fill replaces the pixels, so blending is switched off for it.
    SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, channel(color.r), channel(color.g), channel(color.b), alpha);
    SDL_RenderFillRectF(renderer_, &shown);
    ++drawn_;
}

// Cuts the rectangle to the visible area, or returns false and leaves it unchanged when no part
// shows. Merely touching an edge counts as outside.
bool SdlRenderer::cutToVisible(SDL_FRect& rect) const {
    const float left = std::max(rect.x, visible_.left);
    const float top = std::max(rect.y, visible_.top);
    const float right = std::min(rect.x + rect.w, visible_.right);
    const float bottom = std::min(rect.y + rect.h, visible_.bottom);
    if (right <= left || bottom <= top || rect.w <= 0 || rect.h <= 0) return false;
    rect = {left, top, right - left, bottom - top};
    return true;
}

// Exact comparison works because the edges come straight from output_, and clipTo keeps an edge
// unchanged when the box reaches past it.
bool SdlRenderer::clipping() const { return !(visible_ == VisibleArea{0, 0, output_.x, output_.y}); }

void SdlRenderer::drawClipped(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target) {
    // Cut here rather than by the renderer's clip alone: the software renderer cuts a stretched copy's source in
    // proportion, and a one-pixel source (a plain rectangle) then rounds to nothing and the whole copy is lost.
    SDL_FRect shown = target;
    if (!cutToVisible(shown)) return;
    SDL_Rect whole{0, 0, 0, 0};
    if (source == nullptr) {
        SDL_QueryTexture(texture, nullptr, nullptr, &whole.w, &whole.h);
        source = &whole;
    }
    SDL_Rect cut = *source;
    // A one-pixel source is left whole, since any part of it looks the same.
    if (source->w > 1 || source->h > 1) {
        // Texels per screen pixel. For 100 texels drawn 200 wide at x 0 and visible from 50 to
        // 150, the scale is 0.5, so the cut starts at texel 25 and is 50 wide.
        const float scaleX = static_cast<float>(source->w) / target.w;
        const float scaleY = static_cast<float>(source->h) / target.h;
        cut.x = source->x + static_cast<int>(std::floor((shown.x - target.x) * scaleX));
        cut.y = source->y + static_cast<int>(std::floor((shown.y - target.y) * scaleY));
        cut.w = std::max(1, static_cast<int>(std::ceil(shown.w * scaleX)));
        cut.h = std::max(1, static_cast<int>(std::ceil(shown.h * scaleY)));
        // Rounding outwards may reach past the source, so the cut is held inside it.
        cut.w = std::min(cut.w, source->x + source->w - cut.x);
        cut.h = std::min(cut.h, source->y + source->h - cut.y);
    }
    SDL_RenderCopyF(renderer_, texture, &cut, &shown);
}

// Tests the box around a circle against the current clip, not just the window, so what has moved
// out of a clip box is skipped too.
bool SdlRenderer::offScreen(Vec2 centre, float radius) const {
    return centre.x + radius < visible_.left || centre.y + radius < visible_.top ||
           centre.x - radius > visible_.right || centre.y - radius > visible_.bottom;
}

}  // namespace beatfall
