#include <gtest/gtest.h>

#include "ads/NetworkNativeAd.h"
#include "support/ScriptedNativeAdService.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// A view filled first with ad A, then reused for ad B, reports its taps to B only; the getters hand the views the
// ad's own texts and pictures.
TEST(NativeAdClickTest, AReusedViewReportsClicksToTheNewestAdOnly) {
    testing::ScreenHarness harness;
    ScriptedNativeAdService network;
    Node* banner = nullptr;
    harness.engine().screens().registerScreen("menu", ScreenDefinition{{}, [&](Scene& scene) {
                                                                           banner = &scene.canvas().addChild("banner");
                                                                           banner->sprite = Sprite{.size = {600, 300}};
                                                                       }});
    harness.loadScreen("menu");
    NetworkNativeAd first(NativeAd{.id = "A", .title = "آهنگ تازه", .imageUrl = "shape:crown"}, network);
    first.setClickListener(*banner);
    banner->button->size = {600, 300};
    {
        NetworkNativeAd second(NativeAd{.id = "B", .callToAction = "ببین"}, network);
        second.setClickListener(*banner);
    }
    harness.tap(harness.screenOfNode(*banner));
    EXPECT_EQ(network.clicks(), std::vector<std::string>{"B"}) << "and still valid after the ad object went";
    EXPECT_EQ(first.GetHeadline(), "آهنگ تازه");
    EXPECT_EQ(first.GetImageTexture2D(), "shape:crown");
}

}  // namespace
}  // namespace beatfall
