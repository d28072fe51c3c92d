#include "play/rules/RulesPlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "level/rules/CountIn.h"
#include "level/rules/PaletteShuffle.h"
#include "level/rules/StepFlow.h"
#include "play/rules/FailureOffer.h"
#include "play/rules/ReplayRefusal.h"

namespace beatfall {
namespace {

Vec2 fieldSizeOf(const Replay& replay) {
    return {static_cast<float>(replay.fieldMilliWidth) / 1000.0F, Camera::kVisibleHeight};
}

constexpr double kTimeResolutionMs = 0.0005;

double millisOf(const Replay::Event& event) { return static_cast<double>(event.atMicros) / 1000.0; }

}  // namespace

RulesPlay::RulesPlay(const MusicItem& level, const Replay& replay)
    : level_(level),
      replay_(replay),
      geometry_(fieldSizeOf(replay), Difficulty(replay.difficulty)),
      session_(Difficulty(replay.difficulty), false),
      fingersOnLane_(static_cast<std::size_t>(geometry_.laneCount()) + 1, 0),
      paletteIndex_(replay.paletteIndex),
      frameSeconds_(replay.frameSeconds > 0 ? replay.frameSeconds : kDefaultFrameSeconds) {
    if (!replay.randomState.empty() && !random_.restore(replay.randomState)) {
        throw ReplayRefusal(ReplayRefusal::Reason::BadField, "the replay's random state does not read");
    }
    lanes_.setLanes(geometry_.laneCenters());
    if ((replay.boosters & Replay::kErrorBooster) != 0) session_.chooseErrorBooster(true);
}

PlayOutcome RulesPlay::run() {
    // The play starts with the play button's press; a replay without one was never started.
    while (nextEvent_ < replay_.events.size()) {
        const Replay::Event& event = replay_.events[nextEvent_++];
        if (event.kind == Replay::EventKind::Choice &&
            event.lane == static_cast<std::uint8_t>(Replay::ChoiceKind::PlayButton)) {
            break;
        }
        if (nextEvent_ == replay_.events.size()) return outcome_;
    }
    if (replay_.events.empty()) return outcome_;
    session_.startStep(step_);
    while (!over_ && playStep() == StepEnd::SongEnded) {
        session_.finishStep(step_);
        ++outcome_.stepsPlayed;
        ++step_;
        turnPalette();
        // The next step starts by itself, but the final prompt waits for the play button; the end is an end choice.
        if (nextEvent_ >= replay_.events.size()) break;
        const Replay::Event& next = replay_.events[nextEvent_];
        if (next.kind == Replay::EventKind::Choice &&
            next.lane == static_cast<std::uint8_t>(Replay::ChoiceKind::EndGame) && next.step <= step_) {
            break;
        }
        if (StepFlow::isFinalPromptStep(session_.difficulty(), step_)) {
            if (next.kind != Replay::EventKind::Choice ||
                next.lane != static_cast<std::uint8_t>(Replay::ChoiceKind::PlayButton)) {
                break;
            }
            ++nextEvent_;
        }
        session_.startStep(step_);
    }
    outcome_.score = session_.scoreNum();
    outcome_.rewardLevel = session_.getLevelCount();
    outcome_.errors = session_.allowance().numOfNegetives();
    return outcome_;
}

RulesPlay::StepEnd RulesPlay::playStep() {
    pitch_ = StepFlow::pitchOfStep(step_);
    speed_ = StepFlow::speedOfStep(step_);
    const StepFlow::LookAhead lookAhead = StepFlow::lookAheadFor(geometry_.visibleSize().y, speed_, pitch_);
    continusCircleLimitTime_ = lookAhead.continusCircleLimitTime;
    MusicItem level = level_;
    scheduler_.reset(level, lookAhead.circlesDeltaTime);
    for (LiveNote& live : notes_) field_.remove(live.note.id);
    notes_.clear();
    std::fill(fingersOnLane_.begin(), fingersOnLane_.end(), 0);
    // The first step's play button hides a count-in circle that has no beats to count; later steps show it again.
    countInShows_ = step_ > 1 || !level_.primarryStarterBeat.empty();
    countInHidesAtFrame_ = -1;

    const double audioMs = static_cast<double>(replay_.audioMicros) / 1000.0;
    double clock = 0;
    for (std::int64_t frame = 1;; ++frame) {
        const double previous = clock;
        clock = static_cast<double>(frame) * frameSeconds_ * pitch_ * 1000.0;
        const auto t = static_cast<std::int32_t>(clock);
        // The frame that ends the step still releases what fell due in it.
        const bool songEnded = t >= level_.endTime || (audioMs > 0 && clock >= audioMs);
        releaseNote(t, clock);
        pulse(t);
        countIn(t, frame);
        if (scheduler_.takeColorChange(t)) turnPalette();
        const bool over = songEnded ? false : !takeEventsBefore(clock) || !moveNotesOn(clock, previous);
        // Easy passes its stars by the share of the song played, whatever else the frame brought.
        session_.songPlayedTo(clock, level_.endTime);
        if (songEnded) return StepEnd::SongEnded;
        if (over) return StepEnd::PlayOver;
        if ((replay_.boosters & Replay::kShieldBooster) != 0) shieldSeconds_ -= frameSeconds_;
    }
}

// The events that reached the lanes by this frame; false when one of them ends the play.
bool RulesPlay::takeEventsBefore(double clock) {
    while (nextEvent_ < replay_.events.size()) {
        const Replay::Event& event = replay_.events[nextEvent_];
        // A touch reaches the lanes in the frame after the one it came in, so an event at this frame's very reading
        // waits for the next (times are kept to the microsecond: it may lie half of one either side).
        if (event.step > step_ || (event.step == step_ && millisOf(event) >= clock - kTimeResolutionMs)) break;
        ++nextEvent_;
        if (!takeEvent(event)) return false;
        if (failedNow_ && !failureAnswered()) return false;
    }
    return true;
}

// False when a circle that left the view failed the play and no resume followed.
bool RulesPlay::moveNotesOn(double clock, double previous) {
    moveNotes(clock, previous);
    return !failedNow_ || failureAnswered();
}

// False when the event ends the play.
bool RulesPlay::takeEvent(const Replay::Event& event) {
    const double at = millisOf(event);
    switch (event.kind) {
        case Replay::EventKind::Press: press(event.lane, at); break;
        case Replay::EventKind::Lift: lift(event.lane, at); break;
        case Replay::EventKind::Choice:
            if (event.lane == static_cast<std::uint8_t>(Replay::ChoiceKind::EndGame)) {
                over_ = true;
                return false;
            }
            break;
    }
    return true;
}

void RulesPlay::press(int lane, double at) {
    if (lane < 1 || lane > geometry_.laneCount()) {
        throw ReplayRefusal(ReplayRefusal::Reason::BadField, "the replay presses a lane this difficulty has not");
    }
    ++fingersOnLane_[static_cast<std::size_t>(lane)];
    std::vector<Note*> pressed;
    field_.notesOverlappingAt(geometry_.buttonArea(lane), at, pressed);
    if (pressed.empty()) {
        if (!countInShows_) reportError();
        return;
    }
    for (Note* note : pressed) {
        const bool wasFree = note->state == Note::State::NotHited;
        const Note::Hit hit = note->startHitting(geometry_.hitPointsAt(note->yAt(at)));
        if (!wasFree || hit.kind == Note::HitKind::None) continue;
        note->hitAt = at;
        note->heldByLane = lane;
        if (hit.kind == Note::HitKind::Tap) {
            session_.scoreHit(hit.score, step_);
        } else {
            // Where the circle stands this frame (not yet fallen).
            note->beginHold(note->position, -geometry_.visibleSize().y / 2.0F);
        }
    }
}

void RulesPlay::lift(int lane, double at) {
    if (lane < 1 || lane > geometry_.laneCount()) {
        throw ReplayRefusal(ReplayRefusal::Reason::BadField, "the replay lifts a lane this difficulty has not");
    }
    int& fingers = fingersOnLane_[static_cast<std::size_t>(lane)];
    if (fingers > 0) --fingers;
    if (fingers > 0) return;
    // The lane's button lets go of its holds as it sees the lift, before the frame's hold ticks.
    for (LiveNote& live : notes_) {
        if (live.note.heldByLane != lane || live.note.state != Note::State::Hitting) continue;
        live.note.holdReleasedAt = holdSecondsAt(at);
        finishHold(live);
    }
}

void RulesPlay::releaseNote(std::int32_t t, double clock) {
    const std::optional<BeatScheduler::NoteDue> due = scheduler_.takeNote(t, session_.difficulty());
    if (!due) return;
    const float x = lanes_.getRandXPos(due->releasedAt, continusCircleLimitTime_, random_);
    const bool twoCircles =
        due->kind == BeatScheduler::NoteKind::DoubleTap || due->kind == BeatScheduler::NoteKind::DoubleHold;
    makeNote(*due, x, clock);
    if (twoCircles) makeNote(*due, lanes_.getNextNotRepeatedRand(x, random_), clock);
}

RulesPlay::LiveNote& RulesPlay::makeNote(const BeatScheduler::NoteDue& due, float x, double clock) {
    LiveNote& live = notes_.emplace_back();
    Note& note = live.note;
    note.id = nextNoteId_++;
    const float height = geometry_.visibleSize().y;
    note.position = {x, height * 0.5F + FieldGeometry::kCircleWidth * 0.5F + FieldGeometry::kCircleCenterOffset};
    note.lineDuration = due.kind == BeatScheduler::NoteKind::DoubleTap ? 0 : due.lineDuration;
    note.percent = level_.endTime > 0 ? marks_.markFor(static_cast<float>(clock) / static_cast<float>(level_.endTime))
                                      : 0;
    note.startFall(speed_, pitch_, holdSecondsAt(clock));
    note.isStarted = true;
    note.fieldAt = due.releasedAt;
    note.momentAt = due.moment;
    live.lane = geometry_.columnFromRight(x, lanes_.lanes());
    field_.add(note);
    if (circleReleased) circleReleased({step_, live.lane, due.moment, due.holdEnd});
    return live;
}

// The palette's next colour; the end of a pass draws the next pass's order from the lanes' random source.
void RulesPlay::turnPalette() {
    if (paletteIndex_ < PaletteShuffle::kPaletteSize - 1) {
        ++paletteIndex_;
        return;
    }
    PaletteShuffle::drawSwaps(random_);
    paletteIndex_ = 0;
}

// The last count-in beat shrinks the count-in circle away; it is gone once that has run in game time.
void RulesPlay::countIn(std::int32_t clock, std::int64_t frame) {
    const std::optional<BeatScheduler::StarterBeat> beat = scheduler_.takeStarterBeat(clock);
    if (beat && !beat->secondary && beat->isLast) {
        const double vanish = CountIn::vanishSeconds(pitch_);
        countInHidesAtFrame_ = frame + static_cast<std::int64_t>(std::ceil(vanish / frameSeconds_ - 1e-9));
    }
    if (countInHidesAtFrame_ >= 0 && frame >= countInHidesAtFrame_) countInShows_ = false;
}

// The resume clears the circles in the view; those still above it fall on.
void RulesPlay::clearView() {
    const Rect view{{0, 0}, geometry_.visibleSize()};
    for (LiveNote& live : notes_) {
        if (!live.note.isStarted || !live.note.hitBox().overlaps(view)) continue;
        field_.remove(live.note.id);
        live.note.isStarted = false;
    }
}

// A beat's pulse swells every circle on the field, and with it the circle's hit box.
void RulesPlay::pulse(std::int32_t clock) {
    const std::optional<float> ratio = scheduler_.takePulse(clock);
    if (!ratio) return;
    for (LiveNote& live : notes_) live.note.pulse.start(*ratio, pitch_, 1.0F);
}

void RulesPlay::moveNotes(double clock, double previous) {
    const Rect view{{0, 0}, geometry_.visibleSize()};
    const auto frameSeconds = static_cast<float>(frameSeconds_);
    for (LiveNote& live : notes_) {
        Note& note = live.note;
        if (!note.isStarted) continue;
        note.fallTo(clock, previous, speed_, pitch_);
        if (note.state == Note::State::Hitting && note.lineDuration != 0) {
            // A hold whose trail has run out ends before it ticks again.
            if (note.holdIsOver(FieldGeometry::kCircleCenterOffset)) {
                finishHold(live);
            } else {
                note.tickHold(holdSecondsAt(clock));
            }
        }
        // Only a circle not hit can be missed; far below the view (trail and all) no box of it is in the view.
        if (note.state == Note::State::NotHited) {
            const Rect box = note.hitBox();
            // A failure pauses the play: no other circle of the frame reports its miss.
            if (!box.overlaps(view) && box.top() < view.bottom() && !failedNow_) {
                note.state = Note::State::Hited;
                reportError();
            }
        }
        if (note.isFarBelow()) {
            field_.remove(note.id);
            note.isStarted = false;
        }
        // The pulse runs on by the frame's game time after the circle has moved.
        note.pulse.advance(frameSeconds);
    }
    while (!notes_.empty() && !notes_.front().note.isStarted) notes_.pop_front();
}

void RulesPlay::finishHold(LiveNote& live) {
    live.note.state = Note::State::FinishHitting;
    if (live.note.lineScore > 0) session_.scoreHit(live.note.lineScore, step_);
    live.note.lineScore = 0;
}

bool RulesPlay::absorbsErrors() const {
    return (replay_.boosters & Replay::kFastBooster) != 0 ||
           ((replay_.boosters & Replay::kShieldBooster) != 0 && shieldSeconds_ >= 0);
}

// Every error is a miss reported, counted or not.
void RulesPlay::reportError() {
    ++outcome_.misses;
    if (session_.reportError(absorbsErrors()) != PlaySession::ErrorOutcome::Failed) return;
    outcome_.failed = true;
    failedNow_ = true;
    // The failure dialog draws whether to offer a video from the lanes' random source.
    FailureOffer::draw(session_.numOfFailResumeHeart(), random_, 0);
}

// A failure stops the song: the next event must be the failure dialog's choice.
bool RulesPlay::failureAnswered() {
    failedNow_ = false;
    if (nextEvent_ >= replay_.events.size()) return false;
    const Replay::Event& choice = replay_.events[nextEvent_];
    if (choice.kind != Replay::EventKind::Choice) return false;
    const auto kind = static_cast<Replay::ChoiceKind>(choice.lane);
    if (kind != Replay::ChoiceKind::ResumeWithCoins && kind != Replay::ChoiceKind::ResumeWithVideo) return false;
    ++nextEvent_;
    clearView();
    session_.resumeAfterFailure();
    ++outcome_.resumes;
    return true;
}

}  // namespace beatfall
