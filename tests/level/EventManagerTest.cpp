/*
 * Checks the event bus: who is called, in what order, how a handler is removed, and what happens
 * when no active bus exists. PulsingCircle registers itself when enabled and writes its label to a
 * shared journal when called, so the journal shows the order and number of calls. The fixture
 * builds a screen with circles before or after the bus, and pulse raises the size event. Listeners
 * run before the raise returns, so a test can compare the journal right after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "game/GameContext.h"
#include "level/ChangeColorEventData.h"
#include "level/ChangeSizeEventData.h"
#include "level/EventManager.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// A note circle as the bus sees it: listens while active, and unregisters with a freshly made handler value.
struct PulsingCircle : Component {
    std::string label;
    std::vector<std::string>* journal;
    std::vector<float> ratios;
    int colourChanges = 0;

    PulsingCircle(std::string name, std::vector<std::string>* calls) : label(std::move(name)), journal(calls) {}

    void onEnable() override { EventManager::StartListening("changeSizeEvent", this, &PulsingCircle::changeSizeEvent); }
    void onDisable() override { EventManager::StopListening("changeSizeEvent", this, &PulsingCircle::changeSizeEvent); }

    // The label is logged even for a payload of another type, while ratios grows just for a size
    // payload; a pointer cast gives null instead of throwing.
    void changeSizeEvent(EventData& payload) {
        if (auto* size = dynamic_cast<ChangeSizeEventData*>(&payload)) ratios.push_back(size->ratio);
        journal->push_back(label);
    }
    // A second method with the same signature, to show that removing one method of an object
    // leaves its other one registered.
    void changeColorEvent(EventData&) { ++colourChanges; }
};

class EventManagerTest : public ::testing::Test {
protected:
    // A play screen with circles made before the bus (so they ask for it before it has started) and after it.
    void loadPlayScreen(int circlesBefore, int circlesAfter, bool withBus = true) {
        // The two counts are captured by value because the builder runs later, inside loadScreen;
        // through this it reaches the fixture's members.
        harness.engine().screens().registerScreen(
            "main",
            ScreenDefinition{{}, [=, this](Scene& scene) {
                                 // Pointers from an earlier load belong to the screen that is
                                 // being replaced.
                                 circles.clear();
                                 for (int i = 0; i < circlesBefore + circlesAfter; ++i) {
                                     // The bus goes in just before circle number circlesBefore:
                                     // (1, 2) gives circle0, bus, circle1, circle2.
                                     if (i == circlesBefore && withBus)
                                         bus = &scene.world().addChild("bus").addComponent<EventManager>();
                                     circles.push_back(&scene.world().addChild("circle").addComponent<PulsingCircle>(
                                         "circle" + std::to_string(i), &journal));
                                 }
                                 // Without later circles the loop ends before i reaches
                                 // circlesBefore, so the bus is added here: (1, 0) runs just i = 0
                                 // and gives circle0, bus.
                                 if (circlesAfter == 0 && withBus)
                                     bus = &scene.world().addChild("bus").addComponent<EventManager>();
                             }});
        harness.loadScreen("main");
        harness.runFor(1.0 / 60);
    }

    void pulse(float ratio) {
        // A payload on the stack is enough, because the listeners have finished when TriggerEvent
        // returns.
        ChangeSizeEventData payload(ratio);
        EventManager::TriggerEvent("changeSizeEvent", payload);
    }

    testing::ScreenHarness harness;
    std::vector<std::string> journal;
    std::vector<PulsingCircle*> circles;
    EventManager* bus = nullptr;
};

TEST_F(EventManagerTest, EveryListenerRunsOnceInRegistrationOrderBeforeTheRaiseReturns) {
    // circle0 is made before the bus and must still come first in the order.
    loadPlayScreen(1, 2);
    pulse(1.15F);
    EXPECT_EQ(journal, (std::vector<std::string>{"circle0", "circle1", "circle2"}));
    EXPECT_EQ(circles[1]->ratios, std::vector<float>{1.15F});
    EXPECT_EQ(EventManager::instance(), bus);
}

TEST_F(EventManagerTest, TheSameHandlerRegisteredTwiceRunsTwice) {
    loadPlayScreen(1, 0);
    // onEnable has already registered this handler, so this is a second entry. Equal entries are
    // not merged, and one raise adds 2.1 twice.
    EventManager::StartListening("changeSizeEvent", circles[0], &PulsingCircle::changeSizeEvent);
    pulse(2.1F);
    EXPECT_EQ(circles[0]->ratios, (std::vector<float>{2.1F, 2.1F}));
}

TEST_F(EventManagerTest, AFreshHandlerValueForTheSameObjectAndMethodUnregisters) {
    loadPlayScreen(0, 3);
    // Four entries now: three circles plus this second method of circle1. Disabling circle1 takes
    // away one of them, which leaves 3.
    EventManager::StartListening("changeSizeEvent", circles[1], &PulsingCircle::changeColorEvent);

    circles[1]->node().setActive(false);  // onDisable makes a new handler value to stop with
    pulse(1.4F);

    EXPECT_EQ(journal, (std::vector<std::string>{"circle0", "circle2"}));
    EXPECT_EQ(circles[1]->colourChanges, 1) << "another method of the same object stays registered";
    EXPECT_EQ(bus->listenerCount("changeSizeEvent"), 3U);
}

TEST_F(EventManagerTest, UnknownNamesAndStrangersAreIgnoredWithoutComplaint) {
    loadPlayScreen(0, 1);
    testing::LogCapture log;
    // Not attached to a node and not registered. Its StopListening names the same method as the
    // entry of circle0, which must stay because the object differs.
    PulsingCircle stranger("stranger", &journal);

    ChangeSizeEventData payload(1.15F);
    EventManager::TriggerEvent("nobodyListens", payload);
    EventManager::StopListening("changeSizeEvent", &stranger, &PulsingCircle::changeSizeEvent);
    EventManager::StopListening("unknownName", circles[0], &PulsingCircle::changeSizeEvent);
    pulse(1.15F);

    EXPECT_EQ(journal, std::vector<std::string>{"circle0"});
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(EventManagerTest, TheColourPayloadIsThePublishersOwnObject) {
    loadPlayScreen(0, 0);
    struct LaneLines {
        EventData* received = nullptr;
        void changeColorEvent(EventData& payload) { received = &payload; }
    } lines;
    // A plain struct can listen too; it does not have to be a component.
    EventManager::StartListening("changeColorEvent", &lines, &LaneLines::changeColorEvent);

    ChangeColorEventData entry(4, Color::rgb255(157, 13, 255), 1.4F);
    EventManager::TriggerEvent("changeColorEvent", entry);
    // Equal addresses show that the payload is passed on without a copy, so what a listener
    // changes in it is visible to the publisher.
    EXPECT_EQ(lines.received, &entry);
}

TEST_F(EventManagerTest, AListenerRemovedDuringARaiseIsNotCalledAnyMore) {
    loadPlayScreen(0, 2);
    struct Remover {
        PulsingCircle* victim;
        void changeSizeEvent(EventData&) {
            EventManager::StopListening("changeSizeEvent", victim, &PulsingCircle::changeSizeEvent);
        }
    } remover{circles[1]};
    // Taking circle1 off and adding it back puts it behind the remover: circle0, remover, circle1.
    // It is thus still waiting for its call when the remover drops it; in the old order it would
    // have been called first.
    EventManager::StopListening("changeSizeEvent", circles[1], &PulsingCircle::changeSizeEvent);
    EventManager::StartListening("changeSizeEvent", &remover, &Remover::changeSizeEvent);
    EventManager::StartListening("changeSizeEvent", circles[1], &PulsingCircle::changeSizeEvent);

    pulse(1.15F);
    EXPECT_EQ(journal, std::vector<std::string>{"circle0"});
}

TEST_F(EventManagerTest, AScreenWithoutAnActiveBusLogsAndDoesNothing) {
    harness.engine().screens().registerScreen(
        "main", ScreenDefinition{{}, [](Scene& scene) {
                                     // The bus exists but its node is switched off, which counts
                                     // as having none.
                                     scene.world().addChild("bus").addComponent<EventManager>().node().setActive(false);
                                 }});
    harness.loadScreen("main");
    testing::LogCapture log;
    std::vector<std::string> calls;
    PulsingCircle circle("circle", &calls);

    EventManager::StartListening("changeSizeEvent", &circle, &PulsingCircle::changeSizeEvent);
    pulse(1.15F);

    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(EventManager::instance(), nullptr);
    EXPECT_TRUE(log.contains("needs one active EventManager"));
}

TEST_F(EventManagerTest, ANewPlayScreenFindsItsOwnBusAndLateUnregistersAreSilent) {
    loadPlayScreen(0, 2);
    {
        testing::LogCapture log;
        // The capture covers the moment when the first screen goes and the onDisable of its
        // circles asks to stop listening; nothing at warning level or above may be logged.
        loadPlayScreen(0, 1);  // the old circles unregister while their screen is torn down
        EXPECT_FALSE(log.containsAtLeast(LogLevel::Warning));
    }
    ASSERT_NE(bus, nullptr);
    // The new circle is named circle0 as well, so a single entry rules out both old ones: they
    // would add a second circle0 and a circle1.
    journal.clear();
    pulse(1.15F);
    EXPECT_EQ(journal, std::vector<std::string>{"circle0"}) << "only the new screen's circle";
    EXPECT_EQ(EventManager::instance(), bus);
}

// The buses belong to the game context: another context (another engine, another test) finds none of them, and the
// screen's own comes back with its context.
TEST_F(EventManagerTest, AnotherGameContextSeesNoneOfThisOnesBuses) {
    loadPlayScreen(1, 0);
    ASSERT_EQ(EventManager::instance(), bus);
    {
        GameContext other;
        // Makes other the current context until the closing brace. Declared after other, so it
        // ends before the context it refers to is destroyed.
        const GameContext::Scope scope(other);
        testing::LogCapture log;
        journal.clear();
        pulse(1.15F);
        EXPECT_TRUE(journal.empty());
        EXPECT_EQ(EventManager::instance(), nullptr);
        EXPECT_TRUE(log.contains("needs one active EventManager"));
    }
    // The fixture's context is current again, and the circle is still registered without having
    // asked a second time.
    pulse(1.2F);
    EXPECT_EQ(journal, std::vector<std::string>{"circle0"});
    EXPECT_EQ(EventManager::instance(), bus);
}

}  // namespace
}  // namespace beatfall
