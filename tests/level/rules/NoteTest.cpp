#include <gtest/gtest.h>

#include <vector>

#include "level/rules/Note.h"
#include "level/rules/PlayField.h"

namespace beatfall {
namespace {

constexpr float kCentre = 0.864F;

Note tapAt(std::uint64_t id, float y) {
    Note note;
    note.id = id;
    note.position = {0, y};
    note.startFall(7, 1, 0);
    return note;
}

TEST(NoteHitBox, FollowsTheHoldAndSwellsWithThePulse) {
    Note tap = tapAt(1, 0);
    EXPECT_FLOAT_EQ(tap.hitBox().size.y, 0.8F);
    EXPECT_FLOAT_EQ(tap.hitBox().center.y, -kCentre / 2 - 0.4F) << "from the drawn circle's middle up";

    Note held;
    held.lineDuration = 1.0F;
    held.startFall(7, 1, 0);
    EXPECT_FLOAT_EQ(held.holdLength, 7.0F) << "a 1 s hold at speed 7 trails 7 units";
    EXPECT_FLOAT_EQ(held.hitBox().size.y, 7.4F);
    EXPECT_FLOAT_EQ(held.hitBox().bottom(), -kCentre - 0.4F) << "from the bottom of the drawn circle";
    held.startFall(15.4F, 1.9F, 0);
    EXPECT_NEAR(held.holdLength, 15.4F / 1.9F, 1e-5F) << "song seconds at a higher pitch pass sooner";

    tap.pulse.start(1.4F, 1, 1);
    tap.pulse.advance(0.2F);
    EXPECT_FLOAT_EQ(tap.pulse.scale(), 1.4F);
    EXPECT_FLOAT_EQ(tap.hitBox().size.y, 0.8F * 1.4F);
    EXPECT_FLOAT_EQ(tap.hitBox().center.y, (-kCentre / 2 - 0.4F) * 1.4F);
    tap.pulse.advance(0.2F);
    EXPECT_FALSE(tap.pulse.isPlaying());
    EXPECT_FLOAT_EQ(tap.hitBox().size.y, 0.8F) << "back to its own size";
}

TEST(NotePulse, ASwollenNoteCountsAsAtMostOnePulseUp) {
    Note note = tapAt(1, 0);
    float highest = 1;
    for (int beat = 0; beat < 40; ++beat) {  // a pulse every 100 ms
        note.pulse.start(2.1F, 1, 1);
        for (int frame = 0; frame < 6; ++frame) {
            note.pulse.advance(1.0F / 60);
            highest = std::max(highest, note.pulse.scale());
        }
    }
    EXPECT_LE(highest, 2.1F * 2.1F + 1e-4F);
}

TEST(NoteHit, TapsPayOnceHoldsTickEveryThreeTenthsOfASecond) {
    Note tap = tapAt(1, 0);
    tap.percent = 40;
    const Note::Hit hit = tap.startHitting(1);
    EXPECT_EQ(hit.kind, Note::HitKind::Tap);
    EXPECT_EQ(hit.score, 13) << "a progress mark pays thirteen times";
    EXPECT_EQ(tap.percent, 0);
    EXPECT_EQ(tap.startHitting(2).kind, Note::HitKind::None) << "a second hit changes nothing";

    Note held;
    held.lineDuration = 1;
    held.startFall(7, 1, 10.0);
    EXPECT_EQ(held.startHitting(2).kind, Note::HitKind::Hold);
    EXPECT_EQ(held.lineScore, 2);
    held.tickHold(10.3);
    EXPECT_EQ(held.lineScore, 2) << "not more than 0.3 s since the release";
    held.tickHold(10.31);
    held.tickHold(10.5);
    held.tickHold(10.62);
    EXPECT_EQ(held.lineScore, 6);
}

// A lift between two frames: the hold pays the tick that fell due before the lift, and none after it, whenever the
// frame that ends the hold comes.
TEST(NoteHit, AHoldPaysNoTickPastTheMomentItsFingerLifted) {
    Note held;
    held.lineDuration = 2;
    held.startFall(7, 1, 10.0);
    held.startHitting(1);
    held.holdReleasedAt = 10.45;
    held.tickHold(10.5);
    EXPECT_EQ(held.lineScore, 2) << "the tick due at 10.3 came before the lift";
    held.tickHold(11.0);
    EXPECT_EQ(held.lineScore, 2) << "nothing after the lift";
}

// The hold point the engine's circles and the rules-only play both use: where the note stands, or the view's
// bottom edge for a hit below it; the trail then ends there.
TEST(NoteHit, AHoldBeginsWhereTheNoteStandsOrAtTheBottomOfTheView) {
    struct Case {
        const char* name;
        Vec2 at;
        Vec2 holdPoint;
    };
    constexpr float kBottom = -5.0F;
    for (const Case& c : {Case{"in the view", {1.5F, -3.0F}, {1.5F, -3.0F}},
                          Case{"on the edge", {-1.0F, kBottom}, {-1.0F, kBottom}},
                          Case{"below the view", {0.5F, -5.6F}, {0.5F, kBottom}}}) {
        SCOPED_TRACE(c.name);
        Note held;
        held.lineDuration = 2;
        held.position = c.at;
        held.startHitting(1);
        held.beginHold(held.position, kBottom);
        EXPECT_TRUE(held.isHoldBegun);
        EXPECT_EQ(held.holdPoint, c.holdPoint);
        EXPECT_EQ(held.holdIsOver(0), c.holdPoint.y > c.at.y) << "the trail ends at the hold point";
    }
}

// Where a released note is follows from the field clock and the time its fall was due, however the frames fall:
// one long frame or many short ones bring it to the same place, and between frames it is where the clock puts it.
TEST(NoteFall, OnTheFieldClockALongFrameAndShortOnesMeetAtTheSamePlace) {
    for (int frames : {1, 7, 500}) {
        SCOPED_TRACE(frames);
        Note note = tapAt(1, 6.264F);
        note.fieldAt = 1000;  // its fall was due at field time 1000
        for (int frame = 1; frame <= frames; ++frame) {
            note.fallTo(1000 + 500.0 * frame / frames, 0, 7, 1.3F);
        }
        EXPECT_NEAR(note.position.y, 6.264F - 7 / 1.3F * 0.5F, 1e-4);
        EXPECT_NEAR(note.yAt(1250), 6.264F - 7 / 1.3F * 0.25F, 1e-4) << "half a second back at pitch 1.3";
        EXPECT_NEAR(note.hitBoxAt(1250).top() - note.hitBox().top(), 7 / 1.3F * 0.25F, 1e-4);
    }
    Note placed = tapAt(2, 6.264F);  // placed by hand: it falls with the frame that first moves it
    EXPECT_EQ(placed.yAt(123), 6.264F);
    placed.fallTo(1016, 1000, 7, 1);
    EXPECT_NEAR(placed.position.y, 6.264F - 7 * 0.016F, 1e-5);
}

TEST(NoteFall, MissesAreNotesThatLeftTheViewBelowAndRecycleWhenFarBelow) {
    const Rect view{{0, 0}, {5.625F, 10}};
    Note note = tapAt(1, 6.264F);  // released just above the view
    EXPECT_FALSE(note.hitBox().overlaps(view));
    EXPECT_FALSE(note.hasLeftViewBelow(view)) << "above the view is not a miss";
    note.fall(7, 1.5F);
    EXPECT_TRUE(note.hitBox().overlaps(view));
    note.fall(7, 0.2F);
    EXPECT_TRUE(note.hasLeftViewBelow(view));
    EXPECT_FALSE(note.isFarBelow());
    note.fall(7, 100);
    EXPECT_FLOAT_EQ(note.position.y, Note::kFallFloorY);
    EXPECT_TRUE(note.isFarBelow());
}

// A long hold's trail reaches far above its circle: it is recycled once the trail's top has gone, however long
// the trail, and the fall's floor stops the top, not the circle, so the top always gets there.
TEST(NoteFall, AHeldNoteIsRecycledByTheTopOfItsTrail) {
    for (const auto& [seconds, pitch] : {std::pair{2.0F, 1.0F}, std::pair{2.0F, 1.9F}, std::pair{3000.0F, 1.0F}}) {
        SCOPED_TRACE(seconds);
        Note held;
        held.position = {0, 6};
        held.lineDuration = seconds;
        held.startFall(7, pitch, 0);
        const float trail = 7 / pitch * seconds;
        held.fall(7, (6 + trail + Note::kRecycleBelowY * -1 - 0.5F) / 7);
        EXPECT_FALSE(held.isFarBelow()) << "half a unit of trail is still above the line";
        for (int frame = 0; frame < 60 && !held.isFarBelow(); ++frame) held.fall(7, 1.0F / 60);
        EXPECT_TRUE(held.isFarBelow());
        EXPECT_LT(held.top(), Note::kRecycleBelowY);
        held.fall(7, 1e6F);
        EXPECT_FLOAT_EQ(held.top(), Note::kFallFloorY);
    }
}

TEST(PlayField, FindsTheNotesOverAnAreaInTheOrderTheyWereMade) {
    std::vector<Note> notes{tapAt(5, -3), tapAt(2, 3), tapAt(9, -2.5F)};
    PlayField field;
    for (Note& note : notes) field.add(note);
    field.add(notes[0]);  // twice is once
    const Rect buttons{{0, -3}, {1.4F, 4}};
    std::vector<Note*> over;
    field.notesOverlapping(buttons, over);
    ASSERT_EQ(over.size(), 2U);
    EXPECT_EQ(over[0]->id, 5U);
    EXPECT_EQ(over[1]->id, 9U);
    field.remove(5);
    EXPECT_EQ(field.find(5), nullptr);
    field.notesOverlapping(buttons, over);
    ASSERT_EQ(over.size(), 1U);
    EXPECT_EQ(field.size(), 2U);
}

}  // namespace
}  // namespace beatfall
