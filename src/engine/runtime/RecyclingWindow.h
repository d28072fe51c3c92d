#pragma once

#include <cstdint>

namespace beatfall {

// The arithmetic of a recycling list: how many row views its pool holds and which logical rows they show at a
// scroll offset. Row i's centre lies (item size + spacing) × i + item size / 2 from the content's start. The
// pool's rows are a run of consecutive indices around the visible ones, worked out from the offset alone, so they
// never leave [0, count) however far or fast the list is scrolled.
class RecyclingWindow {
public:
    // Which rows the pool shows at one offset.
    struct Span {
        std::int32_t first = 0;         // the pool's first row
        std::int32_t last = -1;         // its last row (first - 1 when the pool is empty)
        std::int32_t firstVisible = 0;  // the first row that reaches into the viewport
        std::int32_t before = 0;        // pool rows before the visible ones
        std::int32_t after = 0;         // pool rows after them

        bool operator==(const Span&) const = default;
    };

    // Throws std::invalid_argument for an item size or viewport that is not above 0, a negative spacing or a
    // negative count: such a list cannot lay out a row.
    RecyclingWindow(float itemSize, float spacing, float viewportLength, std::int32_t itemsTotal, bool vertical);

    // The row centre's distance from the content's start for rows of `dimension` (the music list passes its own
    // row size to scroll to a row).
    static float getItemPosition(std::int32_t index, float dimension, float spacing);
    float itemPosition(std::int32_t index) const { return getItemPosition(index, itemSize_, spacing_); }

    float itemSize() const { return itemSize_; }
    float step() const { return itemSize_ + spacing_; }
    std::int32_t itemsTotal() const { return itemsTotal_; }
    // Rows that fit in the viewport, rounded up.
    std::int32_t itemsVisible() const { return itemsVisible_; }
    // 5 when one row fills the viewport; twice the visible rows when there are more rows than that; never more
    // than the rows there are.
    std::int32_t poolSize() const { return poolSize_; }
    // Vertical lists keep a gap before the first row and after the last; horizontal ones only between rows.
    float contentLength() const;
    float maxOffset() const;

    // The pool's rows at a scroll offset (clamped to the scrollable range): the visible rows with half the spare
    // pool rows before them and the rest after, shifted inwards at either end of the list.
    Span spanAt(float offset) const;

private:
    float itemSize_;
    float spacing_;
    float viewportLength_;
    std::int32_t itemsTotal_;
    bool vertical_;
    std::int32_t itemsVisible_;
    std::int32_t poolSize_;
};

}  // namespace beatfall
