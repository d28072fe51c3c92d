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

    // "tutorial" (its title from the settings' "tutorialTitle"), a ".json" level or a ".txt" chart, extensions in
    // any case (id and title the developer test level's defaults, endTime two seconds after its last note). Throws
    // SynthError when the file is missing, a folder or unreadable, is UTF-16 text, has another extension, is not a
    // level, has no beat, or ends before it starts or past any song (LevelLength).
    static MusicItem load(std::string_view source, const Settings& settings);
};

}  // namespace beatfall
