#pragma once

#include <array>
#include <string>

#include "engine/Color.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"

namespace beatfall {

// The palette and the shapes of the menu's overlays and panels, matching the play screen: a night-blue ground,
// rounded violet panels, gold for rewards and the lane colours for accents.
struct PanelLook {
    static constexpr Color kNight{0.03F, 0.025F, 0.075F, 1};
    static constexpr Color kDusk{0.085F, 0.048F, 0.165F, 1};
    static constexpr Color kPanel{0.09F, 0.08F, 0.17F, 0.96F};
    static constexpr Color kPanelEdge{1, 1, 1, 0.10F};
    static constexpr Color kGold = Color::rgb255(255, 205, 60);
    static constexpr Color kSoftText{1, 1, 1, 0.72F};
    static constexpr Color kOwnRow = Color::rgb255(92, 64, 24);  // the player's own row on a board
    static constexpr std::array<Color, 5> kLanes = {Color::rgb255(0, 216, 255), Color::rgb255(0, 255, 150),
                                                    Color::rgb255(255, 240, 0), Color::rgb255(255, 88, 0),
                                                    Color::rgb255(255, 38, 240)};

    static Node& shape(Node& parent, std::string name, Shape shape, Vec2 position, Vec2 size, Color color,
                       float cornerRadius = 0) {
        Node& node = parent.addChild(std::move(name));
        node.position = position;
        node.sprite = Sprite{.shape = shape, .size = size, .color = color, .cornerRadius = cornerRadius};
        return node;
    }

    static Node& text(Node& parent, std::string name, Vec2 position, std::string value, float size, Color color,
                      bool bold = false, TextAlign align = TextAlign::Center) {
        Node& node = parent.addChild(std::move(name));
        node.position = position;
        node.label = Label{.text = std::move(value), .fontSize = size, .bold = bold, .color = color, .align = align};
        return node;
    }

    // A rounded panel with a faint edge, like the play screen's trays.
    static Node& panel(Node& parent, std::string name, Vec2 position, Vec2 size, float cornerRadius) {
        Node& edge = shape(parent, std::move(name), Shape::RoundedRect, position, size + Vec2{8, 8}, kPanelEdge,
                           cornerRadius + 4);
        shape(edge, "Fill", Shape::RoundedRect, {0, 0}, size, kPanel, cornerRadius);
        return edge;
    }
};

}  // namespace beatfall
