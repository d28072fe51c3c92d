/*
 * Draws the running score on its label in Persian digits, at the start and again at each
 * ScoreChanged event. The number is read from the session each time, so no copy of it is kept
 * here.
 */
#include "play/InGameTotalScoreScript.h"

#include <string>

#include "engine/Node.h"
#include "game/PersianDigits.h"
#include "play/rules/PlaySession.h"

namespace beatfall {

void InGameTotalScoreScript::onDestroy() { watch_.leave(); }

void InGameTotalScoreScript::watch(std::shared_ptr<PlaySession> session) { watch_.watch(std::move(session)); }

PlaySession& InGameTotalScoreScript::session() {
    // Shown on its own, the label counts a play of its own.
    if (!watch_.session()) watch(std::make_shared<PlaySession>(Difficulty::easy(), false));
    return *watch_.session();
}

void InGameTotalScoreScript::start() { showScore(); }

// Even this read can create a session: when none is watched, session() makes one and watches it.
std::int32_t InGameTotalScoreScript::scoreNum() { return session().scoreNum(); }

void InGameTotalScoreScript::onPlayEvent(const PlayEvent& event) {
    if (event.kind == PlayEvent::Kind::ScoreChanged) showScore();
}

void InGameTotalScoreScript::showScore() {
    if (scoreText != nullptr && scoreText->label) scoreText->label->text = PersianDigits::of(scoreNum());
}

}  // namespace beatfall
