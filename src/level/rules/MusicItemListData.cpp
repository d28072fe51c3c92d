/*
 * Builds the tutorial level from moments fixed in code instead of a chart. The Settings overload
 * only finds the title and passes it to the other one, so both give the same level.
 */
#include "level/rules/MusicItemListData.h"

#include <utility>

#include "engine/Log.h"

namespace beatfall {

MusicItem MusicItemListData::getTutorialMusic(std::string title) {
    MusicItem tutorial;
    tutorial.id = 1;
    tutorial.title = std::move(title);
    // Set directly, 1350 ms after the last held note ends at 76650; LevelTextParser::endTimeFor
    // would give 78650.
    tutorial.endTime = 78000;
    tutorial.musicUrl = "Musics/1";
    tutorial.beatList = {7866,  10760, 11694, 14607, 15543, 16503, 17469, 18435, 19372, 20303, 21291, 22273, 23218,
                         24163, 25135, 26107, 27063, 28020, 30905, 31866, 32825, 33788, 34745, 35705, 36665, 37625,
                         38578, 39540, 40499, 41459, 42418, 43386, 44338, 45307, 46267, 46748, 47227, 47701, 48186,
                         48667, 49147, 49619, 50105, 50581, 51066, 51543, 52025, 52506, 52986, 53460, 53941, 54427,
                         54901, 55379, 55859, 56347, 56821, 57301, 57780, 58265, 58746, 59220, 59698, 60187, 60666};
    // Matches what the chart reader does with a single beat, which goes into both lists.
    tutorial.base1List = tutorial.beatList;
    // Start and end alternate: the first held note runs from 61676 to 64766, after the last beat
    // at 60666.
    tutorial.longBeatList = {61676, 64766, 65507, 68389, 69348, 70788, 71269, 72716, 73199, 74639, 75175, 76650};
    tutorial.changeColorSlowList = {30666, 46311, 61445};
    tutorial.primarryStarterBeat = {2900, 3976, 5965, 6864};
    return tutorial;
}

MusicItem MusicItemListData::getTutorialMusic(const Settings& settings) {
    // A missing title is only worth a warning, since the level can be built without it.
    if (!settings.has(tutorialTitleKey))
        Log::warning("settings have no \"", tutorialTitleKey, "\"; the tutorial has no title");
    return getTutorialMusic(settings.text(tutorialTitleKey));
}

}  // namespace beatfall
