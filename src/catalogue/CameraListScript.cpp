/*
 * Runs the list page that lies over the menu: start fills the totals and the score chip, showList
 * names the category and hands it to the list controller, and update turns a press of the back key
 * into one closing step. Closing the page goes through onBackClicked, which destroys the node and
 * then tells the owner. Nodes and callbacks are tested before use, so a page that is bound only in
 * part still runs.
 */
#include "catalogue/CameraListScript.h"

#include <exception>

#include "catalogue/ListController.h"
#include "economy/rules/DBUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/runtime/Engine.h"
#include "game/GameContext.h"
#include "game/PersianDigits.h"

namespace beatfall {
namespace {

struct ListPageState {
    LevelCounts allMusicLevels;
};

void show(Node* node, bool visible) {
    if (node != nullptr) node->setActive(visible);
}

// A failed read becomes 0, so the chip and the dialog still have a number to print.
std::int64_t trustedScore() {
    try {
        return DBUtils::getTrustedScore();
    } catch (const std::exception& error) {
        Log::error("the trusted score cannot be read: ", error.what());
        return 0;
    }
}

}  // namespace

LevelCounts& CameraListScript::allMusicLevels() { return GameContext::current().state<ListPageState>().allMusicLevels; }

void CameraListScript::start() {
    if (releaseLastPlay) releaseLastPlay();
    // The assignment happens only when the read returns, so after a failure the totals taken by an
    // earlier page stay in place.
    try {
        allMusicLevels() = DBUtils::getAllMusicLevelCounts();
    } catch (const std::exception& error) {
        Log::error("the player's totals cannot be read: ", error.what());
    }
    if (scoreText != nullptr && scoreText->label) scoreText->label->text = PersianDigits::of(trustedScore());
}

void CameraListScript::update() {
    if (!engine().input().backPressed()) return;
    // Each branch returns, so with a panel and the difficulty dialog both open it takes a third
    // press to close the page.
    if (isShowingAnyAddtPanel && isShowingAnyAddtPanel()) {
        if (closeAllPanels) closeAllPanels();
        onCaneleHeartClick();
        return;
    }
    if (selectLevelPanel != nullptr && selectLevelPanel->activeSelf()) {
        if (listController != nullptr) {
            listController->hideLevelDialog();
        } else {
            selectLevelPanel->setActive(false);
        }
        return;
    }
    onBackClicked();
}

void CameraListScript::showList(const CategoryItem& categoryItem) {
    node().setActive(true);
    if (title != nullptr && title->label) title->label->text = categoryItem.name;
    if (listController != nullptr) listController->loadData(categoryItem);
}

void CameraListScript::onBackClicked() {
    // Once destruction is pending a further call stops here, so onClosed runs once for a page.
    if (node().destroyPending()) return;
    node().destroy();
    if (onClosed) onClosed();
}

void CameraListScript::onCaneleHeartClick() {
    show(scrollRect, true);
    show(loadingPanel, false);
}

void CameraListScript::onScoreClicked() {
    if (!showDialog) return;
    showDialog(kScoreTitle + PersianDigits::of(trustedScore()), kScoreText, "", kScorePicture, nullptr);
}

void CameraListScript::speedupParticleForOpenScene() { startSequence(openSceneLook()); }

// Nothing here brings the list back; onCaneleHeartClick sets the reverse look.
Sequence CameraListScript::openSceneLook() {
    show(scrollRect, false);
    show(loadingPanel, true);
    co_await nextFrame();
}

}  // namespace beatfall
