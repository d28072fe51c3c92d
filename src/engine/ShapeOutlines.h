#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vec2.h"

namespace beatfall {

// A closed vector shape in a unit box (x right, y down). It covers the union of its contours, each a polygon of
// either winding; a contour can hold a hole by running round it the other way, joined by a seam. Engraved
// contours are filled lighter, keeping `engravedCoverage` of the cover, so a tint shows them darker.
struct ShapeOutline {
    using Contour = std::vector<Vec2>;

    std::vector<Contour> contours;
    std::vector<Contour> engraved;
    float engravedCoverage = 0.5F;
};

// The outlines a game draws with Shape::Outline, by name. Registered at start; registering a name again
// replaces it, and the revision tells backends to make its pictures again.
class ShapeOutlines {
public:
    void add(std::string name, ShapeOutline outline) {
        outlines_[std::move(name)] = std::move(outline);
        ++revision_;
    }
    // Null for a name not registered.
    const ShapeOutline* find(std::string_view name) const {
        auto found = outlines_.find(name);
        return found == outlines_.end() ? nullptr : &found->second;
    }
    std::uint64_t revision() const { return revision_; }

private:
    std::map<std::string, ShapeOutline, std::less<>> outlines_;
    std::uint64_t revision_ = 0;
};

}  // namespace beatfall
