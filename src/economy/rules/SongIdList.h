#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace beatfall {

// A stored list of song ids: decimal ids separated by commas ("" is the empty list), kept ascending without
// repeats. The store cannot list its keys, so such lists are how the save export finds the per-song records.
class SongIdList {
public:
    // Nothing when the text is not such a list (an id that is not a 32-bit decimal, an empty item).
    static std::optional<std::vector<std::int32_t>> parse(std::string_view text);
    static std::string join(const std::vector<std::int32_t>& ids);
    // The ids ascending, each once.
    static void normalise(std::vector<std::int32_t>& ids);
};

}  // namespace beatfall
