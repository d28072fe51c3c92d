/*
 * Raises the dialog when a play fails and carries out the way on that the player picks. show()
 * opens it with its buttons hidden, and a sequence reveals them after a delay. Resuming with coins
 * and resuming by video both end in resumeInError(), which resumes the session, closes the dialog
 * and starts the countdown. The session held by watch_ supplies the allowance that the message
 * names, while price_ carries the price from show() to the later click.
 */
#include "play/ErrorDialogScript.h"

#include <exception>
#include <string_view>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/runtime/Engine.h"
#include "game/ConfigData.h"
#include "game/PlayerTexts.h"
#include "play/RewardedVideoOffer.h"
#include "play/rules/CoinResume.h"
#include "play/rules/EndOfPlayFlow.h"
#include "play/rules/FailureOffer.h"
#include "play/rules/PlayAnalytics.h"
#include "play/rules/PlayControl.h"
#include "play/rules/PlaySession.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {
namespace {

// What the analytics call a resume paid with coins.
constexpr std::string_view kResumeItem = "ResuemInError";

void setActive(Node* node, bool active) {
    if (node != nullptr) node->setActive(active);
}

}  // namespace

void ErrorDialogScript::onDestroy() { watch_.leave(); }

void ErrorDialogScript::watch(std::shared_ptr<PlaySession> session) { watch_.watch(std::move(session)); }

void ErrorDialogScript::onPlayEvent(const PlayEvent& event) {
    const std::shared_ptr<PlaySession>& session = watch_.session();
    // The text is read from the session, not from the event, so it names the allowance in force
    // when the event is handled.
    if (event.kind != PlayEvent::Kind::AllowanceChanged || !session) return;
    setFailureText(PlayerTexts::failureAllowance(session->allowance().numOfNegetivesLimited()));
}

void ErrorDialogScript::setFailureText(const std::string& text) {
    if (textOfErrorDialog != nullptr && textOfErrorDialog->label) {
        textOfErrorDialog->label->text = PersianDigits::of(text);
    }
}

bool ErrorDialogScript::isShown() const { return dialog != nullptr && dialog->activeInHierarchy(); }

void ErrorDialogScript::show(float delayShowingButtonSeconf, std::int32_t numOfFailResumeHeart) {
    // Kept because the click comes later: both the payment and its report use this price.
    price_ = numOfFailResumeHeart;
    // Drawn once for each showing, so the ways offered stay the same while the dialog is open.
    const FailureOffer offer = FailureOffer::draw(numOfFailResumeHeart, engine().random(),
                                                  ConfigData::getLastConfig().percentOfShowAddInError);
    setActive(resumeButtonpanel, offer.coins);
    setActive(videoResumeButtonpanel, offer.video);
    if (errorHeartCountText != nullptr && errorHeartCountText->label)
        errorHeartCountText->label->text = PersianDigits::of(offer.priceText);
    showVideoBusy(false);
    // Hidden before the dialog becomes active, so the buttons don't appear with it;
    // showButtonsAfter() brings them back.
    setActive(bottunPanel, false);
    setActive(dialog, true);
    layer.show();
    startSequence(showButtonsAfter(delayShowingButtonSeconf));
}

Sequence ErrorDialogScript::showButtonsAfter(double seconds) {
    co_await wait(seconds);
    setActive(bottunPanel, true);
}

void ErrorDialogScript::onResumeInErrorClick() {
    // Payment comes before any change to the play. After a refusal price_ is still set, so the
    // player can buy coins and click again.
    if (!CoinResume::pay(price_)) {
        // The dialog stays under the store; the coins are untouched.
        if (openCoinsTab) openCoinsTab();
        return;
    }
    resumeInError();
    // Reported last, so the play is already resumed whatever happens to the report.
    reportCoinResume(price_);
}

void ErrorDialogScript::reportCoinResume(std::int32_t price) {
    if (analytics == nullptr) return;
    try {
        analytics->spendCoins(price, kResumeItem);
    } catch (const std::exception& error) {
        Log::error("analytics: the coin resume was not reported: ", error.what());
    } catch (...) {
        Log::error("analytics: the coin resume was not reported");
    }
}

void ErrorDialogScript::onResumeWithVideoClicked() {
    if (videos == nullptr) {
        engine().platform().toast(PlayerTexts::kTryAgain);
        return;
    }
    // Each of the three callbacks ends the busy look. After a full watch the close runs first, so
    // the look is ended twice, which changes nothing.
    showVideoBusy(true);
    // The request's callbacks run only while this dialog lives (the offer's promise), so `this` is safe in them.
    videos->load(
        resumeAfterFailurePlacement,
        [this] {
            showVideoBusy(false);
            resumeInError();
        },
        [this] { showVideoBusy(false); },
        [this] {
            showVideoBusy(false);
            engine().platform().toast(PlayerTexts::kTryAgain);
        });
}

void ErrorDialogScript::onEndGameClick() {
    if (endOfPlay != nullptr) endOfPlay->onEndGame();
}

void ErrorDialogScript::showVideoBusy(bool busy) {
    setActive(textOfErrorDialogVideoBtn, !busy);
    setActive(loadingOfErrorDialogVideoBtn, busy);
}

void ErrorDialogScript::resumeInError() {
    // The play is cleared and the session resumed before the countdown starts, so the countdown
    // begins on a play that is ready to go on.
    if (play != nullptr) play->clearInPageCircle();
    if (watch_.session()) watch_.session()->resumeAfterFailure();
    setActive(dialog, false);
    layer.hide();
    if (play != nullptr) play->startResumeCountdown();
}

}  // namespace beatfall
