#pragma once

#include <cstdint>
#include <string_view>

namespace beatfall {

// The ids of the songs a player imports: a range of its own, which the content server never uses (the publisher
// refuses it, the game drops a server entry in it), so an imported song and a catalogue song never share files or
// records. An imported song's id comes from its content, so importing the same chart again gives the same id.
class ImportedSongIds {
public:
    static constexpr std::int32_t kFirst = 1'500'000'000;
    static constexpr std::int32_t kLast = 2'147'483'647;

    static bool isImported(std::int32_t id) { return id >= kFirst; }
    // An id in the range, from a hash (StableHash) of the content.
    static std::int32_t idFor(std::string_view content);
};

}  // namespace beatfall
