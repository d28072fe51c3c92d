#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace beatfall {

// One level: the moments (ms of the song's audio) at which the play field releases circles, pulses, counts in and
// changes colour. Every list is ascending; the two long-beat lists hold (start, end) pairs.
// The fields are declared in the order of the JSON form's keys.
struct MusicItem {
    std::vector<int32_t> base1List;
    std::vector<int32_t> base2List;
    std::vector<int32_t> base3List;
    std::vector<int32_t> beatList;
    std::vector<int32_t> changeColorFastList;
    std::vector<int32_t> changeColorSlowList;
    std::vector<int32_t> doubleLongBeatList;
    int32_t endTime = 0;
    int32_t id = 0;
    std::vector<int32_t> longBeatList;
    std::string musicUrl;
    std::vector<int32_t> primarryStarterBeat;
    std::vector<int32_t> secondryStarterBeat;
    std::string title;

    // The JSON form: the fourteen keys in declared order, no white space. Text that is not valid UTF-8 is written
    // with U+FFFD in place of the bad bytes.
    std::string toJson() const;
    // Accepts any key order, ignores unknown keys; an absent (or null) key leaves its field empty or 0.
    // Throws LevelFormatError naming the key when a value has the wrong kind or does not fit in 32 bits, and for
    // any text the JSON reader refuses (a number beyond any double, such as 1e400, included).
    static MusicItem fromJson(std::string_view text);

    bool operator==(const MusicItem&) const = default;

    // The ten moment lists with their JSON keys, in declared order, for code that treats them alike.
    using MomentList = std::vector<int32_t> MusicItem::*;
    static const std::array<std::pair<std::string_view, MomentList>, 10>& momentLists();
};

}  // namespace beatfall
