#pragma once

#include <string_view>

#include "engine/Color.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"

namespace beatfall {

class ShapeOutlines;

// The game's icons, drawn as outlines the engine fills: the reward stars, the trophies of each difficulty (crown
// for easy, cup for medium, diamond for hard), the heart and coin of the shop, a plus among the lanes' shapes, and
// the menu's house, notes and bag.
class GameShapes {
public:
    static constexpr std::string_view kStar = "star";
    static constexpr std::string_view kCrown = "crown";
    static constexpr std::string_view kCup = "cup";
    static constexpr std::string_view kDiamond = "diamond";
    static constexpr std::string_view kHeart = "heart";
    static constexpr std::string_view kCoin = "coin";
    static constexpr std::string_view kPlus = "plus";
    // The menu's tabs and pictures: a house, two beamed notes, a shopping bag.
    static constexpr std::string_view kHome = "home";
    static constexpr std::string_view kNote = "note";
    static constexpr std::string_view kBag = "bag";

    static void registerIn(ShapeOutlines& outlines);
    // A sprite that draws one of the icons.
    static Sprite sprite(std::string_view name, Vec2 size = {1, 1}, Color color = Color::white());
    // A picture by address: "shape:<outline>" draws one of the game's shapes in `shapeColor`; anything else is an
    // image resource or file.
    static Sprite picture(std::string_view address, Vec2 size, Color shapeColor);
};

}  // namespace beatfall
