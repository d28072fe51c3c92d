#pragma once

#include <string_view>

#include "engine/Settings.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

// Finds the level a song is to be made for: the built-in tutorial, a level in its JSON form, or a developer's text
// chart.
class ChartLoader {
public:
    static constexpr std::string_view tutorialName = "tutorial";

    // "tutorial" (its title from the settings' "tutorialTitle"), a ".json" level or a ".txt" chart (id and title the
    // developer test level's defaults, endTime two seconds after its last note). Throws SynthError when the file is
    // missing or unreadable, has another extension, is not a level, or has no beat.
    static MusicItem load(std::string_view source, const Settings& settings);

private:
    static MusicItem fromTextChart(const std::string& text, std::string_view source);
};

}  // namespace beatfall
