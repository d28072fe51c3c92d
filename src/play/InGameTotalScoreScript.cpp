#include "play/InGameTotalScoreScript.h"

#include <string>

#include "engine/Node.h"
#include "play/rules/PlaySession.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {

InGameTotalScoreScript::~InGameTotalScoreScript() {
    if (session_) session_->removeListener(*this);
}

void InGameTotalScoreScript::onDestroy() {
    if (session_) session_->removeListener(*this);
}

void InGameTotalScoreScript::watch(std::shared_ptr<PlaySession> session) {
    if (session_) session_->removeListener(*this);
    session_ = std::move(session);
    if (session_) session_->addListener(*this);
}

PlaySession& InGameTotalScoreScript::session() {
    // Shown on its own, the label counts a play of its own.
    if (!session_) watch(std::make_shared<PlaySession>(Difficulty::easy(), false));
    return *session_;
}

void InGameTotalScoreScript::start() { showScore(); }

void InGameTotalScoreScript::increaseScore(std::int32_t addedScore) {
    session().score().increaseScore(addedScore);
    showScore();
}

std::int32_t InGameTotalScoreScript::scoreNum() { return session().scoreNum(); }

void InGameTotalScoreScript::onPlayEvent(const PlayEvent& event) {
    if (event.kind == PlayEvent::Kind::ScoreChanged) showScore();
}

void InGameTotalScoreScript::showScore() {
    if (scoreText != nullptr && scoreText->label) scoreText->label->text = PersianDigits::of(scoreNum());
}

}  // namespace beatfall
