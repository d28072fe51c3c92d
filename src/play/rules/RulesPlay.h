#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <vector>

#include "engine/Random.h"
#include "level/rules/BeatScheduler.h"
#include "level/rules/FieldGeometry.h"
#include "level/rules/LaneChooser.h"
#include "level/rules/MusicItem.h"
#include "level/rules/Note.h"
#include "level/rules/ProgressMarks.h"
#include "play/rules/PlayOutcome.h"
#include "play/rules/PlaySession.h"
#include "play/rules/Replay.h"

namespace beatfall {

// A whole play run on the rules alone, from a level and a replay's settings and events: the scheduler releases
// the notes on a fixed frame clock, the lanes are drawn from the replay's random state, each press is judged where
// the notes were at its moment, holds tick on the song clock and pay nothing past their lift, circles that leave
// the view unhit and taps on empty lanes are errors, and the session decides what each means.
class RulesPlay {
public:
    // The frame step of a replay that names none: the headless backend's.
    static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

    // The error allowance grows by `amounts` (the configuration the play ran under), never read from a store.
    RulesPlay(const MusicItem& level, const Replay& replay,
              const ErrorAllowance::Amounts& amounts = ErrorAllowance::Amounts::defaults());
    PlayOutcome run();

    // A circle was released: its step, lane (from the right), its entry's moment and, held, its hold's end (else 0).
    // Lets a player that is not a person follow the chart (the lanes do not depend on the presses).
    struct Release {
        std::int32_t step;
        int lane;
        std::int32_t moment;
        std::int32_t holdEnd;
    };
    std::function<void(const Release&)> circleReleased;

private:
    struct LiveNote {
        Note note;
        int lane = 0;  // from the right
        std::int64_t madeInFrame = 0;
        // The last frame whose pulse advance the note's pulse has had: it is caught up when its size is read.
        std::int64_t pulsedThroughFrame = 0;
        // The screen's circle that shows it, by the order circles were made (a frame moves them in that order):
        // the screen reuses the circles that fell away first, and makes new ones after all others.
        std::int32_t slot = 0;
    };
    enum class StepEnd { SongEnded, PlayOver };

    StepEnd playStep();
    bool playQuietFrames(std::int64_t& frame, double& clock, double audioMs);
    bool eventReaches(double clock) const;
    bool starsWanted() const;
    bool takeEventsBefore(double clock);
    bool moveNotesOn(double clock, double previous);
    bool takeEvent(const Replay::Event& event);
    void press(int lane, double at);
    void lift(int lane, double at);
    void releaseNote(std::int32_t t, double clock);
    LiveNote& makeNote(const BeatScheduler::NoteDue& due, float x, double clock);
    void pulse(std::int32_t clock);
    void turnPalette();
    void clearView();
    void waitOutTheFailureDialog();
    std::int64_t framesOfGameTime(double seconds) const;
    void countIn(std::int32_t clock, std::int64_t frame, bool due);
    void moveNotes(std::int64_t frame, double clock, double previous);
    void judgeMovedNote(std::size_t index, std::int64_t frame, double clock);
    void bringNotesToFrameStart(std::int64_t frame, double previous);
    void writeNotesBack();
    void catchUpPulse(LiveNote& live, std::int64_t throughFrame) const;
    float watchHeightOf(const Note& note) const;
    void watchNotesAgain();
    void finishHold(LiveNote& live);
    void reportError();
    bool failureAnswered();
    bool absorbsErrors() const;
    double holdSecondsAt(double clock) const { return clock / 1000.0 / pitch_; }
    // Fast play runs from the first press to the end of step 1.
    bool fastPlayRuns() const { return fastScale_ > 0 && step_ == 1; }
    double clockOfFrame(std::int64_t frame) const;
    double audioMillisOfFrame(std::int64_t frame) const;
    double gameSecondsPerFrame() const;

    const MusicItem& level_;
    const Replay& replay_;
    FieldGeometry geometry_;
    PlaySession session_;
    Random random_;
    LaneChooser lanes_;
    BeatScheduler scheduler_;
    ProgressMarks marks_;
    // The live notes in the order they were made (a deque: presses hold pointers to them). Between the frames
    // that judge them a note only falls, so its height is kept apart (`heights_`, one a note, moved for all notes
    // in one tight loop) and written back to the note when something reads it; below `watchHeights_` a note can
    // change state (be missed, be recycled), or, held, it ticks: then the frame judges it as the screen does.
    std::deque<LiveNote> notes_;
    std::vector<float> heights_;
    std::vector<float> floors_;
    std::vector<float> watchHeights_;
    std::vector<Note*> pressed_;
    static constexpr std::int32_t kNoSlot = std::numeric_limits<std::int32_t>::max();
    std::deque<std::int32_t> freeSlots_;
    std::int32_t slotsMade_ = 0;
    // In a frame a failure halted: the slot of the failing circle (circles after it did not move); else kNoSlot.
    std::int32_t haltedAfterSlot_ = kNoSlot;
    std::int32_t nextDue_ = 0;
    std::int64_t frame_ = 0;
    double clock_ = 0;
    double previousClock_ = 0;
    bool notesMovedThisFrame_ = false;
    bool watchesStale_ = false;
    std::size_t firstMadeThisFrame_ = 0;
    // The last frame drop worked out, and what it was worked out from.
    double dropSpan_ = -1;
    float dropSpeed_ = 0;
    float dropSongSpeed_ = 0;
    float drop_ = 0;
    std::vector<int> fingersOnLane_;
    std::size_t nextEvent_ = 0;
    std::uint64_t nextNoteId_ = 1;
    std::int32_t step_ = 1;
    float speed_ = 0;
    float pitch_ = 1;
    float fastScale_ = 0;  // song seconds per audio second in fast play; 0 without it
    std::int32_t continusCircleLimitTime_ = 0;
    int paletteIndex_ = 0;
    double frameSeconds_ = 0;
    double shieldSeconds_ = 5;
    bool countInShows_ = true;
    std::int64_t countInHidesAtFrame_ = -1;
    bool failedNow_ = false;
    bool over_ = false;
    PlayOutcome outcome_;
};

}  // namespace beatfall
