#pragma once

#include <string>

#include "engine/Settings.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

// The built-in levels: the tutorial song (song 1), playable before anything has been downloaded.
class MusicItemListData {
public:
    // The settings key of the tutorial's display title.
    static constexpr const char* tutorialTitleKey = "tutorialTitle";

    // A new record on every call: the tutorial's play adjusts the lists of the record it was given.
    static MusicItem getTutorialMusic(std::string title);
    // Takes the title from the build settings; a missing title is logged and left empty.
    static MusicItem getTutorialMusic(const Settings& settings);
};

}  // namespace beatfall
