#pragma once

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace beatfall {

// One row view of a RecyclingList, on the row's root node (its rectangle): the logical row it shows, and its two
// selection reports, which the list forwards to its owner. The row's own script (a song row, say) sits on the
// same node and is found there by the list's owner.
class ListItemBase : public Component {
public:
    using Handler = std::function<void(ListItemBase&)>;

    std::int32_t Index = 0;
    Handler onSelected;
    Handler onSelected2;

    Vec2 Size() const { return size_; }
    void setSize(Vec2 size) { size_ = size; }
    Vec2 Position() const;
    void setPosition(Vec2 position);

    // Reports a selection, then drops the handler when `clear`.
    void Selected(bool clear);
    void Selected2(bool clear);

private:
    Vec2 size_;
};

}  // namespace beatfall
