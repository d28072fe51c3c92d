// The house ads' in-game destinations on the real menu: the after-level dialog's action button opens the store or
// plays the tutorial again, as the ad says, instead of only closing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/HeartDialogScript.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "level/CameraScript.h"
#include "screens/AdDestinations.h"
#include "screens/MenuScreenLayout.h"
#include "screens/PlayScreenLayout.h"
#include "services/HouseNativeAdService.h"
#include "shell/NativeAdDialogScript.h"
#include "shell/NetworkNativeAd.h"
#include "shell/TabbarScript.h"
#include "shell/rules/FortuneWheelTimer.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

const std::filesystem::path kInventory = std::filesystem::path(BEATFALL_ASSETS_DIR) / "ads" / "inventory.json";

class AdDestinationsTest : public ::testing::Test {
protected:
    // Both screens are registered before the menu loads, the play screen because the tutorial ad
    // leads there. The ads are bound to the engine first, so a tapped button has a destination to
    // open.
    AdDestinationsTest() : ads(kInventory, harness.engine().platform(), harness.engine().mainThread()) {
        AdDestinations::bind(ads, harness.engine());
        MenuScreenLayout::registerWith(harness.engine());
        registerPlayScreen(harness.engine());
        FortuneWheelTimer::updateLastWheelTurn();  // no free spin over the menu
        harness.loadScreen(MenuScreenLayout::kScreenName);
    }

    // Looks the dialog up afresh in the current scene, so it may be called only while the menu is
    // loaded.
    NativeAdDialogScript& dialog() {
        return *harness.scene().canvas().find("NativeAdDialog")->getComponent<NativeAdDialogScript>();
    }
    // The house ad with this landing, shown in the menu's full-screen dialog, and its action button tapped.
    void tapActionOf(const std::string& landing) {
        std::unique_ptr<NetworkNativeAd> ad;
        // One load a turn, at most one turn per ad in the inventory, stopping at the first match.
        // This finds the ad only if successive loads hand out different ads; the short run between
        // turns leaves time for a late callback.
        for (std::size_t turn = 0; turn < ads.inventorySize() && !ad; ++turn) {
            ads.load("afterLevel", [&](const NativeAd& loaded) {
                if (loaded.landingUrl == landing) ad = std::make_unique<NetworkNativeAd>(loaded, ads);
            }, {});
            harness.runFor(0.05);
        }
        // A failed ASSERT leaves only this helper, so the calling test still goes on to its own
        // checks.
        ASSERT_NE(ad, nullptr) << "no house ad leads to " << landing;
        // The dialog gets a plain pointer while `ad` keeps ownership, so the tap and the frames
        // after it have to run before this function returns.
        dialog().showAd(ad.get(), false);
        harness.tap(harness.screenOfNode(*dialog().okButton));
        harness.runFor(0.05);
    }
    bool onScreen(const char* name) { return harness.scene().name() == name; }

    // Declared before `ads`, because the service is built from this harness's engine and must be
    // destroyed before it.
    testing::ScreenHarness harness;
    HouseNativeAdService ads;
};

TEST_F(AdDestinationsTest, TheStoreAdsButtonOpensTheStoreOnItsTab) {
    tapActionOf("beatfall:store");
    EXPECT_FALSE(dialog().isShown());
    HeartDialogScript& store = *harness.scene().canvas().find("store")->getComponent<HeartDialogScript>();
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.shownTab(), HeartDialogScript::Tab::Coins);
    EXPECT_EQ(harness.scene().canvas().find("Tabbar")->getComponent<TabbarScript>()->selected(),
              TabbarScript::kStoreTab);
}

TEST_F(AdDestinationsTest, TheTutorialAdsButtonPlaysTheTutorialAgain) {
    tapActionOf("beatfall:play/tutorial");
    // The store opens within the menu scene, but this destination replaces the scene and has to be
    // waited for.
    ASSERT_TRUE(harness.runUntil([&] { return onScreen(PlayScreenLayout::kScreenName); }, 10));
    EXPECT_TRUE(CameraScript::currentPlay().isTutorial);
}

TEST_F(AdDestinationsTest, AnUnknownDestinationChangesNothing) {
    // Passes the destination directly, without the `beatfall:` the landings carry, so no ad with
    // an unknown landing is needed.
    EXPECT_FALSE(AdDestinations::open(harness.engine(), "play/nowhere"));
    // Gives a screen change started by mistake time to show before the scene is checked.
    harness.runFor(0.2);
    EXPECT_TRUE(onScreen(MenuScreenLayout::kScreenName));
    EXPECT_FALSE(harness.scene().canvas().find("store")->getComponent<HeartDialogScript>()->isOpen());
}

}  // namespace
}  // namespace beatfall
