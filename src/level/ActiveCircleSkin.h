#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace beatfall {

// Which circle skin the play draws (1 is the default circle): the one chosen in the store (VisualItems), unless a
// test installs its own source (kept in the game context, so it goes with the test's harness).
class ActiveCircleSkin {
public:
    using Source = std::function<std::int32_t()>;

    static constexpr std::int32_t kDefaultCircle = 1;

    static std::int32_t getActiveItemId();
    // Installs the source of the active skin; an empty source restores the default circle.
    static void use(Source source);
    // The resource path of a skin's picture.
    static std::string spritePathFor(std::int32_t skinId);

private:
    static Source& source();
};

}  // namespace beatfall
