// The road of a purchase on the real menu, headless: coins in the wallet, the menu's store opened as its store
// button opens it, a heart pack and a circle skin bought by tapping the store's items, a play whose falling circles
// wear the bought skin, and the wallet as it was after the game starts again on the same data folder.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "economy/HeartDialogScript.h"
#include "economy/rules/HeartUtils.h"
#include "economy/rules/VisualItems.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/PersianDigits.h"
#include "level/ActiveCircleSkin.h"
#include "level/CameraScript.h"
#include "level/CircleScript.h"
#include "play/WalletBarScript.h"
#include "screens/MenuScreenLayout.h"
#include "screens/PlayScreenLayout.h"
#include "screens/ScreenRoutes.h"
#include "support/ScreenHarness.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

constexpr std::int32_t kHeartPackHearts = 10;  // the first heart pack
constexpr std::int64_t kHeartPackPrice = 200;
constexpr std::int32_t kSkin = 12;  // a skin sold for coins
constexpr std::int64_t kSkinPrice = 500;

// Every node under `root` whose component T is there, breadth first.
template <class T>
std::vector<T*> componentsUnder(Node& root) {
    std::vector<T*> found;
    std::vector<Node*> open{&root};
    for (std::size_t next = 0; next < open.size(); ++next) {
        if (T* component = open[next]->getComponent<T>()) found.push_back(component);
        for (const auto& child : open[next]->children()) open.push_back(child.get());
    }
    return found;
}

class StorePurchaseFlow : public ::testing::Test {
protected:
    void openMenu() {
        MenuScreenLayout::registerWith(harness.engine());
        registerPlayScreen(harness.engine());
        FortuneWheelTimer::updateLastWheelTurn();  // as the first launch does: no free spin over the menu
        harness.loadScreen(MenuScreenLayout::kScreenName);
        harness.runFor(0.1);
    }
    // The menu's store, wherever the menu lays it out.
    HeartDialogScript& store() {
        const std::vector<HeartDialogScript*> stores = componentsUnder<HeartDialogScript>(harness.scene().canvas());
        if (stores.size() != 1) throw std::logic_error("the menu has " + std::to_string(stores.size()) + " stores");
        return *stores.front();
    }
    void tapInStore(const std::string& path) {
        Node* node = store().node().find(path);
        if (node == nullptr || !node->activeInHierarchy()) throw std::logic_error("no " + path + " shows in the store");
        harness.tap(harness.screenOfNode(*node));
        harness.runFor(0.05);
    }
    // A song of a note every quarter second from the third second on, in the two middle lanes' reach.
    static PlayRequest songRequest() {
        MusicItem level;
        level.id = 7;
        for (std::int32_t at = 3000; at <= 20000; at += 250) level.beatList.push_back(at);
        level.endTime = 22000;
        return PlayRequest{
            .level = level, .msl = 30000, .audioClip = AutoPlayer::silentClipFor(level), .difficulty = Difficulty::easy()};
    }

    testing::ScreenHarness harness;
};

TEST_F(StorePurchaseFlow, BoughtHeartsAndSkinReachThePlayAndSurviveARestart) {
    openMenu();
    const std::int32_t hearts = HeartUtils::getHeartCount();
    HeartUtils::increaseCoin(800, false);
    const std::int64_t coins = HeartUtils::getCoinCount();

    store().onHeartCountClick();
    harness.runFor(0.05);
    tapInStore("heartMainPanel/item1/btn");
    EXPECT_EQ(HeartUtils::getHeartCount(), hearts + kHeartPackHearts);
    tapInStore("tab3");
    tapInStore("itemMainPanel/item" + std::to_string(kSkin) + "/btn");
    EXPECT_EQ(VisualItems::getActiveItemId(), kSkin);
    const std::int64_t left = coins - kHeartPackPrice - kSkinPrice;
    EXPECT_EQ(HeartUtils::getCoinCount(), left);

    ScreenRoutes(harness.engine()).openPlay(songRequest());
    ASSERT_TRUE(harness.runUntil(
        [&] {
            const Scene* current = harness.engine().screens().current();
            return current != nullptr && current->name() == PlayScreenLayout::kScreenName;
        },
        10));
    // A player that presses play and meets the notes, as a person would.
    AutoPlayer::joinPlayScreen(harness.scene(), "perfect", 1);
    std::vector<CircleScript*> falling;
    ASSERT_TRUE(harness.runUntil(
        [&] {
            falling.clear();
            for (CircleScript* circle : componentsUnder<CircleScript>(harness.scene().world())) {
                if (circle->node().activeInHierarchy()) falling.push_back(circle);
            }
            return falling.size() >= 3;
        },
        30))
        << "the play's circles fall";
    for (const CircleScript* circle : falling) {
        EXPECT_TRUE(circle->hasCustomCircle);
        EXPECT_EQ(circle->spriteRenderer->sprite->image, ActiveCircleSkin::spritePathFor(kSkin));
    }

    harness.restart();
    EXPECT_EQ(HeartUtils::getHeartCount(), hearts + kHeartPackHearts);
    EXPECT_EQ(HeartUtils::getCoinCount(), left);
    EXPECT_EQ(VisualItems::getActiveItemId(), kSkin);
    openMenu();
    harness.runFor(2);
    const std::vector<WalletBarScript*> bars = componentsUnder<WalletBarScript>(harness.scene().canvas());
    ASSERT_FALSE(bars.empty());
    for (const WalletBarScript* bar : bars) {
        EXPECT_EQ(bar->heartCountText->label->text, PersianDigits::of(std::to_string(hearts + kHeartPackHearts)));
        EXPECT_EQ(bar->coinCountText->label->text, PersianDigits::of(std::to_string(left)));
    }
    store().onHeartCountClick();
    harness.runFor(0.05);
    Node* activeMark = store().node().find("itemMainPanel/item" + std::to_string(kSkin) + "/activeIcon");
    ASSERT_NE(activeMark, nullptr);
    store().openItemsTab();
    harness.runFor(0.05);
    EXPECT_TRUE(activeMark->activeInHierarchy()) << "the store still marks the bought skin chosen";
}

}  // namespace
}  // namespace beatfall
