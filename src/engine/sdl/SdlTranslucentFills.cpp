/*
 * Covers a large rectangle with copies of a cached one-colour tile, each blended at the requested
 * alpha. Tiles are keyed by colour without alpha, so a fading shade reuses a single texture. A
 * false result means nothing was drawn and the caller still has to fill.
 */
#include "engine/sdl/SdlTranslucentFills.h"

#include <algorithm>

namespace beatfall {

bool SdlTranslucentFills::fill(const SDL_FRect& rect, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                               std::uint8_t alpha, std::uint64_t frame) {
    // The software renderer fills from the whole pixel each edge starts in, its width and height cut to whole
    // pixels (at least one).
    const SDL_Rect pixels{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(1, static_cast<int>(rect.w)),
                          std::max(1, static_cast<int>(rect.h))};
    if (pixels.w * pixels.h < kMinArea) return false;
    SDL_Texture* texture = tile((std::uint32_t{red} << 16U) | (std::uint32_t{green} << 8U) | blue, frame);
    if (texture == nullptr) return false;
    // Set on each fill, because fills of different alpha share the tile.
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_Renderer* renderer = factory_.renderer();
    for (int y = pixels.y; y < pixels.y + pixels.h; y += kTileSize) {
        for (int x = pixels.x; x < pixels.x + pixels.w; x += kTileSize) {
            // Edge pieces are cropped rather than scaled: a width of 200 is split into 64, 64, 64
            // and 8.
            const SDL_Rect piece{0, 0, std::min(kTileSize, pixels.x + pixels.w - x),
                                 std::min(kTileSize, pixels.y + pixels.h - y)};
            const SDL_Rect target{x, y, piece.w, piece.h};
            SDL_RenderCopy(renderer, texture, &piece, &target);
        }
    }
    return true;
}

SDL_Texture* SdlTranslucentFills::tile(std::uint32_t rgb, std::uint64_t frame) {
    if (SdlTexturePtr* found = tiles_.find(rgb, frame)) return found->get();
    SdlTexturePtr made = factory_.opaqueColour(static_cast<std::uint8_t>(rgb >> 16U),
                                               static_cast<std::uint8_t>(rgb >> 8U), static_cast<std::uint8_t>(rgb),
                                               kTileSize, kTileSize);
    // A failure is not cached, so the next fill of this colour tries again.
    if (!made) return nullptr;
    return tiles_.insert(rgb, std::move(made), frame).get();
}

}  // namespace beatfall
