#include "play/rules/RulesPlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// A pulse swells a circle at most to the square of the largest ratio (2.1), never below its own size.
constexpr float kLargestPulseScale = 5.0F;
// World units of room in the heights below which a note is judged frame by frame: far more than the float
// rounding between them and the judgement's own sums.
constexpr float kWatchMargin = 0.5F;
constexpr float kNeverWatched = -std::numeric_limits<float>::infinity();
constexpr float kAlwaysWatched = std::numeric_limits<float>::infinity();

double millisOf(const Replay::Event& event) { return static_cast<double>(event.atMicros) / 1000.0; }

}  // namespace

RulesPlay::RulesPlay(const MusicItem& level, const Replay& replay, const ErrorAllowance::Amounts& amounts)
    : level_(level),
      replay_(replay),
      geometry_(fieldSizeOf(replay), Difficulty(replay.difficulty)),
      session_(Difficulty(replay.difficulty), false),
      fingersOnLane_(static_cast<std::size_t>(geometry_.laneCount()) + 1, 0),
      paletteIndex_(replay.paletteIndex),
      frameSeconds_(replay.frameSeconds > 0 ? replay.frameSeconds : kDefaultFrameSeconds) {
    // Fast play reads the clip's length: step 1's song runs through in a fixed few seconds of its audio.
    if ((replay.boosters & Replay::kFastBooster) != 0 && replay.audioMicros > 0) {
        fastScale_ = StepFlow::fastPlayClockScale(static_cast<double>(replay.audioMicros) / 1e6);
    }
    if (!replay.randomState.empty() && !random_.restore(replay.randomState)) {
        throw ReplayRefusal(ReplayRefusal::Reason::BadField, "the replay's random state does not read");
    }
    session_.allowance().useAmounts(amounts);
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
        // The next step starts by itself, but the final prompt waits for the play button; the end is an end choice
        // made before it (one in the step itself, after a failure there, ends it where it was made).
        if (nextEvent_ >= replay_.events.size()) break;
        const Replay::Event& next = replay_.events[nextEvent_];
        if (next.kind == Replay::EventKind::Choice &&
            next.lane == static_cast<std::uint8_t>(Replay::ChoiceKind::EndGame) && next.step < step_) {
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
    scheduler_.reset(level_, lookAhead.circlesDeltaTime);
    nextDue_ = scheduler_.nextDue();
    // The circles left from the last step fall away before this one's start, back to the pool in turn.
    for (const LiveNote& live : notes_) {
        if (live.note.isStarted) freeSlots_.push_back(live.slot);
    }
    notes_.clear();
    heights_.clear();
    floors_.clear();
    watchHeights_.clear();
    std::fill(fingersOnLane_.begin(), fingersOnLane_.end(), 0);
    // The first step's play button hides a count-in circle that has no beats to count; later steps show it again.
    countInShows_ = step_ > 1 || !level_.primarryStarterBeat.empty();
    countInHidesAtFrame_ = -1;

    const double audioMs =
        static_cast<double>(replay_.audioMicros) / 1000.0 * (fastPlayRuns() ? static_cast<double>(fastScale_) : 1.0);
    double clock = 0;
    for (std::int64_t frame = 1;; ++frame) {
        if (playQuietFrames(frame, clock, audioMs)) return StepEnd::PlayOver;
        const double previous = clock;
        clock = clockOfFrame(frame);
        frame_ = frame;
        clock_ = clock;
        previousClock_ = previous;
        notesMovedThisFrame_ = false;
        firstMadeThisFrame_ = notes_.size();
        const auto t = static_cast<std::int32_t>(clock);
        // The frame that ends the step still releases what fell due in it.
        const bool songEnded = t >= level_.endTime || (audioMs > 0 && clock >= audioMs);
        const bool due = t >= nextDue_;
        if (due) {
            releaseNote(t, clock);
            pulse(t);
        }
        countIn(t, frame, due);
        if (due) {
            if (scheduler_.takeColorChange(t)) turnPalette();
            nextDue_ = scheduler_.nextDue();
        }
        const bool over = songEnded ? false : !takeEventsBefore(clock) || !moveNotesOn(clock, previous);
        // Easy passes its stars by the share of the song played, whatever else the frame brought.
        // (Once both are passed the position gives nothing more.)
        if (starsWanted()) session_.songPlayedTo(clock, level_.endTime);
        if (songEnded) return StepEnd::SongEnded;
        if (over) return StepEnd::PlayOver;
        if ((replay_.boosters & Replay::kShieldBooster) != 0) shieldSeconds_ -= gameSecondsPerFrame();
    }
}

// The song clock a frame reads: the audio's time (frames of the fixed step at the step's pitch), in fast play
// times its clock scale.
double RulesPlay::clockOfFrame(std::int64_t frame) const {
    if (fastPlayRuns()) return static_cast<double>(frame) * frameSeconds_ * pitch_ * fastScale_ * 1000.0;
    return audioMillisOfFrame(frame);
}

double RulesPlay::audioMillisOfFrame(std::int64_t frame) const {
    return static_cast<double>(frame) * frameSeconds_ * pitch_ * 1000.0;
}

// Game time of a frame: fast play runs it faster too (pulses, the count-in's vanishing, the shield).
double RulesPlay::gameSecondsPerFrame() const {
    return fastPlayRuns() ? frameSeconds_ * StepFlow::kFastPlayTimeScale : frameSeconds_;
}

bool RulesPlay::starsWanted() const {
    const RewardLadder& ladder = session_.ladder();
    return (!ladder.is1StarPassed || !ladder.is2StarPassed) && session_.difficulty().isEasy() && level_.endTime > 0;
}

// Most frames of a play only drop the circles: no item falls due, no touch arrives, no rule waits for the frame,
// and no circle is low enough to change. They are played here without the rest of a frame's work, from `frame`
// on; `frame` is left at the first frame that needs all of it and `clock` at the one before. True when a circle
// failed the play and no resume followed.
bool RulesPlay::playQuietFrames(std::int64_t& frame, double& clock, double audioMs) {
    const bool shield = (replay_.boosters & Replay::kShieldBooster) != 0;
    const bool stars = starsWanted();
    const bool countInPending = countInShows_ && countInHidesAtFrame_ >= 0;
    // The next event's reading, once: the loop takes no event.
    const bool eventsLeft = nextEvent_ < replay_.events.size();
    const Replay::Event* event = eventsLeft ? &replay_.events[nextEvent_] : nullptr;
    const bool eventInStep = event != nullptr && event->step <= step_;
    const bool eventEarlier = event != nullptr && event->step < step_;
    const double eventMillis = event != nullptr ? millisOf(*event) : 0;
    for (;; ++frame) {
        const double next = clockOfFrame(frame);
        const auto t = static_cast<std::int32_t>(next);
        const bool eventReached = eventInStep && (eventEarlier || !(eventMillis >= next - kTimeResolutionMs));
        if (t >= level_.endTime || (audioMs > 0 && next >= audioMs) || t >= nextDue_ || eventReached ||
            (stars && session_.ladder().passesStarAt(next / level_.endTime)) ||
            (countInPending && frame >= countInHidesAtFrame_)) {
            return false;
        }
        const double previous = clock;
        clock = next;
        frame_ = frame;
        clock_ = clock;
        previousClock_ = previous;
        firstMadeThisFrame_ = notes_.size();
        moveNotes(frame, clock, previous);
        if (failedNow_ && !failureAnswered()) return true;
        if (shield) shieldSeconds_ -= gameSecondsPerFrame();
        // Easy's position passes no star in these frames (checked above), as the full frame would find.
    }
}

bool RulesPlay::eventReaches(double clock) const {
    if (nextEvent_ >= replay_.events.size()) return false;
    const Replay::Event& event = replay_.events[nextEvent_];
    return !(event.step > step_ || (event.step == step_ && millisOf(event) >= clock - kTimeResolutionMs));
}

// The events that reached the lanes by this frame; false when one of them ends the play.
bool RulesPlay::takeEventsBefore(double clock) {
    while (nextEvent_ < replay_.events.size()) {
        const Replay::Event& event = replay_.events[nextEvent_];
        // A touch reaches the lanes in the frame after the one it came in, so an event at this frame's very reading
        // waits for the next (times are kept to the microsecond: it may lie half of one either side).
        if (!eventReaches(clock)) break;
        ++nextEvent_;
        const bool goesOn = takeEvent(event);
        if (watchesStale_) watchNotesAgain();
        if (!goesOn) return false;
        if (failedNow_ && !failureAnswered()) return false;
    }
    return true;
}

// False when a circle that left the view failed the play and no resume followed.
bool RulesPlay::moveNotesOn(double clock, double previous) {
    moveNotes(frame_, clock, previous);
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
    writeNotesBack();
    std::vector<Note*>& pressed = pressed_;
    pressed.clear();
    const Rect button = geometry_.buttonArea(lane);
    for (LiveNote& live : notes_) {
        if (live.note.isStarted && live.note.hitBoxAt(at).overlaps(button)) pressed.push_back(&live.note);
    }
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
        watchesStale_ = true;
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
        watchesStale_ = true;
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
    live.madeInFrame = frame_;
    if (freeSlots_.empty()) {
        live.slot = slotsMade_++;
    } else {
        live.slot = freeSlots_.front();
        freeSlots_.pop_front();
    }
    live.pulsedThroughFrame = frame_ - 1;
    Note& note = live.note;
    note.id = nextNoteId_++;
    const float height = geometry_.visibleSize().y;
    note.position = {x, height * 0.5F + FieldGeometry::kCircleWidth * 0.5F + FieldGeometry::kCircleCenterOffset};
    note.lineDuration = due.kind == BeatScheduler::NoteKind::DoubleTap ? 0 : due.lineDuration;
    // The mark goes by the audio's share of the level (in fast play the clock runs ahead of the audio).
    const double audioMillis = fastPlayRuns() ? audioMillisOfFrame(frame_) : clock;
    note.percent = level_.endTime > 0
                       ? marks_.markFor(static_cast<float>(audioMillis) / static_cast<float>(level_.endTime))
                       : 0;
    note.startFall(speed_, pitch_, holdSecondsAt(clock));
    note.isStarted = true;
    note.fieldAt = due.releasedAt;
    note.momentAt = due.moment;
    live.lane = geometry_.columnFromRight(x, lanes_.lanes());
    heights_.push_back(note.position.y);
    floors_.push_back(Note::kFallFloorY - note.holdLength);
    watchHeights_.push_back(watchHeightOf(note));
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
void RulesPlay::countIn(std::int32_t clock, std::int64_t frame, bool due) {
    const std::optional<BeatScheduler::StarterBeat> beat =
        due ? scheduler_.takeStarterBeat(clock) : std::optional<BeatScheduler::StarterBeat>();
    if (beat && !beat->secondary && beat->isLast) {
        countInHidesAtFrame_ = frame + framesOfGameTime(CountIn::vanishSeconds(static_cast<float>(pitch_)));
    }
    if (countInHidesAtFrame_ >= 0 && frame >= countInHidesAtFrame_) countInShows_ = false;
}

// The resume clears the circles in the view (their pulses run out under the dialog); those above it fall on.
void RulesPlay::clearView() {
    const Rect view{{0, 0}, geometry_.visibleSize()};
    writeNotesBack();
    for (LiveNote& live : notes_) {
        // A circle the halted frame had not come to yet stands where the frame before left it.
        const bool moved = live.slot <= haltedAfterSlot_;
        if (!live.note.isStarted) continue;
        if (!(moved ? live.note.hitBox() : live.note.hitBoxAt(previousClock_)).overlaps(view)) continue;
        live.note.isStarted = false;
    }
    haltedAfterSlot_ = kNoSlot;
    watchNotesAgain();
}

// The failure dialog and the resume's count-down stand for seconds of game time in which the song does not move:
// every pulse runs out, no finger is left on a lane, a count-in circle that was vanishing is gone, and the
// count-down shows the count-in circle again, to vanish as the song goes on (no tap on an empty lane is an error
// meanwhile). A count-in circle still counting its beats stays as it was, and the play goes on at once.
void RulesPlay::waitOutTheFailureDialog() {
    for (LiveNote& live : notes_) {
        catchUpPulse(live, frame_);
        live.note.pulse.finish();
    }
    // The lanes take no touch while the dialog stands: the fingers that lift meanwhile lift unrecorded, and the
    // dialog's own buttons are tapped.
    std::fill(fingersOnLane_.begin(), fingersOnLane_.end(), 0);
    if (countInShows_ && countInHidesAtFrame_ >= 0) countInShows_ = false;
    if (countInShows_) return;
    countInShows_ = true;
    countInHidesAtFrame_ = frame_ + framesOfGameTime(CountIn::vanishSeconds(static_cast<float>(pitch_)));
}

std::int64_t RulesPlay::framesOfGameTime(double seconds) const {
    return static_cast<std::int64_t>(std::ceil(seconds / gameSecondsPerFrame() - 1e-9));
}

// A beat's pulse swells every circle on the field, and with it the circle's hit box.
void RulesPlay::pulse(std::int32_t clock) {
    const std::optional<float> ratio = scheduler_.takePulse(clock);
    if (!ratio) return;
    for (LiveNote& live : notes_) {
        catchUpPulse(live, frame_ - 1);
        live.note.pulse.start(*ratio, pitch_, 1.0F);
    }
}

// Every note falls by the frame's drop (the same float sum the screen's circles make, frame by frame); only those
// below their watch height, or held, are judged, in the order they were made.
void RulesPlay::moveNotes(std::int64_t frame, double clock, double previous) {
    const float songSpeed = pitch_ > 0 ? pitch_ : 1.0F;
    // Frames of one step last the same (or nearly): the drop is worked out again only when the frame's span changes.
    const double span = clock - previous;
    if (span != dropSpan_ || speed_ != dropSpeed_ || songSpeed != dropSongSpeed_) {
        dropSpan_ = span;
        dropSpeed_ = speed_;
        dropSongSpeed_ = songSpeed;
        drop_ = speed_ * static_cast<float>(span / 1000.0 / songSpeed);
    }
    const float drop = drop_;
    const std::size_t count = heights_.size();
    // The notes made this frame are the last ones; they fall from the moment they fell due, not from last frame.
    const std::size_t made = std::min(firstMadeThisFrame_, count);
    float* const heights = heights_.data();
    const float* const floors = floors_.data();
    const float* const watches = watchHeights_.data();
    int anyWatched = 0;
    for (std::size_t i = 0; i < made; ++i) {
        const float height = std::max(heights[i] - drop, floors[i]);
        heights[i] = height;
        anyWatched |= static_cast<int>(height < watches[i]);
    }
    for (std::size_t i = made; i < count; ++i) {
        const auto sinceDue = static_cast<float>((clock - notes_[i].note.fieldAt) / 1000.0 / songSpeed);
        heights_[i] = std::max(heights_[i] - speed_ * sinceDue, floors_[i]);
        anyWatched |= static_cast<int>(heights_[i] < watchHeights_[i]);
    }
    if (anyWatched != 0) {
        for (std::size_t i = 0; i < count; ++i) {
            if (heights_[i] < watchHeights_[i]) judgeMovedNote(i, frame, clock);
        }
    }
    notesMovedThisFrame_ = true;
    while (!notes_.empty() && !notes_.front().note.isStarted) {
        notes_.pop_front();
        heights_.erase(heights_.begin());
        floors_.erase(floors_.begin());
        watchHeights_.erase(watchHeights_.begin());
    }
}

// What a frame does to a note beyond its fall: a hold ticks or ends, a circle not hit leaves the view missed, a
// note far below is recycled; then its pulse runs on by the frame's game time.
void RulesPlay::judgeMovedNote(std::size_t index, std::int64_t frame, double clock) {
    LiveNote& live = notes_[index];
    Note& note = live.note;
    const Rect view{{0, 0}, geometry_.visibleSize()};
    note.position.y = heights_[index];
    note.fieldAt = clock;
    catchUpPulse(live, frame - 1);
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
        if (!box.overlaps(view) && box.top() < view.bottom()) {
            // A failure pauses the play: the circles the screen's frame comes to after the failing one (by their
            // slot) stay where they stood; among those missed in one frame the first of them fails.
            if (failedNow_) {
                // The screen came to this one first: its miss is the one that failed (and is counted once).
                if (live.slot < haltedAfterSlot_) {
                    haltedAfterSlot_ = live.slot;
                    note.state = Note::State::Hited;
                }
            } else {
                note.state = Note::State::Hited;
                reportError();
                if (failedNow_) haltedAfterSlot_ = live.slot;
            }
        }
    }
    if (note.isFarBelow()) {
        note.isStarted = false;
        freeSlots_.push_back(live.slot);
    }
    catchUpPulse(live, frame);
    watchHeights_[index] = watchHeightOf(note);
}

// Every note as the frame found it, before its moves: the height it fell to last frame, standing at that frame's
// clock, its pulse as last frame left it.
void RulesPlay::bringNotesToFrameStart(std::int64_t frame, double previous) {
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        LiveNote& live = notes_[i];
        if (!live.note.isStarted) continue;
        // A note made this frame stands where it was made, at the moment it fell due.
        if (live.madeInFrame < frame) {
            live.note.position.y = heights_[i];
            live.note.fieldAt = previous;
        }
        catchUpPulse(live, frame - 1);
    }
}

// Every note as the frame stands now: before its moves, or after them (standing at this frame's clock, its pulse
// run on by the frame).
void RulesPlay::writeNotesBack() {
    if (!notesMovedThisFrame_) {
        bringNotesToFrameStart(frame_, previousClock_);
        return;
    }
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        LiveNote& live = notes_[i];
        if (!live.note.isStarted) continue;
        live.note.position.y = heights_[i];
        live.note.fieldAt = clock_;
        catchUpPulse(live, frame_);
    }
}

void RulesPlay::catchUpPulse(LiveNote& live, std::int64_t throughFrame) const {
    live.note.pulse.advanceFrames(static_cast<float>(gameSecondsPerFrame()), throughFrame - live.pulsedThroughFrame);
    live.pulsedThroughFrame = std::max(live.pulsedThroughFrame, throughFrame);
}

// The height below which a frame can change the note: its box may leave the view (whatever its pulse), it may be
// far enough below to recycle; a held note is judged every frame, one that left the field never.
float RulesPlay::watchHeightOf(const Note& note) const {
    if (!note.isStarted) return kNeverWatched;
    if (note.state == Note::State::Hitting && note.lineDuration != 0) return kAlwaysWatched;
    const float recycled = Note::kRecycleBelowY - note.holdLength + kWatchMargin;
    if (note.state != Note::State::NotHited) return recycled;
    // The box's top stands `reach` times its scale above the reference point.
    const float reach = note.hitBoxOffset().y + note.hitBoxSize().y * 0.5F;
    const float lowestTop = std::min(reach, reach * kLargestPulseScale);
    const float viewBottom = -geometry_.visibleSize().y * 0.5F;
    return std::max(recycled, viewBottom - lowestTop + kWatchMargin);
}

void RulesPlay::watchNotesAgain() {
    watchesStale_ = false;
    for (std::size_t i = 0; i < notes_.size(); ++i) watchHeights_[i] = watchHeightOf(notes_[i].note);
}

void RulesPlay::finishHold(LiveNote& live) {
    live.note.state = Note::State::FinishHitting;
    if (live.note.lineScore > 0) session_.scoreHit(live.note.lineScore, step_);
    live.note.lineScore = 0;
}

bool RulesPlay::absorbsErrors() const {
    return fastPlayRuns() || ((replay_.boosters & Replay::kShieldBooster) != 0 && shieldSeconds_ >= 0);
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
    waitOutTheFailureDialog();
    clearView();
    session_.resumeAfterFailure();
    ++outcome_.resumes;
    return true;
}

}  // namespace beatfall
