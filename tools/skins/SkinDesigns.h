#pragma once

#include <cstdint>

namespace beatfall {

class SkinCanvas;

// The fifteen circle skins of the store, drawn as vector illustrations: 1 the default ball, 2 a flower, 3 ice,
// 4 the moon, 5 a red and 6 a blue football, 7 a hungry face, 8 a laughing face, 9 a lead star, 10 music notes,
// 11 a silver four-pointed sparkle, 12 a sports wheel, 13 an asteroid, 14 a pomegranate, 15 a golden sun. Each
// is a round picture that reads at the size of a falling circle.
class SkinDesigns {
public:
    static constexpr std::int32_t kFirst = 1;
    static constexpr std::int32_t kLast = 15;

    // Paints skin `id` onto an empty canvas; false for an id with no skin.
    static bool paint(std::int32_t id, SkinCanvas& canvas);
};

}  // namespace beatfall
