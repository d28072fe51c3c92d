#pragma once

#include <cstdint>

namespace beatfall {

// The scrolling window the music list fills, as its list sees it: the screen's layout puts it over the engine's
// recycling list, which hands each row it binds back to the list.
class MusicListView {
public:
    virtual ~MusicListView() = default;

    // Drops every row view and builds the pool for `rows` rows from the top; each visible row is bound again.
    virtual void resetRows(std::int32_t rows) = 0;
    // Binds every visible row again (their songs changed state).
    virtual void rebindRows() = 0;
    virtual float offset() const = 0;
    virtual void setOffset(float offset) = 0;
    // The farthest the content scrolls: its height less the window's.
    virtual float maxOffset() const = 0;
    // The centre of row `index` from the top of the content.
    virtual float rowPosition(std::int32_t index) const = 0;
    // Stops a drag's fling.
    virtual void stopMovement() = 0;
};

}  // namespace beatfall
