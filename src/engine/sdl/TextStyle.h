#pragma once

#include "engine/Label.h"
#include "engine/sdl/FontLibrary.h"

namespace beatfall {

// How a label's text is laid out, in pixels of the bitmap it becomes.
struct TextStyle {
    FontWeight weight = FontWeight::Regular;
    int pixelSize = 32;
    TextAlign align = TextAlign::Center;
    int wrapWidth = 0;         // 0: break lines only at line breaks in the text
    float lineSpacing = 1.0F;  // times the font's own baseline-to-baseline distance

    bool operator==(const TextStyle&) const = default;
};

}  // namespace beatfall
