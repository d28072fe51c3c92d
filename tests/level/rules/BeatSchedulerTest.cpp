/*
 * Runs the beat scheduler against small charts and checks what it hands out and when. reset()
 * loads a level with a look-ahead, and the take methods are then polled with a clock in
 * milliseconds, returning at most one due item a call and moving past it. Notes come early by the
 * look-ahead, while pulses, count-in beats and colour changes come at their own moments. Taking an
 * item changes the scheduler, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "level/rules/BeatScheduler.h"
#include "level/rules/MusicItem.h"

namespace beatfall {
namespace {

using NoteKind = BeatScheduler::NoteKind;

// Milliseconds by which a note is released before its moment: one at 5000 is due from 4143.
constexpr std::int32_t kLookAhead = 857;

// Every note released when the clock runs through the level one frame (16 ms) at a time, as "kind@moment".
std::vector<std::string> releasesOf(MusicItem level, Difficulty difficulty, std::int32_t until) {
    BeatScheduler scheduler;
    // The level is this function's own copy, because reset may change the lists it is given.
    scheduler.reset(level, kLookAhead);
    std::vector<std::string> released;
    // Starts one look-ahead before zero, so that even a note at moment 0 would be released on
    // time.
    for (std::int32_t clock = -kLookAhead; clock <= until; clock += 16) {
        // One take a frame, as in play: two notes due together come out in neighbouring frames.
        if (auto due = scheduler.takeNote(clock, difficulty)) {
            // Picked by the enum's value, so the names must stand in the order of NoteKind.
            const char* kinds[] = {"tap", "double", "hold", "doubleHold"};
            // The ending "/1" says that the clock had reached the release time; "/0" would mark a
            // note given out too early.
            released.push_back(std::string(kinds[static_cast<int>(due->kind)]) + "@" + std::to_string(due->moment) +
                               "/" + std::to_string(clock >= due->releasedAt));
        }
    }
    return released;
}

struct ReleaseCase {
    const char* name;
    MusicItem level;
    Difficulty difficulty;
    std::vector<std::string> released;
};

class NoteReleases : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(NoteReleases, FollowTheListsOneItemAFrame) {
    const ReleaseCase& wanted = GetParam();
    // 8000 ms lies beyond the last entry of the charts below, so a note missing from the result
    // was dropped and not merely still to come.
    EXPECT_EQ(releasesOf(wanted.level, wanted.difficulty, 8000), wanted.released);
}

// On easy and medium, two equal neighbours merge into one double. On hard each entry is a double
// by itself, so {1000, 1000} gives two. A held note takes two entries, its start and its end, and
// is listed by its start. When a tap and a held note share a moment, the tap goes first and the
// held note follows a frame later.
INSTANTIATE_TEST_SUITE_P(Charts, NoteReleases,
                         ::testing::Values(ReleaseCase{"EqualEntriesAreOneDouble",
                                                       {.beatList = {1000, 1000, 2000}},
                                                       Difficulty::easy(),
                                                       {"double@1000/1", "tap@2000/1"}},
                                           ReleaseCase{"MediumLikewise",
                                                       {.beatList = {1000, 1000, 2000}},
                                                       Difficulty::medium(),
                                                       {"double@1000/1", "tap@2000/1"}},
                                           ReleaseCase{"HardDoublesEveryBeat",
                                                       {.beatList = {1000, 2000}},
                                                       Difficulty::hard(),
                                                       {"double@1000/1", "double@2000/1"}},
                                           ReleaseCase{"HardEqualEntriesAreTwoPairs",
                                                       {.beatList = {1000, 1000}},
                                                       Difficulty::hard(),
                                                       {"double@1000/1", "double@1000/1"}},
                                           ReleaseCase{"HeldNotesAfterTheBeats",
                                                       {.beatList = {3000}, .longBeatList = {5000, 6000}},
                                                       Difficulty::easy(),
                                                       {"tap@3000/1", "hold@5000/1"}},
                                           ReleaseCase{"DoubleHeldNotes",
                                                       {.beatList = {1000}, .doubleLongBeatList = {2000, 2500}},
                                                       Difficulty::easy(),
                                                       {"tap@1000/1", "doubleHold@2000/1"}},
                                           ReleaseCase{"OneGroupAtATime",
                                                       {.beatList = {1000}, .longBeatList = {1000, 1500}},
                                                       Difficulty::easy(),
                                                       {"tap@1000/1", "hold@1000/1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BeatScheduler, ReleasesAHeldNoteTheLookAheadEarlyWithItsLength) {
    MusicItem level{.longBeatList = {5000, 6000}};
    BeatScheduler scheduler;
    scheduler.reset(level, kLookAhead);
    // One millisecond before the release time of 4143 nothing is due, which pins the boundary as
    // inclusive.
    EXPECT_FALSE(scheduler.takeNote(5000 - kLookAhead - 1, Difficulty::easy()));
    const std::optional<BeatScheduler::NoteDue> due = scheduler.takeNote(5000 - kLookAhead, Difficulty::easy());
    ASSERT_TRUE(due);
    EXPECT_EQ(due->kind, NoteKind::Hold);
    EXPECT_EQ(due->holdEnd, 6000);
    // The length is in seconds, from start to end: (6000 - 5000) / 1000.
    EXPECT_FLOAT_EQ(due->lineDuration, 1.0F);
    // The hold used both entries, so the cursor now stands at the end marker.
    EXPECT_EQ(scheduler.longBeats().next(), MomentCursor::kNoMoreEntries);
    EXPECT_FALSE(scheduler.takeNote(100000, Difficulty::easy())) << "a used-up list is never consumed again";
}

TEST(BeatScheduler, AnUnpairedLastStartFallsAsAHoldOfNoLength) {
    // The third entry has no partner, so its own moment serves as its end. With a look-ahead of 0
    // the clock values equal the moments.
    MusicItem level{.longBeatList = {1000, 1500, 3000}};
    BeatScheduler scheduler;
    scheduler.reset(level, 0);
    ASSERT_TRUE(scheduler.takeNote(1000, Difficulty::easy()));
    const auto last = scheduler.takeNote(3000, Difficulty::easy());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->holdEnd, 3000);
    EXPECT_FLOAT_EQ(last->lineDuration, 0.0F);
}

// A hold written to end near the 32-bit limit would stay on the field, judged every frame, long after the song.
TEST(BeatScheduler, AHeldNoteEndsNoLaterThanTheLevel) {
    // The end is cut to the level's endTime but not to before the note's own start. The first hold
    // is cut from 2147483000 to 9000 and lasts (9000 - 1000) / 1000 = 8 s. The one at 9500 starts
    // after the end and so gets no length. The fields stand in an odd order because designated
    // initializers must follow the order of declaration.
    MusicItem level{.beatList = {500},
                    .doubleLongBeatList = {2000, 8000},
                    .endTime = 9000,
                    .longBeatList = {1000, 2147483000, 9500, 9800}};
    BeatScheduler scheduler;
    scheduler.reset(level, 0);
    // Taken in the order of their moments, so that each call finds the one note meant for it.
    ASSERT_TRUE(scheduler.takeNote(500, Difficulty::easy()));
    const auto bounded = scheduler.takeNote(1000, Difficulty::easy());
    ASSERT_TRUE(bounded);
    EXPECT_EQ(bounded->holdEnd, 9000);
    EXPECT_FLOAT_EQ(bounded->lineDuration, 8.0F);
    const auto within = scheduler.takeNote(2000, Difficulty::easy());
    ASSERT_TRUE(within);
    EXPECT_EQ(within->holdEnd, 8000) << "a hold within the level keeps its end";
    const auto afterTheEnd = scheduler.takeNote(9500, Difficulty::easy());
    ASSERT_TRUE(afterTheEnd);
    EXPECT_EQ(afterTheEnd->holdEnd, 9500);
    EXPECT_FLOAT_EQ(afterTheEnd->lineDuration, 0.0F);
}

TEST(BeatScheduler, PulsesCountInAndColoursComeAtTheirOwnMomentsOneAFrame) {
    // Entries that share a moment show the order of precedence, and that one call gives out one
    // item.
    MusicItem level{.base1List = {1000},
                    .base2List = {1000},
                    .base3List = {1000},
                    .changeColorFastList = {2000},
                    .changeColorSlowList = {2000},
                    .primarryStarterBeat = {100, 200},
                    .secondryStarterBeat = {150}};
    BeatScheduler scheduler;
    scheduler.reset(level, kLookAhead);  // the look-ahead is for notes only
    // With the look-ahead applied, these pulses would have been due from 143.
    EXPECT_FALSE(scheduler.takePulse(999));
    // Repeating the same clock gives the waiting pulses one after the other, and the fourth call
    // finds none left.
    EXPECT_EQ(scheduler.takePulse(1000), 1.15F);
    EXPECT_EQ(scheduler.takePulse(1000), 1.4F);
    EXPECT_EQ(scheduler.takePulse(1000), 2.1F);
    EXPECT_FALSE(scheduler.takePulse(1000));

    // At 200 three beats wait: primaries at 100 and 200 and a secondary at 150. The secondary goes
    // first although the primary at 100 is older.
    auto first = scheduler.takeStarterBeat(200);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->secondary) << "the secondary beat goes first when both are due";
    first = scheduler.takeStarterBeat(200);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->secondary);
    // The index counts primary beats from 0, so the secondary taken before does not move it. The
    // last flag belongs to the final primary entry.
    EXPECT_EQ(first->index, 0);
    EXPECT_FALSE(first->isLast);
    const auto last = scheduler.takeStarterBeat(200);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->index, 1);
    EXPECT_TRUE(last->isLast);

    // The slow change goes before the fast one when both are due.
    EXPECT_TRUE(scheduler.takeColorChange(2000)->slow);
    EXPECT_FALSE(scheduler.takeColorChange(2000)->slow);
    EXPECT_FALSE(scheduler.takeColorChange(2000));
}

TEST(BeatScheduler, TheTutorialLeadShiftsTheLevelItselfAtEveryReset) {
    MusicItem level{.beatList = {1000, 2000}, .longBeatList = {3000, 4000}};
    BeatScheduler scheduler;
    // Each reset with a lead of 85 takes 85 off the first entry of a list and writes it back into
    // the level: 1000 becomes 915, then 830. The other entries stay. A caller that resets the same
    // level again therefore moves its start again.
    scheduler.reset(level, kLookAhead, 85);
    scheduler.reset(level, kLookAhead, 85);
    EXPECT_EQ(level.beatList, (std::vector<std::int32_t>{830, 2000}));
    EXPECT_EQ(level.longBeatList, (std::vector<std::int32_t>{2830, 4000}));
    // The look-ahead is taken off after the lead: 830 - 857 = -27, a release before the clock
    // reaches zero.
    EXPECT_EQ(scheduler.beats().next(), 830 - kLookAhead);
}

TEST(BeatScheduler, ReleaseTimesWrapAsThirtyTwoBitClocks) {
    // The lowest 32-bit value plus 10. Taking off the look-ahead of 100 goes 90 below the bottom,
    // which wraps to 89 under the maximum.
    MusicItem level{.beatList = {-2147483647 - 1 + 10}};
    BeatScheduler scheduler;
    scheduler.reset(level, 100);
    EXPECT_EQ(scheduler.beats().next(), 2147483647 - 89) << "an entry near the bottom wraps to the top, never UB";
}

}  // namespace
}  // namespace beatfall
