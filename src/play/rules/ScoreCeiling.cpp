#include "play/rules/ScoreCeiling.h"

#include <algorithm>
#include <vector>

#include "engine/Camera.h"
#include "level/rules/BeatScheduler.h"
#include "level/rules/FieldGeometry.h"
#include "level/rules/Note.h"
#include "level/rules/ProgressMarks.h"
#include "level/rules/StepFlow.h"
#include "play/rules/PlaySession.h"

namespace beatfall {
namespace {

// Every field is Camera::kVisibleHeight high, which sets the look-ahead; its width only places the lanes, so a
// 9:16 field's does.
constexpr float kFieldWidth = 5.625F;

class PerfectStep {
public:
    PerfectStep(PlaySession& session, ProgressMarks& marks, std::int32_t step, std::int32_t endTime)
        : session_(session),
          marks_(marks),
          step_(step),
          endTime_(endTime),
          speed_(StepFlow::speedOfStep(step)),
          pitch_(StepFlow::pitchOfStep(step)),
          // A circle released at the top of the view is over the early part of the button when it is hit at its
          // moment: the most a hit pays.
          hitPoints_(FieldGeometry({kFieldWidth, Camera::kVisibleHeight}, session.difficulty())
                         .hitPointsAt(Camera::kVisibleHeight)) {}

    void play(const MusicItem& level) {
        for (const BeatScheduler::NoteDue& due : releases(level)) {
            const bool twoCircles = due.kind == BeatScheduler::NoteKind::DoubleTap ||
                                    due.kind == BeatScheduler::NoteKind::DoubleHold;
            for (int circle = 0; circle < (twoCircles ? 2 : 1); ++circle) hit(due);
        }
    }

private:
    // Every note the step releases, in the order its circles are made.
    std::vector<BeatScheduler::NoteDue> releases(const MusicItem& level) const {
        MusicItem copy = level;
        BeatScheduler scheduler;
        scheduler.reset(copy, StepFlow::lookAheadFor(Camera::kVisibleHeight, speed_, pitch_).circlesDeltaTime);
        std::vector<BeatScheduler::NoteDue> notes;
        while (const auto due = scheduler.takeNote(endTime_, session_.difficulty())) notes.push_back(*due);
        std::stable_sort(notes.begin(), notes.end(),
                         [](const auto& a, const auto& b) { return a.releasedAt < b.releasedAt; });
        return notes;
    }

    // The hold clock: seconds of the song as it plays at this step's pitch.
    double holdSecondsAt(std::int32_t songMs) const { return songMs / 1000.0 / pitch_; }

    void hit(const BeatScheduler::NoteDue& due) {
        Note note;
        note.lineDuration = due.lineDuration;
        note.percent = endTime_ > 0 ? marks_.markFor(static_cast<float>(due.releasedAt) / static_cast<float>(endTime_))
                                    : 0;
        note.startFall(speed_, pitch_, holdSecondsAt(due.releasedAt));
        const Note::Hit started = note.startHitting(hitPoints_);
        if (started.kind != Note::HitKind::Hold) {
            session_.scoreHit(started.score, step_);
            return;
        }
        // Frames a millisecond apart: no frame rate ticks more often.
        for (std::int32_t at = due.moment; at <= due.holdEnd; ++at) note.tickHold(holdSecondsAt(at));
        session_.scoreHit(note.lineScore, step_);
    }

    PlaySession& session_;
    ProgressMarks& marks_;
    std::int32_t step_;
    std::int32_t endTime_;
    float speed_;
    float pitch_;
    std::int32_t hitPoints_;
};

}  // namespace

std::int64_t ScoreCeiling::perfectPlay(const MusicItem& level, Difficulty difficulty, std::int32_t steps) {
    PlaySession session(difficulty, false);
    ProgressMarks marks;  // one play screen: its marks are given once over all its steps
    for (std::int32_t step = 1; step <= steps; ++step) PerfectStep(session, marks, step, level.endTime).play(level);
    return session.scoreNum();
}

std::int64_t ScoreCeiling::of(const MusicItem& level) {
    std::int64_t ceiling = 0;
    for (const Difficulty difficulty : {Difficulty::easy(), Difficulty::medium(), Difficulty::hard()}) {
        const std::int32_t steps = difficulty.finalPromptStep() - 1 + kStepsPastFinalPrompt;
        ceiling = std::max(ceiling, perfectPlay(level, difficulty, steps));
    }
    return ceiling;
}

}  // namespace beatfall
