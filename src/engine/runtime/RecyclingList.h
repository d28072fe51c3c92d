#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vec2.h"
#include "engine/runtime/ListItemBase.h"
#include "engine/runtime/RecyclingWindow.h"

namespace beatfall {

class Node;
class ScrollView;

// How a list's rows are made: their size along and across the axis, and what puts the row's views and scripts on
// a new row node (its ListItemBase is already there).
struct ListItemTemplate {
    Vec2 size;
    std::function<void(Node& row)> build;
};

// A scrolling list that makes only a small pool of row views. As the player scrolls, rows that leave the window
// on one side are moved to the other, given their new index and handed to `onItemLoaded` to be filled again;
// a row that keeps its index is left alone. The pool's rows are worked out from the scroll offset alone
// (RecyclingWindow), so a fling over many rows in one frame lands every row on a valid index. On the window's node
// (with its ScrollView); the content node holds the rows.
class RecyclingList : public Component {
public:
    enum ScrollOrientation { HORIZONTAL = 0, VERTICAL = 1 };
    enum ScrollDirection { NEXT = 0, PREVIOUS = 1 };

    // A window node at `position` of `viewportSize` under `parent`, with its scroll view, content and list.
    static RecyclingList& create(Node& parent, std::string name, Vec2 position, Vec2 viewportSize,
                                 ScrollOrientation orientation = VERTICAL);

    // Settings, from the screen layout.
    ScrollOrientation _scrollOrientation = VERTICAL;
    float _spacing = 0;
    bool _fitItemToViewport = false;
    // Snap mode: drags move one row at a time and the list settles on a row; rows follow only the snaps.
    bool _centerOnItem = false;
    float _changeItemDragFactor = 0.5F;

    Node* _content = nullptr;
    ScrollView* _scrollRect = nullptr;

    std::function<void(ListItemBase&)> onItemLoaded;
    std::function<void(ListItemBase&)> onItemSelected;
    std::function<void(ListItemBase&)> onItem2Selected;

    // Drops every row and counter, scrolls to the top and builds the pool for `items` rows. Throws
    // std::invalid_argument (and builds nothing) for a template whose size along the axis is not above 0.
    void ResetList(std::int32_t items, const ListItemTemplate& listItemPrefab);
    void Create(std::int32_t items, const ListItemTemplate& listItemPrefab);
    // Scrolls to the top and drops the pool and every counter.
    void Destroy();
    float getItemPosition(std::int32_t index, float dimension) const;
    void stopMovement();
    void CenterOnItem(std::int32_t index);
    void OnDragBegin(Vec2 position);
    void OnDragEnd(Vec2 position);

    // Moves and refills the rows the offset no longer covers.
    void Recycle();

    void ItemLoaded(ListItemBase& item, bool clear);
    void ItemSelected(ListItemBase& item, bool clear);
    void ItemSelected2(ListItemBase& item, bool clear);

    // The pool, in on-screen order.
    const std::vector<ListItemBase*>& items() const { return _itemsList; }
    std::int32_t itemsTotal() const { return _itemsTotal; }
    std::int32_t itemsVisible() const { return _itemsVisible; }
    std::int32_t lastItemIndex() const { return _lastItemIndex; }
    std::int32_t itemsToRecycleBefore() const { return _itemsToRecycleBefore; }
    std::int32_t itemsToRecycleAfter() const { return _itemsToRecycleAfter; }
    std::int32_t currentItemIndex() const { return _currentItemIndex; }
    float itemSize() const { return _itemSize; }
    // Row views moved to another index since the pool was built.
    std::int64_t rowsMoved() const { return rowsMoved_; }


private:
    float offset() const;
    void place(ListItemBase& row, std::int32_t index) const;
    void recycleTo(const RecyclingWindow::Span& span);

    float _itemSize = 0;
    std::int32_t _itemsTotal = 0;
    std::int32_t _itemsVisible = 0;
    std::vector<ListItemBase*> _itemsList;
    std::int32_t _lastItemIndex = -1;
    std::int32_t _itemsToRecycleBefore = 0;
    std::int32_t _itemsToRecycleAfter = 0;
    float _lastPosition = -1;
    std::int32_t _currentItemIndex = 0;
    Vec2 _dragInitialPosition;
    std::optional<RecyclingWindow> window_;
    std::vector<ListItemBase*> spare_;  // reused by Recycle: rows whose index left the window
    std::int64_t rowsMoved_ = 0;
};

}  // namespace beatfall
