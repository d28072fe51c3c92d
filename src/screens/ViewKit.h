#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"

namespace beatfall {

class Node;

// The pieces the game's canvas screens are built from, in one look: the dialogs' palette, rounded panels with a
// bright rim, pill buttons with a bold caption, and the game's icons.
class ViewKit {
public:
    // The night sky behind every screen, and the colour of going on (play, resume).
    static constexpr Color kNight{0.03F, 0.025F, 0.075F, 1};
    static constexpr Color kGoColor = Color::rgb255(0, 200, 140);
    static constexpr Color kShade{0.02F, 0.015F, 0.05F, 0.72F};
    static constexpr Color kDialog{0.11F, 0.09F, 0.22F, 0.97F};
    static constexpr Color kDialogRim = Color::rgb255(255, 38, 240);
    static constexpr Color kGold = Color::rgb255(255, 205, 60);
    static constexpr Color kHeartColor = Color::rgb255(255, 64, 88);
    static constexpr float kButtonTextSize = 48;
    static constexpr float kCorner = 48;
    // What covers the screen starts at the canvas's size and then follows the window (WindowCover), so nothing
    // shows a band of another colour beside the field in any window.
    static constexpr Vec2 kReferenceCanvas{1080.0F, 1920.0F};

    static Node& addShape(Node& parent, std::string name, Shape shape, Vec2 position, Vec2 size, Color color);
    static Node& addLabel(Node& parent, std::string name, Vec2 position, float fontSize, Color color,
                          std::string text = {});
    static Node& addPanel(Node& parent, std::string name, Vec2 position, Vec2 size);
    static Node& addButton(Node& parent, std::string name, Vec2 position, Vec2 size, Color color, std::string_view text,
                           std::function<void()> onClick);
    // The night sky behind a screen of its own, over the whole window.
    static Node& addBackdrop(Node& canvas);
    // The dim shade under a dialog, over the whole window, taking the touches meant for what lies below.
    static Node& addShade(Node& parent);
    static Node& addIcon(Node& parent, std::string name, std::string_view outline, Vec2 position, Vec2 size,
                         Color color);
};

}  // namespace beatfall
