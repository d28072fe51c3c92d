/*
 * Pins down the tutorial chart that MusicItemListData hands out: its exact times, its empty lists
 * and its title. Two cases pass the title as plain text; the other two pass Settings, one loaded
 * from the assets' settings.json and one left empty. The chart also goes through LevelValidator,
 * so an edit to it has to satisfy both these literals and the general level rules.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "level/rules/LevelValidator.h"
#include "level/rules/MusicItemListData.h"
#include "support/LogCapture.h"

namespace beatfall {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

TEST(TutorialMusic, HoldsTheTutorialChart) {
    const MusicItem tutorial = MusicItemListData::getTutorialMusic("title");
    EXPECT_EQ(tutorial.id, 1);
    EXPECT_EQ(tutorial.title, "title");
    EXPECT_EQ(tutorial.endTime, 78000);
    EXPECT_EQ(tutorial.musicUrl, "Musics/1");

    ASSERT_THAT(tutorial.beatList, SizeIs(65));
    EXPECT_EQ(tutorial.beatList.front(), 7866);
    EXPECT_EQ(tutorial.beatList[34], 46267);
    EXPECT_EQ(tutorial.beatList.back(), 60666);
    // adjacent_find compares neighbours only; in a list kept in time order that is enough to show
    // that no time occurs twice.
    EXPECT_EQ(std::adjacent_find(tutorial.beatList.begin(), tutorial.beatList.end()), tutorial.beatList.end())
        << "the tutorial has no double beat";
    EXPECT_EQ(tutorial.base1List, tutorial.beatList);

    // The first of these, 61676, comes after the last plain beat at 60666, so the two lists do not
    // overlap in time.
    EXPECT_THAT(tutorial.longBeatList,
                ElementsAre(61676, 64766, 65507, 68389, 69348, 70788, 71269, 72716, 73199, 74639, 75175, 76650));
    EXPECT_THAT(tutorial.changeColorSlowList, ElementsAre(30666, 46311, 61445));
    EXPECT_THAT(tutorial.primarryStarterBeat, ElementsAre(2900, 3976, 5965, 6864));
    EXPECT_THAT(tutorial.base2List, IsEmpty());
    EXPECT_THAT(tutorial.base3List, IsEmpty());
    EXPECT_THAT(tutorial.changeColorFastList, IsEmpty());
    EXPECT_THAT(tutorial.doubleLongBeatList, IsEmpty());
    EXPECT_THAT(tutorial.secondryStarterBeat, IsEmpty());

    EXPECT_THAT(LevelValidator::problemsOf(tutorial), IsEmpty());
    // 76650 against 78000 leaves 1350 to spare.
    EXPECT_LT(tutorial.longBeatList.back(), tutorial.endTime) << "every note ends before the step does";
}

// Alters three lists of one record and asks again, so a caller may edit what it was given without
// spoiling the chart for the next one.
TEST(TutorialMusic, IsANewRecordOnEveryCall) {
    MusicItem first = MusicItemListData::getTutorialMusic("title");
    first.beatList[0] = 1;
    first.longBeatList[0] = 2;
    first.base1List.clear();
    const MusicItem second = MusicItemListData::getTutorialMusic("title");
    EXPECT_EQ(second.beatList[0], 7866);
    EXPECT_EQ(second.longBeatList[0], 61676);
    EXPECT_THAT(second.base1List, SizeIs(65));
}

TEST(TutorialMusic, TakesItsTitleFromTheBuildSettings) {
    const Settings settings = Settings::load(BEATFALL_ASSETS_DIR "/settings.json");
    EXPECT_EQ(MusicItemListData::getTutorialMusic(settings).title, settings.required("tutorialTitle"));
    // The check above reads both sides from the same settings, so it would pass with whatever
    // title they hold; this one fixes the text itself.
    EXPECT_EQ(MusicItemListData::getTutorialMusic(settings).title, "آموزش");
}

// A missing title is no failure: the record comes back with an empty one and the log names the
// key. The capture has to exist before the call to see that message.
TEST(TutorialMusic, WarnsWhenTheSettingsHaveNoTitle) {
    testing::LogCapture log;
    EXPECT_EQ(MusicItemListData::getTutorialMusic(Settings{}).title, "");
    EXPECT_TRUE(log.contains("tutorialTitle"));
}

}  // namespace
}  // namespace beatfall
