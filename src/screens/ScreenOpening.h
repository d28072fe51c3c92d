#pragma once

#include <functional>
#include <string>

#include "engine/Sequence.h"

namespace beatfall {

class Engine;

// How start-up opens its first screen: the screen loads in the background without showing; once its loading
// has reached 0.09 the splash stays for a fixed time, then the screen may show. The music list opens a play the
// same way, with its own hold, and spends the play's heart at that moment (`onLoaded`).
class ScreenOpening {
public:
    static constexpr float kSplashProgress = 0.09F;
    static constexpr double kPlaySplashSeconds = 4.55;
    static constexpr double kMenuSplashSeconds = 2.7166;

    static Sequence open(Engine& engine, std::string screenName, double splashSeconds,
                         std::function<void()> onLoaded = {});
};

}  // namespace beatfall
