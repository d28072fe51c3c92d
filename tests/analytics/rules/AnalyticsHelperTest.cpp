/*
 * Checks that game events reach two analytics clients through AnalyticsHelper, and when they must
 * not. The fixture starts the helper with both scripted clients and a posting function that stores
 * tasks instead of running them. The helper turns ready in two steps: the primary client answers
 * the availability check, which posts a task, and the test then runs that task as the main thread
 * would. After that an event goes to the primary first and the secondary next, so the tests
 * compare both logs, including what is left when one of the clients fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "analytics/rules/AnalyticsEvents.h"
#include "analytics/rules/AnalyticsHelper.h"
#include "game/GameContext.h"
#include "support/ScriptedPrimaryAnalyticsClient.h"
#include "support/ScriptedSecondaryAnalyticsClient.h"
#include "support/LogCapture.h"

namespace beatfall {
namespace {

using Primary = ScriptedPrimaryAnalyticsClient;
using Secondary = ScriptedSecondaryAnalyticsClient;
using Events = AnalyticsEvents;

class AnalyticsHelperTest : public ::testing::Test {
protected:
    // Stands in for the engine's queue: what the availability answer hands over runs when the test says.
    void startHelper(std::function<void()> onReady = {}) {
        AnalyticsHelper::getInstance().start(
            &primary, &secondary,
            [this](std::function<void()> task) {
                // This runs on whichever thread gives the availability answer. The tests read both
                // vectors after completeAvailabilityCheck has returned, so they depend on the task
                // being posted by then.
                postedFrom.push_back(std::this_thread::get_id());
                mainThreadTasks.push_back(std::move(task));
            },
            std::move(onReady));
    }
    void runMainThreadTasks() {
        // Moving the queue out first leaves the member empty, so a task that posts another one
        // does not change the vector being walked; the new task waits for the next call.
        auto tasks = std::move(mainThreadTasks);
        for (auto& task : tasks) task();
    }
    // Brings the helper to the state in which events are sent. The order matters: without a start
    // there is no check to complete, and without running the posted task the helper stays off even
    // though the client has answered.
    void makeReady() {
        startHelper();
        ASSERT_TRUE(primary.completeAvailabilityCheck());
        runMainThreadTasks();
        ASSERT_TRUE(AnalyticsHelper::getInstance().ready());
    }

    GameContext context;
    GameContext::Scope scope{context};
    Primary primary;
    Secondary secondary;
    std::vector<std::function<void()>> mainThreadTasks;
    std::vector<std::thread::id> postedFrom;
    testing::LogCapture log;
};

TEST_F(AnalyticsHelperTest, NothingIsSentOrQueuedUntilTheAvailabilityAnswerReachesTheMainThread) {
    int readyCalls = 0;
    std::thread::id readyOn;
    // The callback sends an event itself. Its arrival at the clients shows that the helper is
    // already on when onReady runs, so start-up events can be sent from there.
    startHelper([&] {
        ++readyCalls;
        readyOn = std::this_thread::get_id();
        Events::rateUs();
    });
    Events::heartChargeTimerBegin();
    ASSERT_TRUE(primary.completeAvailabilityCheck());  // answers on a worker thread, as the real client does
    ASSERT_EQ(postedFrom.size(), 1U);
    EXPECT_NE(postedFrom[0], std::this_thread::get_id());
    EXPECT_FALSE(AnalyticsHelper::getInstance().ready()) << "only the main thread turns the helper on";
    // Second early event, this time between the client's answer and the main thread's turn. It
    // must be dropped like the one sent before the answer.
    Events::heartChargeTimerBegin();
    runMainThreadTasks();

    EXPECT_EQ(readyCalls, 1);
    EXPECT_EQ(readyOn, std::this_thread::get_id());
    EXPECT_EQ(primary.events(), (std::vector<Primary::LoggedEvent>{{"rate_us", {{"type", std::string("CAFE")}}}}))
        << "the events before were dropped, not queued";
    EXPECT_EQ(secondary.events().size(), 1U);
}

TEST_F(AnalyticsHelperTest, AClientThatIsNotAvailableMeansNoEventsAtAll) {
    for (const auto availability :
         {AnalyticsAvailability::Disabled, AnalyticsAvailability::UpdateRequired, AnalyticsAvailability::Unavailable}) {
        // Each round starts the helper under a context of its own, nested in the fixture's.
        // ownScope comes after own so that it closes first.
        GameContext own;
        GameContext::Scope ownScope(own);
        Primary unavailable;
        unavailable.setAvailability(availability);
        // This posting function runs the task at once, so there is no queue left to drain: if the
        // helper were going to turn on, it would have done so by the time the check completes.
        AnalyticsHelper::getInstance().start(&unavailable, &secondary, [](std::function<void()> task) { task(); });
        ASSERT_TRUE(unavailable.completeAvailabilityCheck());
        Events::rateUs();
        EXPECT_FALSE(AnalyticsHelper::getInstance().ready());
        EXPECT_TRUE(unavailable.events().empty());
    }
    // The secondary client is shared by the three rounds, so one look after the loop covers them
    // together.
    EXPECT_TRUE(secondary.events().empty());
}

TEST_F(AnalyticsHelperTest, OneParameterFormsReachTheSecondaryClientAsAMapOrBareWhenTheNameIsEmpty) {
    makeReady();
    auto& helper = AnalyticsHelper::getInstance();
    helper.LogEvent("gamepage_end_step", "step", std::string_view("2"));
    helper.LogEvent("coins_count", "count", 39);
    // An empty parameter name splits the two clients: the primary still gets the value 7 under an
    // empty key, while the secondary gets the event with no parameters.
    helper.LogEvent("bare", "", 7);
    helper.LogEvent("no_parameters", std::span<const AnalyticsHelper::MyParameter>{});
    EXPECT_EQ(primary.events(), (std::vector<Primary::LoggedEvent>{{"gamepage_end_step", {{"step", std::string("2")}}},
                                                                   {"coins_count", {{"count", std::int64_t{39}}}},
                                                                   {"bare", {{"", std::int64_t{7}}}},
                                                                   {"no_parameters", {}}}));
    EXPECT_EQ(secondary.events(),
              (std::vector<Secondary::ReportedEvent>{{"gamepage_end_step", {{"step", std::string("2")}}},
                                                     {"coins_count", {{"count", std::int64_t{39}}}},
                                                     {"bare", {}},
                                                     {"no_parameters", {}}}));
}

TEST_F(AnalyticsHelperTest, AFailingClientNeverReachesTheGame) {
    makeReady();
    primary.setFailure("primary down");
    // Spending coins makes two events, as the catalogue below shows, and with the primary down
    // neither may reach the secondary or throw into the caller.
    EXPECT_NO_THROW(Events::spendCoins(40, Events::kResuemInError));
    EXPECT_TRUE(secondary.events().empty()) << "the primary failed first: the guard stops the whole event";
    primary.setFailure(std::nullopt);
    secondary.setFailure("secondary down");
    EXPECT_NO_THROW(Events::rateUs());
    // The count of one is the rate-us event alone, so the failed spend left nothing in the
    // primary's log either, and clearing the failure did not send it later.
    EXPECT_EQ(primary.events().size(), 1U) << "sent before the secondary failed";
    EXPECT_TRUE(log.contains("not sent"));
}

// The catalogue: each sender's events, names and parameters in order, on both clients.
TEST_F(AnalyticsHelperTest, TheCatalogueSendsEachEventWithItsParametersInOrder) {
    makeReady();
    using P = AnalyticsParameter;
    using S = std::string;
    using I = std::int64_t;
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<Primary::LoggedEvent> expected;
    };
    const std::string earn = "earn_virtual_currency";
    const std::string spend = "spend_virtual_currency";
    // Coin gains and spends make two events each: the general currency event, then currency_coin.
    // The general one carries the amount in 64 bits and the second goes through the int form, so
    // 5'000'000'000 arrives whole in the first and as 2'147'483'647, the largest 32-bit int, in
    // the second. Step numbers are sent as text, so endStep(3) gives "3".
    const std::vector<Case> cases = {
        {"hearts gained",
         [] { Events::earnCurrency(Events::kHeart, 2); },
         {{earn, {P{"virtual_currency_name", S("Heart")}, P{"value", I{2}}}}}},
        {"coins gained",
         [] { Events::earnCoins(20); },
         {{earn, {P{"virtual_currency_name", S("Coin")}, P{"value", I{20}}}}, {"currency_coin", {P{"earn", I{20}}}}}},
        {"booster gained",
         [] { Events::earnCurrency(Events::kShieldBooster, 3); },
         {{earn, {P{"virtual_currency_name", S("ShieldBooster")}, P{"value", I{3}}}}}},
        {"heart spent on a play",
         [] { Events::spendHeartOnPlay(); },
         {{spend, {P{"virtual_currency_name", S("Heart")}, P{"value", I{1}}, P{"item_name", S("playMusic")}}}}},
        {"booster used",
         [] { Events::useBooster(Events::kFastBooster); },
         {{spend, {P{"virtual_currency_name", S("FastBooster")}, P{"value", I{1}}, P{"item_name", S("UseBooster")}}}}},
        {"song unlocked",
         [] { Events::spendCoins(150, Events::unlockMusicItem(12)); },
         {{spend, {P{"virtual_currency_name", S("Coin")}, P{"value", I{150}}, P{"item_name", S("UnLockMusic12")}}},
          {"currency_coin", {P{"spend", I{150}}}}}},
        {"hearts bought",
         [] { Events::spendCoins(100, Events::heartPackItem(5)); },
         {{spend, {P{"virtual_currency_name", S("Coin")}, P{"value", I{100}}, P{"item_name", S("Heart5")}}},
          {"currency_coin", {P{"spend", I{100}}}}}},
        {"skin bought",
         [] { Events::spendCoins(300, Events::visualItem(4)); },
         {{spend, {P{"virtual_currency_name", S("Coin")}, P{"value", I{300}}, P{"item_name", S("VisualItem4")}}},
          {"currency_coin", {P{"spend", I{300}}}}}},
        {"coin amounts past 32 bits saturate in the one-parameter form",
         [] { Events::earnCoins(5'000'000'000); },
         {{earn, {P{"virtual_currency_name", S("Coin")}, P{"value", I{5'000'000'000}}}},
          {"currency_coin", {P{"earn", I{2'147'483'647}}}}}},
        {"timer", [] { Events::heartChargeTimerBegin(); }, {{"heart_charge_timer_begin", {}}}},
        {"step ended", [] { Events::endStep(3); }, {{"gamepage_end_step", {P{"step", S("3")}}}}},
        {"results", [] { Events::finalStep(7); }, {{"gamepage_final_step", {P{"step", S("7")}}}}},
        {"song started", [] { Events::startMusic("آموزش"); }, {{"list_start_music", {P{"title", S("آموزش")}}}}},
        {"start-up",
         [] {
             // One call sends eight events in a fixed order, and the song count appears twice, in
             // level_up and as the level of post_score. The seven inputs all differ, so two
             // swapped fields would show up in the comparison.
             Events::startupBatch({.songs = 14,
                                   .trustedScore = 98'765,
                                   .coins = 39,
                                   .hearts = 4,
                                   .fastBoosters = 1,
                                   .errorBoosters = 2,
                                   .shieldBoosters = 3});
         },
         {{"level_up", {P{"level", I{14}}}},
          {"post_score", {P{"score", I{98'765}}, P{"level", I{14}}}},
          {"AppStoreName", {P{"type", S("Cafe")}}},
          {"coins_count", {P{"count", I{39}}}},
          {"heart_count", {P{"count", I{4}}}},
          {"fast_booster_count", {P{"count", I{1}}}},
          {"error_booster_count", {P{"count", I{2}}}},
          {"shield_booster_count", {P{"count", I{3}}}}}},
    };
    // The clients' logs grow through the whole table, so this holds the index where the current
    // case begins. The first case sends one event, checked at index 0; the second sends two,
    // checked at 1 and 2, and leaves 3 here.
    std::size_t seen = 0;
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        item.send();
        const auto events = primary.events();
        // An assertion rather than an expectation, because the loop below indexes the primary's
        // log up to this length.
        ASSERT_EQ(events.size(), seen + item.expected.size());
        const auto secondaries = secondary.events();
        for (std::size_t i = 0; i < item.expected.size(); ++i) {
            EXPECT_EQ(events[seen + i], item.expected[i]);
            // The secondary client reports parameters as a map keyed by name, so the expected list
            // is turned into one; the order of parameters is checked on the primary alone.
            AnalyticsValueMap map;
            for (const auto& parameter : item.expected[i].parameters) map[parameter.name] = parameter.value;
            EXPECT_EQ(secondaries[seen + i], (Secondary::ReportedEvent{item.expected[i].name, map}));
        }
        seen = events.size();
    }
}

}  // namespace
}  // namespace beatfall
