#pragma once

#include <filesystem>
#include <vector>

#include "engine/Vec2.h"
#include "skins/SkinPaint.h"

namespace beatfall {

// A square picture painted shape by shape, as a vector illustration: each fill covers the union of its contours
// (non-zero winding, so a contour run the other way cuts a hole) with anti-aliased edges, blended over what is
// there. Coordinates are in a unit box, x right and y down.
class SkinCanvas {
public:
    using Contour = std::vector<Vec2>;

    explicit SkinCanvas(int size);

    void fill(const std::vector<Contour>& contours, const SkinPaint& paint, float opacity = 1);
    void fill(const Contour& contour, const SkinPaint& paint, float opacity = 1) {
        fill(std::vector<Contour>{contour}, paint, opacity);
    }
    // Keeps only what lies inside the contours (anti-aliased): cuts the picture to its outline.
    void clip(const std::vector<Contour>& contours);

    int size() const { return size_; }
    // Straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom.
    std::vector<unsigned char> rgba8() const;
    // The share of the picture's pixels that are at least half opaque.
    double opaqueShare() const;
    // Writes a PNG; throws std::runtime_error naming the file when it cannot.
    void savePng(const std::filesystem::path& file) const;

private:
    // The coverage of one pixel row by the contours, 0..1 per pixel.
    void rowCoverage(const std::vector<Contour>& contours, int row, std::vector<float>& coverage) const;

    int size_;
    // Premultiplied RGBA, rows top to bottom.
    std::vector<float> pixels_;
};

}  // namespace beatfall
