#pragma once

#include <string>

#include "engine/Color.h"

namespace beatfall {

enum class TextAlign { Right, Center, Left };

// A text label. The text is logical-order UTF-8 (Persian reads right to left); the backend shapes it.
struct Label {
    std::string text;
    float fontSize = 48;  // in the node's units (canvas units for UI)
    bool bold = false;
    Color color = Color::white();
    TextAlign align = TextAlign::Center;
    float wrapWidth = 0;  // 0: one line
};

}  // namespace beatfall
