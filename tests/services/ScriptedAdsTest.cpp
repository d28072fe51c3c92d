/*
 * Drives the scripted rewarded-video and native-ad services through their public calls and checks
 * what a caller hears and when. A test scripts outcomes or stocks ads, makes requests, then
 * releases the held answers through the service's queue, so timing is under its control. The
 * rewarded tests gather callbacks as text in one recorder, which makes order, placement and result
 * a single comparison. The native tests do the same with a list of answers, or switch the queue to
 * immediate when timing doesn't matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScriptedNativeAdService.h"
#include "support/ScriptedRewardedVideoService.h"

namespace beatfall {
namespace {

const std::string kResume = "2f1c9a52-6b1e-4d8e-9a37-0c5b7e2d41aa";
const std::string kWheel = "8d3e0f71-2c4a-4b9f-8e15-6a7d9c0b3e22";

// What a caller of a rewarded video sees, in order.
struct RewardedVideoRecorder {
    std::vector<std::string> calls;

    // The callbacks hold a pointer to this recorder, so it must stay in place and alive until the
    // last close is released.
    RewardedVideoListener listener() {
        return RewardedVideoListener{[this](const std::string& placement, bool rewarded) {
                                         calls.push_back("closed " + placement + (rewarded ? " rewarded" : " early"));
                                     },
                                     [this] { calls.push_back("error"); }};
    }
};

TEST(ScriptedRewardedVideoServiceTest, EachOutcomeReachesTheCallerAsTheGameExpects) {
    struct Case {
        RewardedVideoOutcome outcome;
        std::vector<std::string> atRequest;
        std::vector<std::string> afterClose;
    };
    // Each row gives the calls seen right after the request and again after the closes are
    // released. The two lists are running totals: for NotReady both hold the one "error", which
    // shows that releasing adds no second callback.
    for (const Case& c : {Case{RewardedVideoOutcome::WatchedToEnd, {}, {"closed " + kResume + " rewarded"}},
                          Case{RewardedVideoOutcome::ClosedEarly, {}, {"closed " + kResume + " early"}},
                          Case{RewardedVideoOutcome::NotReady, {"error"}, {"error"}}}) {
        ScriptedRewardedVideoService videos;
        videos.scriptOutcome(c.outcome);
        RewardedVideoRecorder caller;
        videos.request(kResume, caller.listener());
        EXPECT_EQ(caller.calls, c.atRequest) << "a playing video closes later; no video is an error at once";
        videos.closes().releaseAll();
        EXPECT_EQ(caller.calls, c.afterClose);
        EXPECT_EQ(videos.requests(), std::vector<std::string>{kResume});
    }
}

TEST(ScriptedRewardedVideoServiceTest, UnscriptedRequestHasNoVideo) {
    ScriptedRewardedVideoService videos;
    // Preparing is recorded but supplies no video: with no outcome scripted, the request that
    // follows still ends in an error and leaves no close pending.
    videos.prepare(kWheel);
    RewardedVideoRecorder caller;
    videos.request(kWheel, caller.listener());
    EXPECT_EQ(caller.calls, std::vector<std::string>{"error"});
    EXPECT_EQ(videos.closes().pending(), 0U);
    EXPECT_EQ(videos.preparations(), std::vector<std::string>{kWheel});
}

TEST(ScriptedRewardedVideoServiceTest, OverlappingRequestsCloseInOrderWithTheirOwnPlacements) {
    ScriptedRewardedVideoService videos;
    // Outcomes are used up in request order: ClosedEarly goes to kResume and WatchedToEnd to
    // kWheel, though both requests are open at once.
    videos.scriptOutcome(RewardedVideoOutcome::ClosedEarly);
    videos.scriptOutcome(RewardedVideoOutcome::WatchedToEnd);
    RewardedVideoRecorder caller;
    videos.request(kResume, caller.listener());
    videos.request(kWheel, caller.listener());
    ASSERT_TRUE(videos.closes().releaseNext());
    EXPECT_EQ(caller.calls, std::vector<std::string>{"closed " + kResume + " early"});
    ASSERT_TRUE(videos.closes().releaseNext());
    EXPECT_EQ(caller.calls.back(), "closed " + kWheel + " rewarded");
    // Two requests give two closes, so a third release finds nothing and returns false.
    EXPECT_FALSE(videos.closes().releaseNext());
}

TEST(ScriptedNativeAdServiceTest, PlacementsServeTheirInventoryInOrderThenRunDry) {
    ScriptedNativeAdService ads;
    ads.stock(
        kWheel,
        NativeAd{
            "ad-1", {}, "بازی تازه", "همین حالا نصب کنید", "نصب", "icon.png", "banner.png", "https://example.com/1"});
    ads.stockFailure(kWheel, "timeout");
    // This ad is stocked without a placement id, yet its answer must name kResume: the service
    // fills in the placement it was loaded for.
    ads.stock(kResume, NativeAd{"ad-2"});

    std::vector<std::string> answers;
    auto load = [&](const std::string& placement) {
        ads.load(
            placement, [&](const NativeAd& ad) { answers.push_back("loaded " + ad.id + " for " + ad.placementId); },
            [&](const std::string& reason) { answers.push_back("failed: " + reason); });
    };
    // The three kWheel loads take the stocked ad, then the stocked failure, then find the stock
    // empty and get the no-fill reason. kResume has its own stock, so its ad still arrives after
    // kWheel has run dry.
    load(kWheel);
    load(kWheel);
    load(kWheel);
    load(kResume);
    EXPECT_TRUE(answers.empty()) << "a load answers later, never inside the call";
    EXPECT_EQ(ads.completions().releaseAll(), 4U);
    EXPECT_EQ(answers, (std::vector<std::string>{"loaded ad-1 for " + kWheel, "failed: timeout",
                                                 std::string("failed: ") + ScriptedNativeAdService::kNoFillReason,
                                                 "loaded ad-2 for " + kResume}));
    EXPECT_EQ(ads.loads(), (std::vector<std::string>{kWheel, kWheel, kWheel, kResume}));
}

TEST(ScriptedNativeAdServiceTest, ImpressionsAndClicksNameTheAdTheyBelongTo) {
    ScriptedNativeAdService ads;
    // With immediate answers each load fills the list before it returns, so no release is needed
    // before the ads are used.
    ads.completions().setImmediate(true);
    ads.stock(kWheel, NativeAd{"first"});
    ads.stock(kWheel, NativeAd{"second"});
    std::vector<NativeAd> loaded;
    const NativeAdService::OnLoaded keep = [&](const NativeAd& ad) { loaded.push_back(ad); };
    ads.load(kWheel, keep, nullptr);
    ads.load(kWheel, keep, nullptr);
    // Stops here unless both ads came, because the lines below index the list.
    ASSERT_EQ(loaded.size(), 2U);
    ads.recordImpression(loaded[0]);
    ads.recordImpression(loaded[1]);
    // Only the second ad is clicked, so a click credited to the first ad or to every ad shown
    // would fail the check.
    ads.recordClick(loaded[1]);
    EXPECT_EQ(ads.impressions(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ads.clicks(), std::vector<std::string>{"second"});
}

}  // namespace
}  // namespace beatfall
