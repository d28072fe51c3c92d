#pragma once

#include "engine/Component.h"

namespace beatfall {

// The see-through window of the tutorial overlay, over the rightmost lane button. It lives in the overlay's unit
// square (centred on its middle) and places itself once at start; its four child shades ("ShadeTop",
// "ShadeBottom", "ShadeLeft", "ShadeRight") darken everything of the square around the window.
class TutorialSelectedMaskScript : public Component {
public:
    static inline const char* const kShadeNames[4] = {"ShadeTop", "ShadeBottom", "ShadeLeft", "ShadeRight"};

    void start() override;
};

}  // namespace beatfall
