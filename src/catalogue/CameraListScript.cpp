#include "catalogue/CameraListScript.h"

#include <exception>

#include "catalogue/ListController.h"
#include "economy/rules/DBUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/runtime/Engine.h"
#include "game/GameContext.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {
namespace {

struct ListPageState {
    LevelCounts allMusicLevels;
};

void show(Node* node, bool visible) {
    if (node != nullptr) node->setActive(visible);
}

}  // namespace

LevelCounts& CameraListScript::allMusicLevels() { return GameContext::current().state<ListPageState>().allMusicLevels; }

void CameraListScript::start() {
    if (releaseLastPlay) releaseLastPlay();
    try {
        allMusicLevels() = DBUtils::getAllMusicLevelCounts();
    } catch (const std::exception& error) {
        Log::error("the player's totals cannot be read: ", error.what());
    }
}

void CameraListScript::update() {
    if (!engine().input().backPressed()) return;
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
    std::int64_t score = 0;
    try {
        score = DBUtils::getTrustedScore();
    } catch (const std::exception& error) {
        Log::error("the trusted score cannot be read: ", error.what());
    }
    showDialog(kScoreTitle + PersianDigits::of(std::to_string(score)), kScoreText, "", kScorePicture, nullptr);
}

void CameraListScript::speedupParticleForOpenScene() { startSequence(openSceneLook()); }

Sequence CameraListScript::openSceneLook() {
    show(scrollRect, false);
    show(loadingPanel, true);
    co_await nextFrame();
}

}  // namespace beatfall
