#include "engine/runtime/RecyclingWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace beatfall {
namespace {

struct PoolCase {
    float itemSize;
    float viewport;
    std::int32_t items;
    std::int32_t visible;
    std::int32_t pool;
};

TEST(RecyclingWindow, PoolSizeFollowsTheRowsThatFit) {
    const PoolCase cases[] = {
        {200, 1000, 500, 5, 10},  // twice the visible rows
        {200, 900, 500, 5, 10},   // rounded up
        {1000, 1000, 500, 1, 5},  // one row fills the window
        {200, 1000, 3, 5, 3},     // fewer rows than fit: all of them
        {200, 1000, 5, 5, 5},     // exactly as many as fit
        {200, 1000, 7, 5, 7},     // more than fit, fewer than twice
        {1000, 1000, 2, 1, 2},
        {200, 1000, 0, 5, 0},
    };
    for (const PoolCase& c : cases) {
        const RecyclingWindow window(c.itemSize, 10, c.viewport, c.items, true);
        EXPECT_EQ(window.itemsVisible(), c.visible) << c.itemSize << " " << c.viewport << " " << c.items;
        EXPECT_EQ(window.poolSize(), c.pool) << c.itemSize << " " << c.viewport << " " << c.items;
    }
}

TEST(RecyclingWindow, ContentLengthAndRowCentres) {
    const RecyclingWindow vertical(200, 10, 1000, 4, true);
    EXPECT_FLOAT_EQ(vertical.contentLength(), 10 * 5 + 200 * 4);
    EXPECT_FLOAT_EQ(vertical.itemPosition(0), 100);
    EXPECT_FLOAT_EQ(vertical.itemPosition(3), 210 * 3 + 100);
    const RecyclingWindow horizontal(200, 10, 1000, 4, false);
    EXPECT_FLOAT_EQ(horizontal.contentLength(), 10 * 3 + 200 * 4);
    // The music list scrolls to rows of 80 units.
    EXPECT_FLOAT_EQ(RecyclingWindow::getItemPosition(5, 80, 20), 100 * 5 + 40);
}

TEST(RecyclingWindow, RefusesRowsItCannotLayOut) {
    EXPECT_THROW(RecyclingWindow(0, 0, 1000, 10, true), std::invalid_argument);
    EXPECT_THROW(RecyclingWindow(-5, 0, 1000, 10, true), std::invalid_argument);
    EXPECT_THROW(RecyclingWindow(NAN, 0, 1000, 10, true), std::invalid_argument);
    EXPECT_THROW(RecyclingWindow(100, 0, 0, 10, true), std::invalid_argument);
    EXPECT_THROW(RecyclingWindow(100, -1, 1000, 10, true), std::invalid_argument);
    EXPECT_THROW(RecyclingWindow(100, 0, 1000, -1, true), std::invalid_argument);
}

struct SpanCase {
    float offset;
    RecyclingWindow::Span span;
};

TEST(RecyclingWindow, SpanAtOffsets) {
    // Rows of 200 with gaps of 50 in a window of 1000: 5 visible, a pool of 10, 2 spare rows kept before.
    const RecyclingWindow window(200, 50, 1000, 40, true);
    const SpanCase cases[] = {
        {0, {0, 9, 0, 0, 5}},
        {249, {0, 9, 0, 0, 5}},
        {250, {0, 9, 1, 1, 4}},
        {500, {0, 9, 2, 2, 3}},
        {750, {1, 10, 3, 2, 3}},
        {2500, {8, 17, 10, 2, 3}},
        {-300, {0, 9, 0, 0, 5}},                  // pulled past the top
        {window.maxOffset(), {30, 39, 36, 6, 0}},  // the end: the last row is pooled, nothing beyond
        {1e9F, {30, 39, 36, 6, 0}},
        {NAN, {0, 9, 0, 0, 5}},
    };
    for (const SpanCase& c : cases) EXPECT_EQ(window.spanAt(c.offset), c.span) << c.offset;
}

// Whatever the offset, the pool covers every row that reaches into the window and no index outside the list.
TEST(RecyclingWindow, ThePoolCoversEveryVisibleRowAtEveryOffset) {
    for (const float spacing : {0.0F, 35.0F}) {
        for (const float itemSize : {80.0F, 333.0F, 1000.0F, 1500.0F}) {
            for (const std::int32_t items : {1, 4, 13, 500}) {
                const RecyclingWindow window(itemSize, spacing, 1000, items, true);
                for (float offset = 0; offset <= window.maxOffset(); offset += 37) {
                    const RecyclingWindow::Span span = window.spanAt(offset);
                    ASSERT_GE(span.first, 0);
                    ASSERT_LT(span.last, items);
                    ASSERT_EQ(span.last - span.first + 1, window.poolSize());
                    for (std::int32_t row = 0; row < items; ++row) {
                        const float top = window.step() * static_cast<float>(row);
                        const bool seen = top < offset + 1000 && top + itemSize > offset;
                        if (seen) {
                            ASSERT_TRUE(row >= span.first && row <= span.last)
                                << "row " << row << " at offset " << offset << " size " << itemSize;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace beatfall
