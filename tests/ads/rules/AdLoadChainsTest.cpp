// The ad loader's chains over scripted native ads and rewarded videos: what loads, in which order, and what fills
// each slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/rules/AdLoadChains.h"
#include "support/ScriptedNativeAdService.h"
#include "support/ScriptedRewardedVideoService.h"
#include "support/LogCapture.h"

namespace beatfall {
namespace {

// The tests run ad chains under short placement names and decide themselves when each load is
// answered. Because an answer waits until it is released, a test can check the state between a
// load's start and its end. An answer fills its slot and lets the chain start the next step, while
// the seven music loads start together. A placement without a stocked ad still answers, but with
// no fill. The main-page flag is the state that chains share: it stops a second chain and is
// cleared by an answer or by the time limit.
NativeAd ad(const std::string& id) { return NativeAd{.id = id, .title = id}; }

class AdChains : public ::testing::Test {
protected:
    AdChains() {
        placements.mainPageNativePlacement = "main";
        placements.categoryPageNativePlacement = "category";
        placements.afterLevelNativePlacement = "after";
        // Names count from 1 and indexes from 0, so index 6 holds "music7", the load whose end
        // lets the chain leave the music list.
        for (std::size_t i = 0; i < 7; ++i) placements.musicListNativePlacements[i] = "music" + std::to_string(i + 1);
    }
    // Releases answers one at a time, as the network sends them.
    void answerAll() { natives.completions().releaseAll(); }

    AdPlacements placements;
    ScriptedNativeAdService natives;
    ScriptedRewardedVideoService videos;
};

TEST_F(AdChains, EachChainLoadsItsStepsOneAfterAnotherAndFillsTheSlots) {
    struct Case {
        const char* name;
        std::vector<AdLoadChains::Step> chain;
        std::vector<std::string> loads;
        bool preparesVideos;
    };
    const std::vector<std::string> music{"music1", "music2", "music3", "music4", "music5", "music6", "music7"};
    auto concat = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases{
        {"app open", AdLoadChains::appOpenChain(), concat({"main", "category"}, music), true},
        {"music open", AdLoadChains::musicOpenChain(), concat({"after", "main", "category"}, music), false},
        {"change tab", AdLoadChains::changeTabChain(), {"main", "category"}, false},
    };
    for (const Case& c : cases) {
        // Fresh services for each case keep the loads and preparations of one chain out of the
        // next one's counts.
        ScriptedNativeAdService service;
        ScriptedRewardedVideoService rewarded;
        // The after-level ad is stocked in every case, so an empty after-level slot shows that the
        // chain never asked for it, not that it had no fill.
        for (const char* placement : {"main", "category", "after", "music2", "music7"}) {
            service.stock(placement, ad(std::string(placement) + "-ad"));
        }
        AdLoadChains chains(service, &rewarded, placements);
        int told = 0;
        Notification::Subscription listener = chains.mainPageNativeAd_onLoadComplete().subscribe([&] {
            ++told;
            EXPECT_TRUE(chains.isLoadingMainPageNativeAd()) << "listeners hear before the flag clears";
        });
        chains.run(c.chain);
        // One load at a time until the music list, whose loads start side by side.
        EXPECT_EQ(service.loads().size(), 1U) << c.name;
        // One call plays the whole chain: loads started by an answer are queued and released in
        // the same call.
        service.completions().releaseAll();
        EXPECT_EQ(service.loads(), c.loads) << c.name;
        EXPECT_EQ(told, 1) << c.name;
        EXPECT_EQ(chains.mainPageNativeAd()->id, "main-ad");
        EXPECT_EQ(chains.nativeInCategory()->id, "category-ad");
        EXPECT_EQ(chains.nativeAfterGame().has_value(), c.loads.front() == "after");
        // The tab change makes 2 loads, while the other chains make 9 and 10, so more than 3 means
        // that the music list was part of the chain.
        const bool hasMusic = c.loads.size() > 3;
        EXPECT_EQ(chains.musicItemNativeBannerAds().size(), hasMusic ? 2U : 0U) << "five music placements had no fill";
        EXPECT_EQ(rewarded.preparations().size(), c.preparesVideos ? 7U : 0U) << c.name;
        EXPECT_FALSE(chains.isLoadingMainPageNativeAd());
    }
}

TEST_F(AdChains, RewardedVideosArePreparedInTheirFixedOrder) {
    AdLoadChains chains(natives, &videos, placements);
    chains.run({AdLoadChains::Step::Rewarded});
    EXPECT_EQ(videos.preparations(), placements.rewardedInOrder());
    EXPECT_EQ(placements.rewardedInOrder().front(), "unlockSongPlacement");
    EXPECT_EQ(placements.rewardedInOrder().back(), "fortuneWheelPlacement");
}

TEST_F(AdChains, AMainPageLoadRunningStopsAnotherChainAtItsMainPageStep) {
    AdLoadChains chains(natives, &videos, placements);
    chains.loadAppOpenAds();
    ASSERT_TRUE(chains.isLoadingMainPageNativeAd());
    chains.loadChangeTabAds();
    EXPECT_EQ(natives.loads(), std::vector<std::string>{"main"}) << "the tab change loads nothing at all";
    answerAll();
    // Main, category and seven music loads make 9. The stopped chain is dropped, not queued, or
    // its own loads would raise the count.
    EXPECT_EQ(natives.loads().size(), 9U) << "the first chain went on by itself";
}

TEST_F(AdChains, AMainPageLoadThatNeverAnswersIsGivenUpAfterThirtySeconds) {
    // The late answer must carry an ad, otherwise the empty slot checked further down would prove
    // nothing.
    natives.stock("main", ad("late"));
    AdLoadChains chains(natives, &videos, placements);
    chains.loadChangeTabAds();
    // The network does not answer the main page for a long while.
    for (int second = 0; second < 29; ++second) chains.update(1.0);
    EXPECT_TRUE(chains.isLoadingMainPageNativeAd());
    EXPECT_EQ(natives.loads().size(), 1U);
    testing::LogCapture log;
    // This brings the wait to 29 + 1 = 30 seconds, so the load is given up on reaching the limit,
    // not only after passing it.
    chains.update(1.0);
    EXPECT_FALSE(chains.isLoadingMainPageNativeAd());
    EXPECT_EQ(natives.loads(), (std::vector<std::string>{"main", "category"})) << "the chain goes on without it";
    EXPECT_TRUE(log.contains("did not answer in 30 s"));

    // Its answer, arriving late, neither fills the slot nor runs the chain a second time.
    ASSERT_TRUE(natives.completions().releaseNext());
    EXPECT_FALSE(chains.mainPageNativeAd().has_value());
    answerAll();
    // Still main and category only. Had the late answer moved the chain on, a second category load
    // would make it 3.
    EXPECT_EQ(natives.loads().size(), 2U);
    chains.loadChangeTabAds();
    EXPECT_EQ(natives.loads().size(), 3U) << "later chains are not stopped";
}

TEST_F(AdChains, AFailedSeventhMusicLoadStillLetsTheChainGoOn) {
    natives.stock("music1", ad("m1"));
    natives.stock("music3", ad("m3"));
    AdLoadChains chains(natives, &videos, placements);
    chains.run({AdLoadChains::Step::MusicList, AdLoadChains::Step::Rewarded});
    EXPECT_EQ(natives.loads().size(), 7U) << "all seven start at once";
    // The rewarded step waits behind the music list, so nothing is prepared while the seventh load
    // is unanswered.
    EXPECT_TRUE(videos.preparations().empty());
    // The seventh has no fill: the chain goes on when it ends, with the ads that came.
    natives.completions().releaseAll();
    EXPECT_EQ(videos.preparations().size(), 7U);
    ASSERT_EQ(chains.musicItemNativeBannerAds().size(), 2U);
    EXPECT_EQ(chains.musicItemNativeBannerAds()[0].id, "m1");

    // A new music-list step empties the list while it reloads.
    chains.run({AdLoadChains::Step::MusicList});
    // No answer of the new loads has been released yet, so the list is emptied as the step starts,
    // and readers must expect it to be empty meanwhile.
    EXPECT_TRUE(chains.musicItemNativeBannerAds().empty());
}

TEST_F(AdChains, AnswersAfterTheLoaderIsGoneAreDropped) {
    natives.stock("main", ad("main-ad"));
    {
        AdLoadChains chains(natives, &videos, placements);
        chains.loadChangeTabAds();
    }
    // The service outlives the chains and still releases the one waiting answer, whose callback
    // must not touch the destroyed object.
    EXPECT_EQ(natives.completions().releaseAll(), 1U);
    // A chain that still reacted would have gone on to the category and made a second load.
    EXPECT_EQ(natives.loads().size(), 1U);
}

}  // namespace
}  // namespace beatfall
