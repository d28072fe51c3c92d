// The recycling list on a screen of the deterministic backend: scrolled by offsets, and dragged and flung by a
// finger. Each row's label is written by the list's owner from the row's index, so a row that shows the wrong
// data for its place is seen.
#include "engine/runtime/RecyclingList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/ScrollView.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// In screen pixels the window covers x 40 to 1040 and y 460 to 1460; the touch points in the tests
// are chosen against those edges.
constexpr Vec2 kWindow{1000, 1000};  // centred on the 1080×1920 harness screen, one pixel a unit

class RecyclingListTest : public ::testing::Test {
protected:
    // The spacing and both handlers are set before ResetList, because that call already fills the
    // first rows: with onItemLoaded set later their labels would stay empty. Those first fills are
    // counted too, so a test that counts fills sets the counter to zero after opening.
    void open(float spacing, std::int32_t rows, float rowSize = 200,
              RecyclingList::ScrollOrientation orientation = RecyclingList::VERTICAL) {
        harness.engine().screens().registerScreen("list", ScreenDefinition{{}, [this, orientation](Scene& scene) {
                                                                               list = &RecyclingList::create(
                                                                                   scene.canvas(), "List", {0, 0},
                                                                                   kWindow, orientation);
                                                                           }});
        harness.loadScreen("list");
        list->_spacing = spacing;
        list->onItemLoaded = [this](ListItemBase& row) {
            row.node().label->text = "row " + std::to_string(row.Index);
            ++fills;
        };
        list->onItemSelected = [this](ListItemBase& row) { selected.push_back(row.Index); };
        list->ResetList(rows, rowTemplate(rowSize));
        spacingUsed = spacing;
    }

    // The direction is read from the open list, so the same size means height in a vertical list
    // and width in a horizontal one. With no list yet, rows count as vertical.
    ListItemTemplate rowTemplate(float size) {
        const bool vertical = list == nullptr || list->_scrollOrientation == RecyclingList::VERTICAL;
        return {vertical ? Vec2{1000, size} : Vec2{size, 1000}, [](Node& row) {
                    row.label = Label{};
                    row.button = Button{.size = {1000, 150}};
                    auto* item = row.getComponent<ListItemBase>();
                    // The handler keeps the row's component and not an index: a pooled row is
                    // reused for other places, and the click must report the Index it has at that
                    // moment.
                    row.button->onClick = [item] { item->Selected(false); };
                }};
    }

    ScrollView& scroll() { return *list->_scrollRect; }

    // Every pooled row sits at its index's place and shows its index; every row reaching into the window is
    // pooled; indices are consecutive and inside the list.
    void expectRowsMatch(const std::string& when) {
        SCOPED_TRACE(when + " at offset " + std::to_string(scroll().offset()));
        // The gap is the one the test passed in, not one read back from the list. With rows of 200
        // and a spacing of 45 the step is 245, so row 3 has its centre at 245 × 3 + 100 = 835.
        const float step = list->itemSize() + spacingUsed;
        const auto& pool = list->items();
        ASSERT_FALSE(pool.empty());
        for (std::size_t i = 0; i < pool.size(); ++i) {
            const ListItemBase& row = *pool[i];
            EXPECT_EQ(row.Index, pool.front()->Index + static_cast<std::int32_t>(i));
            EXPECT_GE(row.Index, 0);
            EXPECT_LT(row.Index, list->itemsTotal());
            EXPECT_EQ(row.node().label->text, "row " + std::to_string(row.Index));
            const float along = step * static_cast<float>(row.Index) + list->itemSize() / 2;
            if (list->_scrollOrientation == RecyclingList::VERTICAL) {
                EXPECT_FLOAT_EQ(-row.Position().y, along);
            } else {
                EXPECT_FLOAT_EQ(row.Position().x, along);
            }
        }
        for (std::int32_t index = 0; index < list->itemsTotal(); ++index) {
            const float top = step * static_cast<float>(index);
            // Both comparisons are strict, so a row that only touches an edge need not be pooled.
            // With rows of 200, no spacing and offset 200, row 0 ends at 200 and row 6 starts at
            // 1200: rows 1 to 5 are required.
            if (top < scroll().offset() + scroll().viewportLength() && top + list->itemSize() > scroll().offset()) {
                EXPECT_TRUE(index >= pool.front()->Index && index <= pool.back()->Index) << "row " << index;
            }
        }
    }

    testing::ScreenHarness harness;
    RecyclingList* list = nullptr;
    float spacingUsed = 0;
    int fills = 0;
    std::vector<std::int32_t> selected;
};

TEST_F(RecyclingListTest, RowsFollowEveryScrollOffset) {
    struct Stop {
        const char* what;
        float offset;
    };
    // The offsets run from steps smaller than a row to jumps past the whole pool. 1e9 relies on
    // setOffset stopping at the end of the content, and -1 is not an offset but a mark for one row
    // size back from where the list stands.
    const std::vector<Stop> slowThenFast = {
        {"slow 1", 30},    {"slow 2", 60},    {"slow 3", 199},  {"slow 4", 200},   {"slow 5", 240},
        {"slow 6", 470},   {"slow 7", 700},   {"fling", 9000},  {"fling back", 1500},
        {"to the end", 1e9F}, {"back a row", -1}, {"to the start", 0}, {"end again", 1e9F}, {"back to 0", 0},
    };
    for (const float spacing : {0.0F, 45.0F}) {
        SCOPED_TRACE("spacing " + std::to_string(spacing));
        open(spacing, 60);
        ASSERT_EQ(list->items().size(), 10U);
        for (const Stop& stop : slowThenFast) {
            const float target = stop.offset < 0 ? scroll().offset() - list->itemSize() : stop.offset;
            scroll().setOffset(target);
            expectRowsMatch(stop.what);
        }
        EXPECT_EQ(list->items().size(), 10U) << "the pool never grows";
        scroll().setOffset(scroll().maxOffset());
        EXPECT_EQ(list->items().back()->Index, 59) << "the last row is pooled at the end";
        EXPECT_EQ(list->itemsToRecycleAfter(), 0);
        scroll().setOffset(0);
        EXPECT_EQ(list->items().front()->Index, 0);
        EXPECT_EQ(list->itemsToRecycleBefore(), 0);
    }
}

// A horizontal list: rows run rightwards and a finger moving left scrolls towards the end.
TEST_F(RecyclingListTest, HorizontalRowsFollowTheOffsetAndTheFinger) {
    open(30, 80, 250, RecyclingList::HORIZONTAL);
    ASSERT_EQ(list->items().size(), 8U);  // 4 visible
    for (const float offset : {0.0F, 120.0F, 560.0F, 7000.0F, 1e9F, 300.0F, 0.0F}) {
        scroll().setOffset(offset);
        expectRowsMatch("horizontal");
    }
    EXPECT_FLOAT_EQ(scroll().contentLength(), 30 * 79 + 250 * 80) << "gaps only between rows";
    HeadlessBackend& backend = harness.backend();
    backend.touchDown(1, {900, 960});
    backend.step();
    for (int frame = 1; frame <= 10; ++frame) {
        backend.touchMove(1, {900 - 50.0F * static_cast<float>(frame), 960});
        backend.step();
    }
    // The finger travels 500 pixels, and the drag threshold is not passed on to the content. The
    // margin of 51 allows for one frame's move of 50 and a little rounding.
    EXPECT_NEAR(scroll().offset(), 500 - ScrollView::kDragThreshold, 51);
    expectRowsMatch("dragged left");
    backend.touchUp(1, {400, 960});
    backend.step();
}

TEST_F(RecyclingListTest, FitToViewportStretchesRowsToTheWindow) {
    open(0, 10);
    list->_fitItemToViewport = true;
    list->ResetList(10, rowTemplate(300));
    EXPECT_FLOAT_EQ(list->itemSize(), kWindow.y);
    EXPECT_EQ(list->items().size(), 5U) << "one row a window pools five";
    EXPECT_FLOAT_EQ(list->items().front()->Size().x, kWindow.x) << "and across the window";
    scroll().setOffset(4200);
    expectRowsMatch("fitted");
}

TEST_F(RecyclingListTest, AFlingOverManyRowsInOneFrameRefillsEachMovedRowOnce) {
    open(20, 500);
    fills = 0;
    // The step is 220, so offset 8250 is halfway through row 37. With two spare rows kept before
    // it, the pool goes from rows 0 to 9 to rows 35 to 44; the two ranges share nothing, so all
    // ten rows move.
    scroll().setOffset(220 * 37.5F);
    expectRowsMatch("after the jump");
    EXPECT_EQ(fills, 10) << "every pooled row moved, each filled once";
    fills = 0;
    // Row 38 is now the first in the window and the pool is rows 36 to 45: only row 35 leaves, to
    // come back as row 45.
    scroll().setOffset(220 * 38.0F);
    EXPECT_EQ(fills, 1) << "one row on: one row moves";
}

TEST_F(RecyclingListTest, FewerRowsThanFitAreAllMadeAndNeverMoved) {
    open(10, 3);
    EXPECT_EQ(list->items().size(), 3U);
    const std::int64_t before = list->rowsMoved();
    // Three rows and their gaps are shorter than the window, so the largest offset is 0 and the
    // request for 500 is cut down to it.
    scroll().setOffset(500);
    EXPECT_EQ(scroll().offset(), 0) << "nothing to scroll";
    EXPECT_EQ(list->rowsMoved(), before);
}

TEST_F(RecyclingListTest, AWindowOfOneRowPoolsFive) {
    open(0, 30, 1000);
    EXPECT_EQ(list->items().size(), 5U);
    scroll().setOffset(14'500);
    expectRowsMatch("one row a window");
}

TEST_F(RecyclingListTest, AResetWhileScrolledStartsAtTheTopWithFreshCounters) {
    open(15, 200);
    scroll().setOffset(8000);
    ASSERT_GT(list->items().front()->Index, 0);
    list->ResetList(40, rowTemplate(200));
    // Frames must run before the children are counted below, since removed rows stay in the
    // content until they are collected.
    harness.runFor(0.05);  // the old rows are collected
    EXPECT_EQ(scroll().offset(), 0);
    EXPECT_EQ(list->itemsTotal(), 40);
    EXPECT_EQ(list->items().size(), 10U);
    EXPECT_EQ(list->items().front()->Index, 0);
    EXPECT_EQ(list->lastItemIndex(), 9);
    EXPECT_EQ(list->itemsToRecycleBefore(), 0);
    EXPECT_EQ(list->itemsToRecycleAfter(), 5);
    EXPECT_EQ(list->_content->children().size(), 10U) << "the old rows are gone";
    expectRowsMatch("after the reset");
}

TEST_F(RecyclingListTest, ARowSizeOfZeroIsRefusedAndTheListStays) {
    open(0, 50);
    scroll().setOffset(600);
    // The size has to be refused before any row is touched: the ten rows, their places and their
    // labels are checked again afterwards.
    EXPECT_THROW(list->ResetList(50, rowTemplate(0)), std::invalid_argument);
    EXPECT_EQ(list->items().size(), 10U);
    expectRowsMatch("after the refusal");
}

// A finger drags the list up and lets go: the content follows, then coasts on and stops; the rows stay right
// all the way, and the row under the finger is not clicked by the drag. A plain tap still selects a row.
TEST_F(RecyclingListTest, DragAndFlingWithAFinger) {
    open(25, 300);
    HeadlessBackend& backend = harness.backend();
    const Vec2 start{540, 1300};  // near the window's bottom edge (screen y grows downwards)
    backend.touchDown(1, start);
    backend.step();
    for (int frame = 1; frame <= 12; ++frame) {
        backend.touchMove(1, {540, 1300 - 60.0F * static_cast<float>(frame)});
        backend.step();
        expectRowsMatch("dragging");
    }
    const float released = scroll().offset();
    EXPECT_NEAR(released, 12 * 60 - ScrollView::kDragThreshold, 61) << "the content follows the finger";
    backend.touchUp(1, {540, 1300 - 60.0F * 12});
    backend.step();
    // Coasting ends when the velocity is exactly 0. The limit of 240 frames keeps a list that
    // never stops from hanging the test; the check for rest below would then fail.
    for (int frame = 0; frame < 240 && scroll().velocity() != 0; ++frame) {
        backend.step();
        expectRowsMatch("coasting");
    }
    EXPECT_GT(scroll().offset(), released + 500) << "the fling carried the list on";
    EXPECT_EQ(scroll().velocity(), 0) << "and it came to rest";
    EXPECT_TRUE(selected.empty()) << "a drag is not a click";

    const float resting = scroll().offset();
    // The step is 225 and the row at the top may be cut off, so the row two further down is
    // chosen, whose centre is well inside the window. At a rest of 1500, floor(6.67) + 2 = 8; its
    // centre is at 1900, 400 below the window's top.
    const auto wanted = static_cast<std::int32_t>(std::floor(resting / 225)) + 2;
    const ListItemBase* target = nullptr;
    for (const ListItemBase* row : list->items()) {
        if (row->Index == wanted) target = row;
    }
    ASSERT_NE(target, nullptr);
    harness.tap(harness.screenOfNode(target->node()));
    EXPECT_EQ(scroll().offset(), resting);
    EXPECT_EQ(selected, std::vector<std::int32_t>{wanted}) << "the row under the finger";
}

// Row 5 is pooled but lies just below the window, at screen y 1460 to 1660. Its button, 150 high
// in a row of 200, covers 1485 to 1635, so the tap at 1500 would hit it if clipping did not stop
// touches.
TEST_F(RecyclingListTest, RowsOutsideTheWindowTakeNoTouch) {
    open(0, 40);
    // A row's button reaches past the window's bottom edge (screen y 1460) only while clipped.
    harness.tap({540, 1500});
    EXPECT_TRUE(selected.empty());
}

TEST_F(RecyclingListTest, SnapModeStepsOneRowPerDrag) {
    open(0, 10, 1000);
    list->_centerOnItem = true;
    list->ResetList(10, rowTemplate(1000));
    HeadlessBackend& backend = harness.backend();
    backend.touchDown(1, {540, 1300});
    backend.step();
    // The finger travels 800 in all, less than a row of 1000, and the list must still stand
    // exactly on row 1 one frame after the lift.
    for (int frame = 1; frame <= 8; ++frame) {
        backend.touchMove(1, {540, 1300 - 100.0F * static_cast<float>(frame)});
        backend.step();
    }
    backend.touchUp(1, {540, 500});
    backend.step();
    EXPECT_EQ(list->currentItemIndex(), 1);
    EXPECT_FLOAT_EQ(scroll().offset(), 1000);
    EXPECT_EQ(scroll().velocity(), 0) << "no inertia in snap mode";
    expectRowsMatch("snapped");
}

}  // namespace
}  // namespace beatfall
