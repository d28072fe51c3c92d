// The main page's rules: the leaderboard button, the announcement, the capped reward button.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ads/rules/AdFrequencyCap.h"
#include "ads/rules/StoreFreeVideo.h"
#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Random.h"
#include "game/CountdownText.h"
#include "home/rules/AnnouncementPopup.h"
#include "home/rules/MainPageLeaderboard.h"
#include "home/rules/MainPageRewardButton.h"
#include "home/rules/UnlimitedHeartConversion.h"
#include "support/ScriptedGameServicesClient.h"
#include "support/ProgressStore.h"
#include "wheel/rules/FortuneWheelTimer.h"
#include "wheel/rules/WheelButtonCountdown.h"

namespace beatfall {
namespace {

// Calls the rules behind the home page, the wheel button and the store's free video directly,
// without a scene. ProgressStore gives each test its storage and a clock moved by
// advanceSeconds(), while frame() only runs down a shown countdown, so the two can be set apart on
// purpose. Lasting state lives in the store, so a second rule object can play the next launch, and
// capped buttons share one cap through it. Leaderboard answers wait for releaseAll() before the
// callbacks run. The first table fixes the limits of a board total: it must exceed the local one,
// and 500000000 is still taken while 500000001 is not.
TEST(MainPageLeaderboard, ABoardTotalIsAdoptedOnlyAboveTheLocalOneAndWithinTheCredibleRange) {
    struct Case {
        std::int64_t local;
        std::int64_t board;
        bool adopted;
    };
    for (const Case& c : std::vector<Case>{{100, 101, true},
                                           {100, 100, false},
                                           {100, 99, false},
                                           {0, 500000000, true},
                                           {0, 500000001, false},
                                           {0, 6969000000000, false},
                                           {0, -5, false}}) {
        EXPECT_EQ(MainPageLeaderboard::adoptsBoardTotal(c.local, c.board), c.adopted) << c.local << " " << c.board;
    }
}

class LeaderboardButton : public ::testing::Test {
protected:
    // Each best is the id times 100, so the songs hold 300, 400 and 500, and the total is set by
    // hand to their sum, 1200. Song 4 has no board, which lets a test see it skipped.
    LeaderboardButton() {
        for (auto [id, board] :
             std::vector<std::pair<int, const char*>>{{3, "CgkBoardThree"}, {4, ""}, {5, "CgkBoardFive"}}) {
            MusicItemWrapper song;
            song.id = id;
            song.leaderboardId = board;
            DBUtils::insertMusicInDb(song);
            DBUtils::setMusicBest(id, id * 100, song.msl);
        }
        DBUtils::setTrustedScore(1200);
    }
    testing::ProgressStore progress;
    ScriptedGameServicesClient client;
    // Works through client, so client has to be declared above it.
    MainPageLeaderboard leaderboard{client, "CgkAllSongs"};
    int buttonBacks = 0;
    int scoreShows = 0;
};

TEST_F(LeaderboardButton, ReportsTheTotalOpensTheBoardTakesAHigherTotalBackAndReportsEachSongWithABoard) {
    client.setBoardScore("CgkAllSongs", 90000);  // from another device, before a reinstall
    // The first callback gives the button back and the second has the score shown again. Both are
    // only counted here, which catches a call made twice.
    leaderboard.onLeaderBordClick([&] { ++buttonBacks; }, [&] { ++scoreShows; });
    EXPECT_TRUE(leaderboard.isWaiting());
    client.completions().releaseAll();
    EXPECT_FALSE(leaderboard.isWaiting());
    EXPECT_EQ(buttonBacks, 1);
    EXPECT_EQ(scoreShows, 1);
    EXPECT_EQ(client.shownLeaderboards(), std::vector<std::string>{"CgkAllSongs"});
    EXPECT_EQ(DBUtils::getTrustedScore(), 90000);
    // The total goes first and carries the local 1200, since the board's 90000 is adopted only
    // afterwards. Then follow songs 3 and 5 with their bests, while the 400 of song 4 appears
    // nowhere.
    EXPECT_EQ(client.reports(), (std::vector<ScriptedGameServicesClient::ScoreReport>{
                                    {"CgkAllSongs", 1200}, {"CgkBoardThree", 300}, {"CgkBoardFive", 500}}))
        << "the song without a board is skipped";
}

TEST_F(LeaderboardButton, AnIncredibleBoardTotalNeverReplacesTheLocalOne) {
    // One above the highest total that is adopted, so the local 1200 must stay although the
    // board's is larger.
    client.setBoardScore("CgkAllSongs", 500000001);
    client.setReportsFail(true);
    leaderboard.onLeaderBordClick([&] { ++buttonBacks; }, [&] { ++scoreShows; });
    client.completions().releaseAll();
    EXPECT_EQ(DBUtils::getTrustedScore(), 1200);
    EXPECT_TRUE(client.shownLeaderboards().empty()) << "the board opens only after a report went through";
    // The score is shown again even when the report failed, so the callback must not depend on the
    // board opening.
    EXPECT_EQ(scoreShows, 1);
}

TEST_F(LeaderboardButton, ARefusedSignInBringsTheButtonBackAndReportsNothing) {
    client.setSignInAccepted(false);
    leaderboard.onLeaderBordClick([&] { ++buttonBacks; }, [&] { ++scoreShows; });
    client.completions().releaseAll();
    EXPECT_EQ(buttonBacks, 1);
    EXPECT_EQ(scoreShows, 0);
    EXPECT_TRUE(client.reports().empty());

    // Now the call itself throws instead of answering. The callback has to run within the click,
    // as no answer is released afterwards, and the waiting state must end or the button would stay
    // locked.
    client.setThrowing(ScriptedGameServicesClient::Call::Authenticate, true);
    leaderboard.onLeaderBordClick([&] { ++buttonBacks; }, [&] { ++scoreShows; });
    EXPECT_EQ(buttonBacks, 2) << "a sign-in that throws is a refusal";
    EXPECT_FALSE(leaderboard.isWaiting());
}

TEST(AnnouncementPopup, ShowsEachNewTextUntilClosedAndNeverAnEmptyOne) {
    testing::ProgressStore progress;
    AnnouncementPopup popup;
    EXPECT_EQ(popup.onAnnouncement(""), std::nullopt);
    EXPECT_EQ(popup.onAnnouncement("جشنواره آهنگ های تازه"), "جشنواره آهنگ های تازه");
    // Stores the text on show as the last closed one. Without this step the next object would show
    // it again.
    popup.onClosePopupClick();

    // A new object has only the store to go by, which makes it a fresh launch.
    AnnouncementPopup nextLaunch;
    EXPECT_EQ(nextLaunch.onAnnouncement("جشنواره آهنگ های تازه"), std::nullopt);
    EXPECT_EQ(nextLaunch.onAnnouncement("سکه دو برابر"), "سکه دو برابر");
    EXPECT_EQ(nextLaunch.onAnnouncement(""), std::nullopt);
    EXPECT_EQ(nextLaunch.showingStringInPopup(), "سکه دو برابر") << "an empty answer leaves the popup as it is";
}

TEST(CountdownText, HoursShowOnlyAboveAnHour) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Hours appear only above 3600 s: 3600.5 gives 01:00:00, while 3600 itself gives 60:00.
    // Fractions are cut, not rounded, so 3999.98 counts as 3999 s, which is 1 h, 6 min and 39 s.
    // Negative times read as zero.
    for (const Case& c : std::vector<Case>{{3999.98, "01:06:39"},
                                           {3600.5, "01:00:00"},
                                           {3600, "60:00"},
                                           {599.9, "09:59"},
                                           {0.2, "00:00"},
                                           {-1, "00:00"},
                                           {86400, "24:00:00"}}) {
        EXPECT_EQ(CountdownText::of(c.seconds), c.text) << c.seconds;
    }
}

TEST(WheelButton, ShowsItsReadyTextExactlyADayAfterTheLastSpin) {
    testing::ProgressStore progress;
    WheelButtonCountdown button;
    button.checkWheelTimer();
    EXPECT_EQ(button.text(), "چرخونه شانس") << "never spun";
    FortuneWheelTimer::updateLastWheelTurn();
    button.checkWheelTimer();
    EXPECT_FALSE(button.canUseWheel());
    EXPECT_EQ(button.text(), "24:00:00");
    button.frame(3600.5);
    // 86400 - 3600.5 = 82799.5 s, and with the fraction cut that is 22 h, 59 min and 59 s.
    EXPECT_EQ(button.text(), "22:59:59");
    // Only the clock moves here, and the shown countdown still holds almost 23 hours.
    // checkWheelTimer() has to work the time out anew from the stored spin.
    progress.advanceSeconds(86400);
    button.checkWheelTimer();  // back from the background exactly a day later: 0 left
    EXPECT_TRUE(button.canUseWheel());
    EXPECT_EQ(button.text(), "چرخونه شانس");
}

TEST(UnlimitedHeartConversion, PaysFiveThousandCoinsOnceAndOnlyForThoseWhoHeldUnlimitedHearts) {
    testing::ProgressStore progress;
    EXPECT_FALSE(UnlimitedHeartConversion::isOffered());
    // Accepting without the flag pays nothing and says so, so a caller need not ask isOffered()
    // first.
    EXPECT_FALSE(UnlimitedHeartConversion::accept());
    progress.store().setInt("PREF_IS_UNLIMIT_HEART", 1);
    // Reopens the store so that the offer has to come from what was saved.
    progress.reopen();
    EXPECT_TRUE(UnlimitedHeartConversion::isOffered()) << "offered again until accepted";
    EXPECT_TRUE(UnlimitedHeartConversion::accept());
    EXPECT_FALSE(UnlimitedHeartConversion::accept());
    // Exactly one payment, although accept() was called three times: before the flag, with it, and
    // after it was spent.
    EXPECT_EQ(HeartUtils::getCoinCount(), 5000);
    EXPECT_FALSE(UnlimitedHeartConversion::isOffered());
}

class RewardButton : public ::testing::Test {
protected:
    testing::ProgressStore progress;
    // A fixed seed makes the draws repeat on each run, so the check that both offers turn up
    // cannot fail by chance.
    Random random{4};
};

TEST_F(RewardButton, AWatchedVideoPaysItsOfferAndTheCapCountsDownToANewOffer) {
    MainPageRewardButton button(random);
    button.checkAdTimer();
    const bool coins = button.isCoinRewarded();
    EXPECT_EQ(button.text(), coins ? "۲۰ سکه رایگان" : "۱ قلب رایگان");
    // True tells the caller to request a video. The button then counts as loading until
    // onWatched() or onNoVideo() reports back.
    ASSERT_TRUE(button.onRewardVideoClick());
    EXPECT_TRUE(button.isLoading());
    EXPECT_FALSE(button.onRewardVideoClick()) << "one request at a time";
    button.onWatched();
    EXPECT_EQ(coins ? HeartUtils::getCoinCount() : HeartUtils::getHeartCount(), coins ? 20 : 1);
    EXPECT_FALSE(button.cap().canLoadAd());
    EXPECT_EQ(button.text(), "10:00");

    button.frame(1.0);
    EXPECT_EQ(button.text(), "09:59");
    EXPECT_FALSE(button.onRewardVideoClick()) << "capped";
    // Every offer is drawn afresh when the countdown ends; over a few rounds both offers come.
    std::set<bool> offers;
    // One video was already paid above, so these eight rounds make nine and stay under the day's
    // limit.
    for (int round = 0; round < 8; ++round) {  // the day allows ten
        progress.advanceSeconds(600);
        // Runs the countdown down second by second until the cap opens. The bound of 601 frames
        // ends the loop if it never does, and the assertion after it then fails instead of the
        // test hanging.
        for (int frame = 0; frame < 601 && !button.cap().canLoadAd(); ++frame) button.frame(1.0);
        ASSERT_TRUE(button.cap().canLoadAd());
        offers.insert(button.isCoinRewarded());
        ASSERT_TRUE(button.onRewardVideoClick());
        button.onWatched();
    }
    EXPECT_EQ(offers.size(), 2U);
}

TEST_F(RewardButton, EveryTapAsksTheCapAgain) {
    MainPageRewardButton button(random);
    button.checkAdTimer();
    ASSERT_TRUE(button.cap().canLoadAd());
    // Another capped button used the cap meanwhile: this one's tap finds the wait and locks.
    AdFrequencyCap::increaseAdCount();
    // The button's own countdown still says open, so only a fresh question to the shared cap can
    // refuse this tap.
    EXPECT_FALSE(button.onRewardVideoClick());
    EXPECT_FALSE(button.isLoading());
    EXPECT_EQ(button.text(), "10:00");

    // The configuration shortened the gap: the next tap goes through before the shown countdown ends.
    progress.store().setString("configDATA", "{\"adLimitTimeAfterShowInSec\": 60, \"heart60Price\": 1200}");
    // 61 s is past the new gap of 60 s, yet the shown countdown started at 600 s and has lost only
    // one frame's second.
    progress.advanceSeconds(61);
    button.frame(1.0);
    EXPECT_EQ(button.text(), "09:59");
    EXPECT_TRUE(button.onRewardVideoClick());
    // A request without a video frees the button and uses up nothing, so the next one may follow
    // at once.
    button.onNoVideo();
    EXPECT_FALSE(button.isLoading());
    EXPECT_TRUE(button.cap().canLoadAd());
}

TEST(StoreFreeVideo, PaysItsRewardAndCountsDownWithHoursShown) {
    testing::ProgressStore progress;
    StoreFreeVideo coins(StoreFreeVideo::Reward::Coins);
    coins.checkAdTimer();
    EXPECT_EQ(coins.buttonText(), "رایگان");
    ASSERT_TRUE(coins.tap());
    EXPECT_EQ(coins.onWatched(), "20 سکه اضافه شد");
    EXPECT_EQ(HeartUtils::getCoinCount(), 20);
    EXPECT_EQ(coins.buttonText(), "10:00");

    // The hearts tab shares the cap: with 4000 s left its countdown shows the hours, and a tap does nothing.
    progress.store().setString("configDATA", "{\"adLimitTimeAfterShowInSec\": 4600, \"heart60Price\": 1200}");
    // The gap is now 4600 s and 600 s have passed since the video, which leaves the 4000 s.
    progress.advanceSeconds(600);
    StoreFreeVideo heart(StoreFreeVideo::Reward::Heart);
    heart.checkAdTimer();
    // One frame takes 1/60 s off: 4000 becomes 3999.98, which is cut to 3999 s and reads 01:06:39.
    heart.frame(1.0 / 60);
    EXPECT_EQ(heart.buttonText(), "01:06:39");
    EXPECT_FALSE(heart.tap());
    // Now the full 4600 s have passed. The tap asks the cap itself, so it goes through without
    // another checkAdTimer().
    progress.advanceSeconds(4000);
    EXPECT_TRUE(heart.tap());
    EXPECT_EQ(heart.onWatched(), "1 قلب اضافه شد");
    EXPECT_EQ(HeartUtils::getHeartCount(), 1);
}

}  // namespace
}  // namespace beatfall
