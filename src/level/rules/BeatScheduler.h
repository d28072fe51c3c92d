#pragma once

#include <cstdint>
#include <optional>

#include "level/rules/Difficulty.h"
#include "level/rules/MomentCursor.h"

namespace beatfall {

struct MusicItem;

// What a level's moment lists call for at a clock time: note releases (a look-ahead early, so that each circle
// reaches the buttons at its moment), size pulses, count-in beats and colour changes. Each group gives at most
// one item per call, so items of a group due together come out on successive frames; a double beat is one item.
class BeatScheduler {
public:
    enum class NoteKind { Tap, DoubleTap, Hold, DoubleHold };
    struct NoteDue {
        NoteKind kind;
        std::int32_t moment;      // the entry's own moment
        std::int32_t holdEnd;     // a held note's end, no later than the level's endTime when it has one (its
                                  // moment for an unpaired last start or a hold from the end on); 0 for taps
        float lineDuration;       // hold length in song seconds; 0 for taps
        std::int32_t releasedAt;  // the release time that fell due (moment − look-ahead)
    };
    struct StarterBeat {
        bool secondary;      // a secondary count-in beat; otherwise a primary one
        std::int32_t index;  // the primary beat's position in its list
        bool isLast;         // the last primary beat: play starts after it
    };
    struct ColorChange {
        bool slow;  // from the slow list (a long blend); otherwise an instant change
    };

    // Every cursor back to the level's first entries. The note lists are released `lookAhead` ms early. In the
    // tutorial the first tap and the first held note come `tutorialLead` ms earlier still; the shift is written
    // into the level itself, so it adds up at every reset as the tutorial has always played.
    void reset(MusicItem& level, std::int32_t lookAhead, std::int32_t tutorialLead = 0);
    // The same without a tutorial's lead: the level is only read (it must outlive the scheduler's use).
    void reset(const MusicItem& level, std::int32_t lookAhead);
    // The clock time at which the next item of any group falls due (MomentCursor::kNoMoreEntries when none is
    // left): no take call returns anything before it.
    std::int32_t nextDue() const;

    std::optional<NoteDue> takeNote(std::int32_t clock, Difficulty difficulty);
    // The ratio of the pulse due (1.15, 1.4 or 2.1).
    std::optional<float> takePulse(std::int32_t clock);
    std::optional<StarterBeat> takeStarterBeat(std::int32_t clock);
    std::optional<ColorChange> takeColorChange(std::int32_t clock);

    // The cursors, for the screen's other scripts and for tests.
    const MomentCursor& beats() const { return beats_; }
    const MomentCursor& longBeats() const { return longBeats_; }
    const MomentCursor& doubleLongBeats() const { return doubleLongBeats_; }
    const MomentCursor& base1() const { return base1_; }
    const MomentCursor& base2() const { return base2_; }
    const MomentCursor& base3() const { return base3_; }
    const MomentCursor& primaryStarterBeats() const { return primaryStarter_; }
    const MomentCursor& secondaryStarterBeats() const { return secondaryStarter_; }
    const MomentCursor& slowColorChanges() const { return slowColors_; }
    const MomentCursor& fastColorChanges() const { return fastColors_; }

private:
    NoteDue takeBeat(Difficulty difficulty);
    static NoteDue takeHold(MomentCursor& holds, NoteKind kind, std::int32_t levelEnd);

    MomentCursor beats_, longBeats_, doubleLongBeats_;
    MomentCursor base1_, base2_, base3_;
    MomentCursor primaryStarter_, secondaryStarter_;
    MomentCursor slowColors_, fastColors_;
    std::int32_t levelEnd_ = 0;
};

}  // namespace beatfall
