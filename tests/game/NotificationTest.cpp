/*
 * Exercises a list of callbacks whose membership is tied to subscription objects: destroying or
 * cancelling the object takes its callback out. The tests record calls across notify, including
 * changes made from inside a callback, a callback that throws, and a subscription that is left
 * over.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Notification.h"
#include "support/LogCapture.h"

namespace beatfall {
namespace {

TEST(Notification, CallsItsSubscribersInOrderUntilTheyLeave) {
    Notification notification;
    std::vector<std::string> calls;
    // The returned object is kept, since its end unsubscribes; the optional around the second lets
    // it end early.
    auto first = notification.subscribe([&] { calls.push_back("first"); });
    std::optional<Notification::Subscription> second = notification.subscribe([&] { calls.push_back("second"); });
    notification.notify();
    second.reset();
    notification.notify();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
    EXPECT_EQ(notification.subscriberCount(), 1U);
}

TEST(Notification, ASubscriberMayLeaveOrOthersJoinWhileItIsCalled) {
    Notification notification;
    std::vector<std::string> calls;
    Notification::Subscription second;
    Notification::Subscription joined;
    auto first = notification.subscribe([&] {
        calls.push_back("first");
        second.cancel();  // the screen behind it closed
        joined = notification.subscribe([&] { calls.push_back("joined"); });
    });
    second = notification.subscribe([&] { calls.push_back("second"); });
    // Only one call comes: second is cancelled before its turn, and joined, added during the
    // round, waits for the next notify.
    notification.notify();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(second.active());
    EXPECT_TRUE(joined.active());
}

TEST(Notification, AFailingSubscriberDoesNotStopTheOthers) {
    Notification notification;
    int told = 0;
    auto failing = notification.subscribe([] { throw std::runtime_error("label gone"); });
    auto kept = notification.subscribe([&] { ++told; });
    testing::LogCapture log;
    notification.notify();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(log.contains("label gone"));
}

TEST(Notification, ASubscriptionMayOutliveItsNotification) {
    Notification::Subscription orphan;
    {
        Notification notification;
        orphan = notification.subscribe([] {});
    }
    EXPECT_FALSE(orphan.active());
    // Cancelling with the notification already destroyed must do nothing.
    orphan.cancel();
}

}  // namespace
}  // namespace beatfall
