#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Sequence.h"

namespace beatfall {

class Node;

// Small text helpers shared by the play and results screens.
class StringUtils {
public:
    // Counts the number shown by a label up by `increase` over `duration` seconds of game time: from the
    // label's current number (0 if it shows none), one value a frame, ending on the exact target. Started by the
    // caller with startSequence; the label's node must outlive it. `write` turns each value into the label's text
    // (decimal when not given).
    using Writer = std::function<std::string(std::int64_t)>;
    static Sequence countTo(std::int32_t increase, float duration, Node& text, Writer write = {});

    // The whole text as a decimal integer (surrounding white space and a sign allowed), or nothing.
    static std::optional<std::int32_t> parseInt(std::string_view text);
};

}  // namespace beatfall
