// The full-screen native ad dialog over the house native ads, on the headless harness: what it shows of an ad,
// which backdrop, and where a tap on it goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "services/HouseNativeAdService.h"
#include "shell/NativeAdDialogScript.h"
#include "shell/NetworkNativeAd.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// BEATFALL_ASSETS_DIR must come from the build as a string literal. The tests run on the game's
// own inventory, so they compare the dialog with the loaded ad instead of with fixed texts.
const std::filesystem::path kInventory = std::filesystem::path(BEATFALL_ASSETS_DIR) / "ads" / "inventory.json";

class NativeAdDialogTest : public ::testing::Test {
protected:
    // The service is built from the harness's engine, so harness has to stay declared above
    // service: members are made in that order and destroyed in reverse.
    NativeAdDialogTest() : service(kInventory, harness.engine().platform(), harness.engine().mainThread()) {
        // Destinations are recorded instead of opened. emplace_back makes a string of its own, so
        // the view need not outlive the call.
        service.setOpenDestination([this](std::string_view destination) { opened.emplace_back(destination); });
        harness.engine().screens().registerScreen(
            "menu",
            ScreenDefinition{{}, [this](Scene& scene) { dialog = &NativeAdDialogScript::build(scene.canvas()); }});
        harness.loadScreen("menu");
    }

    // The next house ad, as the network hands it over.
    std::unique_ptr<NetworkNativeAd> nextAd() {
        std::unique_ptr<NetworkNativeAd> ad;
        // Both callbacks may answer later than this call, and the first writes to the local ad by
        // reference. The answer therefore has to arrive during the runFor below, before the
        // function returns.
        service.load(
            "afterLevel", [&](const NativeAd& loaded) { ad = std::make_unique<NetworkNativeAd>(loaded, service); },
            [](const std::string& reason) { ADD_FAILURE() << reason; });
        harness.runFor(0.05);
        return ad;
    }
    void tap(Node* view) {
        ASSERT_NE(view, nullptr);
        harness.tap(harness.screenOfNode(*view));
        harness.runFor(0.05);
    }

    testing::ScreenHarness harness;
    HouseNativeAdService service;
    NativeAdDialogScript* dialog = nullptr;
    std::vector<std::string> opened;
};

TEST_F(NativeAdDialogTest, ShowsTheAdsTextsAndPicturesOverTheBackdropAsked) {
    const auto ad = nextAd();
    ASSERT_NE(ad, nullptr);
    dialog->showAd(ad.get(), true);
    ASSERT_TRUE(dialog->isShown());
    EXPECT_EQ(dialog->title->label->text, ad->GetHeadline());
    EXPECT_EQ(dialog->des->label->text, ad->GetDescription());
    EXPECT_EQ(dialog->okButtonText->label->text, ad->GetCallToAction());
    EXPECT_EQ(dialog->banner->sprite->shape, Shape::Outline);
    // The ad names its picture with a "shape:" prefix while the sprite holds the bare outline
    // name, so the prefix is put back before comparing.
    EXPECT_EQ("shape:" + dialog->banner->sprite->outline, ad->GetImageTexture2D());
    EXPECT_EQ("shape:" + dialog->icon->sprite->outline, ad->GetIconTexture2D());
    EXPECT_TRUE(dialog->transparentBg->activeInHierarchy());
    EXPECT_FALSE(dialog->imageBg->activeInHierarchy());

    dialog->onCancelButtonTaped();
    EXPECT_FALSE(dialog->isShown());
    dialog->showAd(ad.get(), false);
    EXPECT_FALSE(dialog->transparentBg->activeInHierarchy());
    EXPECT_TRUE(dialog->imageBg->activeInHierarchy());

    // Closed first, so that the check below shows that a null ad opens nothing.
    dialog->onCancelButtonTaped();
    dialog->showAd(nullptr, true);
    EXPECT_FALSE(dialog->isShown()) << "no ad, no dialog";
}

// Every view of the ad is a click on it, reported to the newest ad the dialog showed; the action button clicks and
// closes, the close button only closes.
TEST_F(NativeAdDialogTest, ATapOnTheAdClicksTheNewestAdAndTheActionButtonAlsoCloses) {
    const auto first = nextAd();
    const auto second = nextAd();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    dialog->showAd(first.get(), true);
    // Shown over the first ad without closing in between: the same views now have to report to the
    // second ad alone.
    dialog->showAd(second.get(), true);
    tap(dialog->banner);
    tap(dialog->title);
    EXPECT_TRUE(dialog->isShown());
    // The opened destination arrives without the game prefix, so the prefix's length is cut off
    // the landing URL.
    const std::string landing =
        second->nativeAd.landingUrl.substr(std::string(HouseNativeAdService::kGamePrefix).size());
    EXPECT_EQ(opened, (std::vector<std::string>{landing, landing}));

    tap(dialog->okButton);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(opened.size(), 3U) << "the action button is a click too";

    // Shown again because the action button has just closed the dialog; the count must stay at 3
    // through this close.
    dialog->showAd(first.get(), true);
    tap(dialog->dialog->find("Close"));
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(opened.size(), 3U) << "closing is no click";
}

// Over the menu the keyboard stays on the ad: Tab goes round the dialog's buttons, never to a button it covers.
TEST_F(NativeAdDialogTest, TheKeyboardStaysOnTheAdItCovers) {
    Node& behind = harness.scene().canvas().addChild("Behind");
    behind.button = Button{.size = {300, 100}, .onClick = [] {}};
    const auto ad = nextAd();
    ASSERT_NE(ad, nullptr);
    dialog->showAd(ad.get(), false);
    for (int press = 0; press < 6; ++press) {
        harness.pressKeys({"Tab"});
        const Node* focused = harness.engine().focusedButton();
        ASSERT_NE(focused, nullptr);
        EXPECT_NE(focused, &behind) << "Tab " << press;
    }
}

}  // namespace
}  // namespace beatfall
