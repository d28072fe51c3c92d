#include "level/rules/BeatScheduler.h"

#include <algorithm>

#include "level/rules/MusicItem.h"

namespace beatfall {

void BeatScheduler::reset(MusicItem& level, std::int32_t lookAhead, std::int32_t tutorialLead) {
    if (tutorialLead != 0) {
        for (auto* list : {&level.beatList, &level.longBeatList}) {
            if (!list->empty()) list->front() = MomentCursor::minus(list->front(), tutorialLead);
        }
    }
    reset(static_cast<const MusicItem&>(level), lookAhead);
}

void BeatScheduler::reset(const MusicItem& level, std::int32_t lookAhead) {
    levelEnd_ = level.endTime;
    beats_.reset(level.beatList, lookAhead);
    longBeats_.reset(level.longBeatList, lookAhead);
    doubleLongBeats_.reset(level.doubleLongBeatList, lookAhead);
    base1_.reset(level.base1List);
    base2_.reset(level.base2List);
    base3_.reset(level.base3List);
    primaryStarter_.reset(level.primarryStarterBeat);
    secondaryStarter_.reset(level.secondryStarterBeat);
    slowColors_.reset(level.changeColorSlowList);
    fastColors_.reset(level.changeColorFastList);
}

std::int32_t BeatScheduler::nextDue() const {
    return std::min({beats_.next(), longBeats_.next(), doubleLongBeats_.next(), base1_.next(), base2_.next(),
                     base3_.next(), primaryStarter_.next(), secondaryStarter_.next(), slowColors_.next(),
                     fastColors_.next()});
}

std::optional<BeatScheduler::NoteDue> BeatScheduler::takeNote(std::int32_t clock, Difficulty difficulty) {
    if (beats_.isDue(clock)) return takeBeat(difficulty);
    if (longBeats_.isDue(clock)) return takeHold(longBeats_, NoteKind::Hold, levelEnd_);
    if (doubleLongBeats_.isDue(clock)) return takeHold(doubleLongBeats_, NoteKind::DoubleHold, levelEnd_);
    return std::nullopt;
}

BeatScheduler::NoteDue BeatScheduler::takeBeat(Difficulty difficulty) {
    const std::int32_t releasedAt = beats_.next();
    const std::int32_t moment = beats_.entry();
    beats_.advance();
    // Two equal entries are one double beat; on hard every beat is double and an equal entry is a second pair.
    const bool nextIsEqual = !beats_.atEnd() && beats_.next() == releasedAt;
    if (!difficulty.everyBeatIsDouble() && !nextIsEqual) return {NoteKind::Tap, moment, 0, 0, releasedAt};
    if (!difficulty.everyBeatIsDouble()) beats_.advance();  // the equal entry is used up
    return {NoteKind::DoubleTap, moment, 0, 0, releasedAt};
}

BeatScheduler::NoteDue BeatScheduler::takeHold(MomentCursor& holds, NoteKind kind, std::int32_t levelEnd) {
    const std::int32_t releasedAt = holds.next();
    const std::int32_t start = holds.entry();
    // An unpaired last start (a chart nobody validated) falls as a hold of no length.
    std::int32_t end = holds.has(1) ? holds.entry(1) : start;
    // The step ends with the level: a hold cannot outlast it, however far its end is written (its trail would
    // stay on the field, and be judged every frame, long after the song). A level without an end (0 or less, one
    // the loaders refuse) bounds nothing.
    if (levelEnd > 0 && end > levelEnd) end = std::max(levelEnd, start);
    holds.advance(2);
    const float duration = static_cast<float>(MomentCursor::minus(end, start)) / 1000.0F;
    return {kind, start, end, duration, releasedAt};
}

std::optional<float> BeatScheduler::takePulse(std::int32_t clock) {
    struct Group {
        MomentCursor* cursor;
        float ratio;
    };
    for (const Group group : {Group{&base1_, 1.15F}, Group{&base2_, 1.4F}, Group{&base3_, 2.1F}}) {
        if (!group.cursor->isDue(clock)) continue;
        group.cursor->advance();
        return group.ratio;
    }
    return std::nullopt;
}

std::optional<BeatScheduler::StarterBeat> BeatScheduler::takeStarterBeat(std::int32_t clock) {
    if (secondaryStarter_.isDue(clock)) {
        const std::int32_t index = secondaryStarter_.index();
        secondaryStarter_.advance();
        return StarterBeat{true, index, false};
    }
    if (primaryStarter_.isDue(clock)) {
        const StarterBeat beat{false, primaryStarter_.index(), primaryStarter_.isLast()};
        primaryStarter_.advance();
        return beat;
    }
    return std::nullopt;
}

std::optional<BeatScheduler::ColorChange> BeatScheduler::takeColorChange(std::int32_t clock) {
    if (slowColors_.isDue(clock)) {
        slowColors_.advance();
        return ColorChange{true};
    }
    if (fastColors_.isDue(clock)) {
        fastColors_.advance();
        return ColorChange{false};
    }
    return std::nullopt;
}

}  // namespace beatfall
