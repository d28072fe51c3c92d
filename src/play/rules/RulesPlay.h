#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/Random.h"
#include "level/rules/BeatScheduler.h"
#include "level/rules/FieldGeometry.h"
#include "level/rules/LaneChooser.h"
#include "level/rules/MusicItem.h"
#include "level/rules/Note.h"
#include "level/rules/PlayField.h"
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

    RulesPlay(const MusicItem& level, const Replay& replay);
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
    };
    enum class StepEnd { SongEnded, PlayOver };

    StepEnd playStep();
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
    void countIn(std::int32_t clock, std::int64_t frame);
    void moveNotes(double clock, double previous);
    void finishHold(LiveNote& live);
    void reportError();
    bool failureAnswered();
    bool absorbsErrors() const;
    double holdSecondsAt(double clock) const { return clock / 1000.0 / pitch_; }

    const MusicItem& level_;
    const Replay& replay_;
    FieldGeometry geometry_;
    PlaySession session_;
    Random random_;
    LaneChooser lanes_;
    BeatScheduler scheduler_;
    ProgressMarks marks_;
    std::deque<LiveNote> notes_;
    PlayField field_;
    std::vector<int> fingersOnLane_;
    std::size_t nextEvent_ = 0;
    std::uint64_t nextNoteId_ = 1;
    std::int32_t step_ = 1;
    float speed_ = 0;
    float pitch_ = 1;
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
