/*
 * Keeps a short list of large opaque areas and answers whether a later one covers a given box. A
 * cover must hold the box by itself: two areas that hide it only together do not count.
 */
#include "engine/sdl/SdlOccluders.h"

#include <algorithm>

namespace beatfall {
namespace {

// Widened before multiplying, so large sides do not overflow an int.
long long areaOf(const PixelRect& rect) { return static_cast<long long>(rect.width()) * rect.height(); }

}  // namespace

void SdlOccluders::offer(std::size_t order, const PixelRect& area) {
    if (area.empty() || areaOf(area) < kMinArea) return;
    if (kept_.size() < kKept) {
        kept_.push_back({order, area});
        return;
    }
    const auto smallest = std::min_element(kept_.begin(), kept_.end(), [](const Occluder& left, const Occluder& right) {
        return areaOf(left.area) < areaOf(right.area);
    });
    // When the list is full, only a strictly larger area replaces the smallest; of equals the
    // earlier stays.
    if (areaOf(smallest->area) < areaOf(area)) *smallest = {order, area};
}

bool SdlOccluders::anyAfter(std::size_t order) const {
    return std::any_of(kept_.begin(), kept_.end(), [order](const Occluder& kept) { return kept.order > order; });
}

bool SdlOccluders::hides(std::size_t order, const PixelRect& box) const {
    return std::any_of(kept_.begin(), kept_.end(),
                       [&](const Occluder& kept) { return kept.order > order && kept.area.holds(box); });
}

}  // namespace beatfall
