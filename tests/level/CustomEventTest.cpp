/*
 * Pins down what CustomEvent does when a listener adds, removes or raises while a raise is still
 * running. The listeners write their names into one shared journal, whose order shows who was
 * called in which raise. Handlers are made from a listener's address, so the listeners stay in the
 * test's scope for as long as the event is raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/ChangeSizeEventData.h"
#include "level/CustomEvent.h"

namespace beatfall {
namespace {

// Listeners that change the event's registrations while it is being delivered.
struct Listener {
    std::string name;
    std::vector<std::string>* journal;
    CustomEvent* event;
    // Has to be set before addOther or removeOtherAndReaddItOnce is registered, since both build a
    // handler from it.
    Listener* other = nullptr;

    void record(EventData&) { journal->push_back(name); }
    void addOther(EventData& payload) {
        record(payload);
        event->addListener(EventHandler::of(other, &Listener::record));
    }
    void removeOtherAndReaddItOnce(EventData& payload) {
        record(payload);
        // The journal doubles as a call counter: record has just added a name, so a size of 1
        // means this is the first call.
        if (journal->size() > 1) return;
        event->removeListener(EventHandler::of(other, &Listener::record));
        event->addListener(EventHandler::of(other, &Listener::record));
    }
    void raiseAgainOnce(EventData& payload) {
        record(payload);
        // Without this stop the nested raise would call this listener again without end.
        if (journal->size() > 1) return;
        event->invoke(payload);
    }
    void removeSelf(EventData& payload) {
        record(payload);
        event->removeListener(EventHandler::of(this, &Listener::removeSelf));
    }
};

class CustomEventTest : public ::testing::Test {
protected:
    Listener listener(const char* name) { return Listener{name, &journal, &event}; }
    void raise() {
        ChangeSizeEventData payload(1.15F);
        event.invoke(payload);
    }

    std::vector<std::string> journal;
    CustomEvent event;
};

TEST_F(CustomEventTest, AListenerAddedDuringARaiseWaitsForTheNextOne) {
    Listener late = listener("late");
    Listener adder = listener("adder");
    adder.other = &late;
    event.addListener(EventHandler::of(&adder, &Listener::addOther));

    raise();
    EXPECT_EQ(journal, std::vector<std::string>{"adder"});
    // The new registration counts at once, though it was not called in this raise.
    EXPECT_EQ(event.listenerCount(), 2U);
    raise();
    // The second raise registers late once more, yet late appears once: the earlier registration
    // runs and the new one waits.
    EXPECT_EQ(journal, (std::vector<std::string>{"adder", "adder", "late"}));
}

TEST_F(CustomEventTest, AListenerRemovedAndAddedAgainDuringARaiseRunsOnlyFromTheNextOne) {
    Listener first = listener("first");
    Listener later = listener("later");
    first.other = &later;
    event.addListener(EventHandler::of(&first, &Listener::removeOtherAndReaddItOnce));
    event.addListener(EventHandler::of(&later, &Listener::record));

    raise();
    EXPECT_EQ(journal, std::vector<std::string>{"first"});
    EXPECT_EQ(event.listenerCount(), 2U) << "the count drops the removal at once";
    raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "first", "later"}));
}

TEST_F(CustomEventTest, ARaiseFromInsideAListenerReachesEveryListenerAndRemovalsLastAfterIt) {
    Listener raiser = listener("raiser");
    Listener quitter = listener("quitter");
    event.addListener(EventHandler::of(&raiser, &Listener::raiseAgainOnce));
    event.addListener(EventHandler::of(&quitter, &Listener::removeSelf));

    raise();
    // The inner raise runs both; the quitter removed itself there, so the outer raise skips it.
    EXPECT_EQ(journal, (std::vector<std::string>{"raiser", "raiser", "quitter"}));
    EXPECT_EQ(event.listenerCount(), 1U);
    // Emptying the journal also rearms raiseAgainOnce, so the next raise nests again and gives
    // raiser twice.
    journal.clear();
    raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"raiser", "raiser"}));
}

}  // namespace
}  // namespace beatfall
