/*
 * Checks the two scripted analytics clients: what they record, how they fail on demand, and how
 * the primary client's availability check completes. Events go in through the same calls a game
 * would make and come back as comparable records, in order. Failure is a switch that holds until
 * it is cleared. The availability check is held back until the test completes it, and its callback
 * then runs on another thread.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "support/ScriptedPrimaryAnalyticsClient.h"
#include "support/ScriptedSecondaryAnalyticsClient.h"

namespace beatfall {
namespace {

using Primary = ScriptedPrimaryAnalyticsClient;
using Secondary = ScriptedSecondaryAnalyticsClient;

TEST(ScriptedAnalyticsTest, ClientsRecordEventsInOrderWithTheirValues) {
    Primary primary;
    Secondary secondary;
    const std::vector<AnalyticsParameter> spend = {
        {PrimaryAnalyticsClient::StandardParameter::VirtualCurrencyName, std::string("Coin")},
        {PrimaryAnalyticsClient::StandardParameter::Value, std::int64_t{40}},
        {PrimaryAnalyticsClient::StandardParameter::ItemName, std::string("ResuemInError")},
    };
    // The standard event is passed as an enum value but recorded under its text name,
    // "spend_virtual_currency", while its parameters come back equal to the list passed in. Custom
    // events keep the name they were given.
    primary.logEvent(PrimaryAnalyticsClient::StandardEvent::SpendVirtualCurrency, spend);
    primary.logEvent("rate_us", {{"type", std::string("CAFE")}});
    primary.logEvent("heart_charge_timer_begin", {});
    primary.setUserProperty("store", "Cafe");
    secondary.reportEvent("currency_coin", {{"spend", std::int64_t{40}}});
    secondary.reportEvent("heart_charge_timer_begin", {});

    EXPECT_EQ(primary.events(), (std::vector<Primary::LoggedEvent>{{"spend_virtual_currency", spend},
                                                                   {"rate_us", {{"type", std::string("CAFE")}}},
                                                                   {"heart_charge_timer_begin", {}}}));
    EXPECT_EQ(primary.userProperties().at("store"), "Cafe");
    EXPECT_EQ(secondary.events(),
              (std::vector<Secondary::ReportedEvent>{{"currency_coin", {{"spend", std::int64_t{40}}}},
                                                     {"heart_charge_timer_begin", {}}}));
}

TEST(ScriptedAnalyticsTest, FailingClientsThrowAndRecordNothingUntilTold) {
    Primary primary;
    Secondary secondary;
    primary.setFailure("primary down");
    secondary.setFailure("secondary down");
    // The throw must come before the event is stored. The counts of 1 at the end of the test rely
    // on this too: a stored failure would make them 2.
    EXPECT_THROW(primary.logEvent("list_start_music", {{"title", std::string("آهنگ اول")}}), std::runtime_error);
    EXPECT_THROW(secondary.reportEvent("list_start_music", {}), std::runtime_error);
    EXPECT_TRUE(primary.events().empty());
    EXPECT_TRUE(secondary.events().empty());

    // An empty optional clears the failure; until then every call would go on throwing.
    primary.setFailure(std::nullopt);
    secondary.setFailure(std::nullopt);
    primary.logEvent("rate_us", {});
    secondary.reportEvent("rate_us", {});
    EXPECT_EQ(primary.events().size(), 1U);
    EXPECT_EQ(secondary.events().size(), 1U);
}

TEST(ScriptedAnalyticsTest, AvailabilityCheckCompletesOnAWorkerThreadWithTheScriptedStatus) {
    for (AnalyticsAvailability status : {AnalyticsAvailability::Available, AnalyticsAvailability::UpdateRequired}) {
        Primary primary;
        primary.setAvailability(status);
        // Both variables are written on the worker thread and read here without a lock, so
        // completing the check must not return before the callback has finished. A default thread
        // id also differs from this thread's, so it is the check on the reported status that
        // proves the callback ran.
        std::thread::id completedOn;
        std::optional<AnalyticsAvailability> reported;
        primary.checkAvailability([&](AnalyticsAvailability answer) {
            completedOn = std::this_thread::get_id();
            reported = answer;
            if (answer == AnalyticsAvailability::Available) primary.logEvent("AppStoreName", {});
        });
        EXPECT_FALSE(reported) << "the check completes when the test says so";
        ASSERT_TRUE(primary.completeAvailabilityCheck());
        EXPECT_EQ(reported, status);
        EXPECT_NE(completedOn, std::this_thread::get_id());
        // The callback logs only when the status is Available, so the count is 1 for that round
        // and 0 for UpdateRequired.
        EXPECT_EQ(primary.events().size(), status == AnalyticsAvailability::Available ? 1U : 0U);
        EXPECT_FALSE(primary.completeAvailabilityCheck()) << "the check completes once";
        EXPECT_EQ(primary.availabilityChecks(), 1);
    }
}

TEST(ScriptedAnalyticsTest, FaultInTheAvailabilityCompletionSurfacesInTheTest) {
    Primary primary;
    // An exception that leaves a std::thread's function ends the process, so the client has to
    // catch it on the worker and throw it again in the thread that completes the check.
    primary.checkAvailability([](AnalyticsAvailability) { throw std::runtime_error("start-up batch failed"); });
    EXPECT_THROW(primary.completeAvailabilityCheck(), std::runtime_error);
}

}  // namespace
}  // namespace beatfall
