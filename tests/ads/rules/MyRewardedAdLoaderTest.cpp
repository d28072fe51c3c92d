/*
 * Checks how MyRewardedAdLoader turns an ad network's close reports into closed, reward and error
 * callbacks, and ends with a small table of Persian digit conversions. The fixture opens a
 * GameContext scope and installs a video service and a toast sink; a test then loads a zone
 * through Calls, makes the service report a close, and compares the recorded strings and toasts in
 * order. The scripted service has its outcome set before the load, while the replaying one lets a
 * test close a request by its index, more than once if it likes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/rules/MyRewardedAdLoader.h"
#include "game/GameContext.h"
#include "game/PersianDigits.h"
#include "support/ScriptedRewardedVideoService.h"

namespace beatfall {
namespace {

// Keeps every listener it was given, so that a test can deliver closes the way a faulty network might: twice,
// late, or for a request long replaced.
class ReplayingVideoService : public RewardedVideoService {
public:
    void prepare(const std::string&) override {}
    void request(const std::string& placementId, RewardedVideoListener listener) override {
        placements.push_back(placementId);
        listeners.push_back(std::move(listener));
    }
    // The index counts requests from zero in the order they arrived. The listener stays in its
    // vector after the call, so a second close of the same request reaches the loader again.
    void close(std::size_t request, bool rewarded) { listeners.at(request).onClosed(placements.at(request), rewarded); }

    std::vector<std::string> placements;
    std::vector<RewardedVideoListener> listeners;
};

// What the callbacks of one request did, in order.
struct Calls {
    std::vector<std::string> seen;
    void load(const std::string& zone, const AdRequestOwner* owner = nullptr) {
        MyRewardedAdLoader::load(
            zone, [this, zone] { seen.push_back(zone + ":reward"); },
            [this, zone] { seen.push_back(zone + ":closed"); }, [this, zone] { seen.push_back(zone + ":error"); },
            owner);
    }
};

class MyRewardedAdLoaderTest : public ::testing::Test {
protected:
    void install(RewardedVideoService* service) {
        MyRewardedAdLoader::install(service, [this](std::string_view text) { toasts.emplace_back(text); });
    }

    GameContext context;
    // Declared after context: members are destroyed in reverse order, so the scope ends before the
    // context it refers to.
    GameContext::Scope scope{context};
    std::vector<std::string> toasts;
    Calls calls;
};

TEST_F(MyRewardedAdLoaderTest, EachOutcomeRunsItsCallbacksInOrder) {
    struct Case {
        RewardedVideoOutcome outcome;
        std::vector<std::string> seen;
        std::size_t toasts;
    };
    const Case cases[] = {
        {RewardedVideoOutcome::WatchedToEnd, {"zone:closed", "zone:reward"}, 0},
        {RewardedVideoOutcome::ClosedEarly, {"zone:closed"}, 1},
        {RewardedVideoOutcome::NotReady, {"zone:error"}, 0},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(static_cast<int>(item.outcome));
        ScriptedRewardedVideoService service;
        install(&service);
        service.scriptOutcome(item.outcome);
        calls.seen.clear();
        toasts.clear();
        calls.load("zone");
        // A missing ad has to be reported inside load itself, before a close is released. The same
        // comparison after releaseAll would also catch an error sent twice.
        if (item.outcome == RewardedVideoOutcome::NotReady) {
            EXPECT_EQ(calls.seen, item.seen) << "before load returns";
        }
        service.closes().releaseAll();
        EXPECT_EQ(calls.seen, item.seen);
        EXPECT_EQ(toasts.size(), item.toasts);
        if (item.toasts > 0) {
            EXPECT_EQ(toasts[0], MyRewardedAdLoader::kWatchToTheEndToast);
        }
        EXPECT_EQ(service.preparations(), std::vector<std::string>{"zone"}) << "prepared on every load";
        EXPECT_FALSE(MyRewardedAdLoader::waiting());
    }
}

TEST_F(MyRewardedAdLoaderTest, ARequestAnswersOnceAndOnlyTheLatestOneAnswers) {
    ReplayingVideoService service;
    install(&service);
    calls.load("resume");
    EXPECT_TRUE(MyRewardedAdLoader::waiting());
    service.close(0, true);
    service.close(0, true);  // the same placement closes again: nothing more is paid
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"resume:closed", "resume:reward"}));

    calls.seen.clear();
    // Request numbers carry on from the first load: resume was 0, so wheel is 1, the first coins
    // request 2 and the second 3.
    calls.load("wheel");
    calls.load("coins");
    service.close(1, true);  // the wheel's request was replaced before its close
    EXPECT_TRUE(calls.seen.empty());
    calls.load("coins");
    service.close(2, true);  // an older request of the same placement
    EXPECT_TRUE(calls.seen.empty());
    service.close(3, false);
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"coins:closed"}));
    EXPECT_EQ(toasts.size(), 1U);
}

TEST_F(MyRewardedAdLoaderTest, ARequestWhoseOwnerIsGoneGrantsNothing) {
    ReplayingVideoService service;
    install(&service);
    auto row = std::make_unique<AdRequestOwner>();
    calls.load("unlock", row.get());
    row.reset();
    service.close(0, true);
    EXPECT_TRUE(calls.seen.empty());
    EXPECT_TRUE(toasts.empty());

    // The same zone with a living owner is paid, so the silence above comes from the destroyed
    // owner and not from the zone.
    AdRequestOwner screen;
    calls.load("unlock", &screen);
    service.close(1, true);
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"unlock:closed", "unlock:reward"}));
}

TEST_F(MyRewardedAdLoaderTest, WithoutAnAdNetworkEveryLoadFailsAtOnce) {
    install(nullptr);
    calls.load("heart");
    EXPECT_EQ(calls.seen, std::vector<std::string>{"heart:error"});
}

// The minus sign and the letters pass through unchanged. signedOf puts a plus before a positive
// number, and zero gets no sign.
TEST(PersianDigitsTest, DigitsBecomePersianAndTheRestStays) {
    EXPECT_EQ(PersianDigits::of(std::int64_t{1234567890}), "۱۲۳۴۵۶۷۸۹۰");
    EXPECT_EQ(PersianDigits::of(std::int64_t{-40}), "-۴۰");
    EXPECT_EQ(PersianDigits::of("امتیاز 12"), "امتیاز ۱۲");
    EXPECT_EQ(PersianDigits::signedOf(40), "+۴۰");
    EXPECT_EQ(PersianDigits::signedOf(-25), "-۲۵");
    EXPECT_EQ(PersianDigits::signedOf(0), "۰");
}

}  // namespace
}  // namespace beatfall
