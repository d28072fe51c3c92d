/*
 * Works out which run of row indices a pool of views should show, from sizes and a scroll offset
 * alone. The constructor checks the sizes and fixes the pool's length; spanAt then lays a run of
 * that length around the first visible row, held inside the list.
 */
#include "engine/runtime/RecyclingWindow.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace beatfall {

RecyclingWindow::RecyclingWindow(float itemSize, float spacing, float viewportLength, std::int32_t itemsTotal,
                                 bool vertical)
    : itemSize_(itemSize),
      spacing_(spacing),
      viewportLength_(viewportLength),
      itemsTotal_(itemsTotal),
      vertical_(vertical) {
    if (!(itemSize > 0) || !std::isfinite(itemSize)) {
        throw std::invalid_argument("a list's rows need a size above 0");
    }
    if (!(viewportLength > 0) || !std::isfinite(viewportLength)) {
        throw std::invalid_argument("a list needs a viewport above 0 in size");
    }
    if (!(spacing >= 0) || !std::isfinite(spacing)) throw std::invalid_argument("a list's spacing cannot be negative");
    if (itemsTotal < 0) throw std::invalid_argument("a list cannot hold fewer than 0 rows");
    // Bounded by the viewport over the row size: a row of a thousandth of a unit would ask for millions of views.
    const double visible = std::ceil(static_cast<double>(viewportLength) / itemSize);
    itemsVisible_ = static_cast<std::int32_t>(std::min(visible, 100000.0));
    std::int32_t pool = itemsVisible_;
    if (itemsVisible_ == 1) {
        // Leaves two rows on either side of the single visible one.
        pool = 5;
    } else if (itemsVisible_ < itemsTotal) {
        // A viewport of 960 with rows of 200 shows 5, so the pool is 10.
        pool = 2 * itemsVisible_;
    }
    poolSize_ = std::min(pool, itemsTotal);
}

float RecyclingWindow::getItemPosition(std::int32_t index, float dimension, float spacing) {
    // The row's centre: size 100 and spacing 10 put index 2 at 270.
    return (spacing + dimension) * static_cast<float>(index) + dimension * 0.5F;
}

float RecyclingWindow::contentLength() const {
    const auto items = static_cast<float>(itemsTotal_);
    if (vertical_) return spacing_ * (items + 1) + itemSize_ * items;
    // One gap fewer than rows, where a vertical list has one more; the maximum keeps an empty list
    // from going negative.
    return std::max(0.0F, spacing_ * (items - 1)) + itemSize_ * items;
}

float RecyclingWindow::maxOffset() const { return std::max(0.0F, contentLength() - viewportLength_); }

RecyclingWindow::Span RecyclingWindow::spanAt(float offset) const {
    Span span;
    if (poolSize_ == 0) return span;
    const float clamped = std::isfinite(offset) ? std::clamp(offset, 0.0F, maxOffset()) : 0.0F;
    const auto reached = static_cast<std::int32_t>(std::floor(clamped / step()));
    span.firstVisible = std::clamp(reached, 0, itemsTotal_ - 1);
    // With 10 pooled, 5 visible, a step of 200 and 50 rows, offset 1100 gives first visible 5 and
    // span 3-12, with 2 spare before and 3 after. Negative when the list is shorter than the
    // viewport, hence the maximum below.
    const std::int32_t half = (poolSize_ - itemsVisible_) / 2;
    span.first = std::clamp(span.firstVisible - std::max(half, 0), 0, itemsTotal_ - poolSize_);
    span.last = span.first + poolSize_ - 1;
    span.before = span.firstVisible - span.first;
    const std::int32_t lastVisible = std::min(span.firstVisible + itemsVisible_ - 1, itemsTotal_ - 1);
    span.after = std::max(0, span.last - lastVisible);
    return span;
}

}  // namespace beatfall
