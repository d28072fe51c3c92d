/*
 * Builds a scroll view with a content node and keeps a fixed pool of row nodes there, giving them
 * new indices as the offset changes. ResetList clears the old pool and has Create size a
 * RecyclingWindow and fill a new one. After that, scrolling leads to Recycle, which asks the
 * window for the span of indices to show and has recycleTo move the rows outside it. In snap mode
 * the drag handlers get there through CenterOnItem instead. The pool stays sorted by index between
 * moves, since its front and back rows stand for the range it covers.
 */
#include "engine/runtime/RecyclingList.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Node.h"
#include "engine/runtime/ScrollView.h"

namespace beatfall {

RecyclingList& RecyclingList::create(Node& parent, std::string name, Vec2 position, Vec2 viewportSize,
                                     ScrollOrientation orientation) {
    Node& window = parent.addChild(std::move(name));
    window.position = position;
    ScrollView& scroll = window.addComponent<ScrollView>();
    scroll.axis = orientation == VERTICAL ? ScrollAxis::Vertical : ScrollAxis::Horizontal;
    scroll.setViewportSize(viewportSize);
    Node& content = window.addChild("Content");
    scroll.content = &content;
    scroll.setOffset(0);
    RecyclingList& list = window.addComponent<RecyclingList>();
    list._scrollOrientation = orientation;
    list._content = &content;
    list._scrollRect = &scroll;
    // Both live on the window's node and die together.
    scroll.onPositionChanged = [&list] {
        if (!list._centerOnItem) list.Recycle();
    };
    scroll.onDragBegin = [&list](Vec2 at) { list.OnDragBegin(at); };
    scroll.onDragEnd = [&list](Vec2 at) { list.OnDragEnd(at); };
    return list;
}

void RecyclingList::ResetList(std::int32_t items, const ListItemTemplate& listItemPrefab) {
    const bool vertical = _scrollOrientation == VERTICAL;
    const float along = vertical ? listItemPrefab.size.y : listItemPrefab.size.x;
    // Checked before anything is dropped, so a bad template leaves the old rows in place. Written
    // as a negation so that NaN fails too.
    if (!_fitItemToViewport && !(along > 0)) throw std::invalid_argument("a list's rows need a size above 0");
    Destroy();
    for (const auto& child : _content->children()) {
        child->setActive(false);
        child->destroy();
    }
    Create(items, listItemPrefab);
}

void RecyclingList::Create(std::int32_t items, const ListItemTemplate& listItemPrefab) {
    const bool vertical = _scrollOrientation == VERTICAL;
    const Vec2 viewport = _scrollRect->viewportSize();
    Vec2 size = listItemPrefab.size;
    if (_fitItemToViewport) (vertical ? size.y : size.x) = vertical ? viewport.y : viewport.x;
    // Stretched across the other axis.
    (vertical ? size.x : size.y) = vertical ? viewport.x : viewport.y;
    const float along = vertical ? size.y : size.x;
    // Throws on unusable sizes or a negative count, before any row is made.
    window_.emplace(along, _spacing, vertical ? viewport.y : viewport.x, items, vertical);
    _itemSize = along;
    // A fling would carry the content past the row that CenterOnItem settles on.
    _scrollRect->inertia = !_centerOnItem;
    _scrollRect->setContentLength(window_->contentLength());
    _itemsVisible = window_->itemsVisible();

    const RecyclingWindow::Span span = window_->spanAt(offset());
    for (std::int32_t index = span.first; index <= span.last; ++index) {
        Node& rowNode = _content->addChild("Item");
        ListItemBase& row = rowNode.addComponent<ListItemBase>();
        row.setSize(size);
        row.onSelected = [this](ListItemBase& selected) { ItemSelected(selected, false); };
        row.onSelected2 = [this](ListItemBase& selected) { ItemSelected2(selected, false); };
        // The row has its size and selection handlers by now, but its index and position come only
        // with place() below.
        if (listItemPrefab.build) listItemPrefab.build(rowNode);
        place(row, index);
        _itemsList.push_back(&row);
        // The counters are set after the loop, so a handler run here still reads their earlier
        // values.
        ItemLoaded(row, false);
    }
    _itemsTotal = items;
    _lastItemIndex = span.last;
    _itemsToRecycleBefore = span.before;
    _itemsToRecycleAfter = span.after;
    _lastPosition = offset();
}

void RecyclingList::Destroy() {
    // First, so that scrolling back to the top refills nothing.
    window_.reset();
    _scrollRect->stopMovement();
    _scrollRect->setOffset(0);
    for (ListItemBase* row : _itemsList) {
        // Destroyed nodes go at the end of the frame; the row is switched off for the rest of this
        // one.
        row->node().setActive(false);
        row->node().destroy();
    }
    _itemsList.clear();
    _itemsTotal = 0;
    _itemsVisible = 0;
    _lastItemIndex = -1;
    _itemsToRecycleBefore = 0;
    _itemsToRecycleAfter = 0;
    _lastPosition = -1;
    _currentItemIndex = 0;
    _itemSize = 0;
    _scrollRect->setContentLength(0);
}

float RecyclingList::getItemPosition(std::int32_t index, float dimension) const {
    return RecyclingWindow::getItemPosition(index, dimension, _spacing);
}

void RecyclingList::stopMovement() { _scrollRect->stopMovement(); }

void RecyclingList::CenterOnItem(std::int32_t index) {
    if (_itemsList.empty() || !window_) return;
    // The pool is not empty here, so there is at least one row and the upper bound cannot fall
    // below 0.
    _currentItemIndex = std::clamp(index, 0, _itemsTotal - 1);
    _scrollRect->stopMovement();
    _scrollRect->setOffset(window_->step() * static_cast<float>(_currentItemIndex));
    // The scroll callback does nothing in snap mode, so the rows have to be moved from here.
    Recycle();
}

void RecyclingList::OnDragBegin(Vec2 position) {
    if (_centerOnItem) _dragInitialPosition = position;
}

void RecyclingList::OnDragEnd(Vec2 position) {
    if (!_centerOnItem) return;
    const float delta = _scrollOrientation == VERTICAL ? -(position.y - _dragInitialPosition.y)
                                                       : position.x - _dragInitialPosition.x;
    // With rows of 100 and a factor of 0.5, a drag must pass 50. In a vertical list, going from y
    // 400 to 460 gives -60 and steps to the next row. However long the drag, it moves one row at
    // most.
    if (std::abs(delta) > _itemSize * _changeItemDragFactor) {
        if (delta < 0 && _currentItemIndex < _itemsTotal - 1) {
            ++_currentItemIndex;
        } else if (delta >= 0 && _currentItemIndex > 0) {
            --_currentItemIndex;
        }
    }
    // Also runs when the index did not change, which brings a short drag back to its row.
    CenterOnItem(_currentItemIndex);
}

void RecyclingList::Recycle() {
    if (!window_ || _itemsList.empty()) return;
    const RecyclingWindow::Span span = window_->spanAt(offset());
    _lastPosition = offset();
    _itemsToRecycleBefore = span.before;
    _itemsToRecycleAfter = span.after;
    // The pool's length is fixed, so an equal first index means an equal span. The counts above
    // are still refreshed, as the first visible row can change while the pool stays put.
    if (span.first == _itemsList.front()->Index) return;
    recycleTo(span);
}

void RecyclingList::recycleTo(const RecyclingWindow::Span& span) {
    const std::int32_t oldFirst = _itemsList.front()->Index;
    const std::int32_t oldLast = _itemsList.back()->Index;
    spare_.clear();
    for (ListItemBase* row : _itemsList) {
        if (row->Index < span.first || row->Index > span.last) spare_.push_back(row);
    }
    // Moving towards the end, the rows that left at the front refill the back (and the reverse going back), so
    // each keeps its place in the pool's rotation.
    std::size_t next = 0;
    // Both spans are equally long, so there are as many spare rows as new indices. Going from 0-5
    // to 2-7, rows 0 and 1 take 6 and 7; a jump to 20-25 moves all six.
    for (std::int32_t index = span.first; index <= span.last; ++index) {
        if (index >= oldFirst && index <= oldLast) continue;
        ListItemBase& row = *spare_[next++];
        place(row, index);
        ++rowsMoved_;
        // Runs while spare_ is in use and the pool is unsorted, so the handler must not scroll or
        // reset this list.
        ItemLoaded(row, false);
    }
    // The next move reads the old range from the front and back rows.
    std::sort(_itemsList.begin(), _itemsList.end(),
              [](const ListItemBase* a, const ListItemBase* b) { return a->Index < b->Index; });
    _lastItemIndex = span.last;
}

void RecyclingList::ItemLoaded(ListItemBase& item, bool clear) {
    const auto handler = onItemLoaded;
    if (clear) onItemLoaded = nullptr;
    if (handler) handler(item);
}

void RecyclingList::ItemSelected(ListItemBase& item, bool clear) {
    const auto handler = onItemSelected;
    if (clear) onItemSelected = nullptr;
    if (handler) handler(item);
}

void RecyclingList::ItemSelected2(ListItemBase& item, bool clear) {
    const auto handler = onItem2Selected;
    if (clear) onItem2Selected = nullptr;
    if (handler) handler(item);
}

float RecyclingList::offset() const { return _scrollRect->offset(); }

void RecyclingList::place(ListItemBase& row, std::int32_t index) const {
    const float along = window_->itemPosition(index);
    row.Index = index;
    // Vertical lists run towards negative y.
    row.setPosition(_scrollOrientation == VERTICAL ? Vec2{0, -along} : Vec2{along, 0});
    // Rows further down draw later, as if each moved row went last (or first, moving back).
    row.node().order = index;
}

}  // namespace beatfall
