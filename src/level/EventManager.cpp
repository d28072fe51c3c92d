/*
 * Delivers named events from any object of the screen to its registered listeners through one bus
 * per game context. Each bus enters itself in the context's list when made and leaves it when
 * destroyed. The static calls find the bus in use: starting and triggering go through instance(),
 * which searches the list if none is remembered, while stopping uses only a remembered one. Each
 * name has its own CustomEvent in the bus's dictionary, which does the delivery.
 */
#include "level/EventManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "game/GameContext.h"

namespace beatfall {

// A bus belongs to the context it was made in: the screens close before their context ends (EngineBindings), so
// the list outlives every bus on it.
EventManager::EventManager() : buses_(GameContext::current().state<Buses>()) { buses_.alive.push_back(this); }

EventManager::~EventManager() {
    std::erase(buses_.alive, this);
    // Clearing the remembered pointer keeps later calls off a destroyed bus and makes the next
    // instance() search again.
    if (buses_.inUse == this) buses_.inUse = nullptr;
}

EventManager::Buses* EventManager::installedBuses() {
    return GameContext::installed() ? &GameContext::current().state<Buses>() : nullptr;
}

EventManager* EventManager::instance() {
    Buses* buses = installedBuses();
    // A remembered bus is returned without checking again that it is active; only its destruction
    // ends its use.
    if (buses != nullptr && buses->inUse != nullptr) return buses->inUse;
    EventManager* found = buses == nullptr ? nullptr : findOnLoadedScreen(*buses);
    if (found == nullptr) {
        Log::error("EventManager: the screen needs one active EventManager; the event call is ignored");
        return nullptr;
    }
    buses->inUse = found;
    // Callers of instance() use the dictionary without a null check, so it must exist before the
    // bus is handed out.
    found->Init();
    return found;
}

EventManager* EventManager::findOnLoadedScreen(const Buses& buses) {
    // The list is in creation order, so the oldest active bus wins if several qualify.
    for (EventManager* candidate : buses.alive) {
        if (candidate->isActiveOnLoadedScreen()) return candidate;
    }
    return nullptr;
}

bool EventManager::isActiveOnLoadedScreen() const {
    if (!enabled || node().destroyPending() || !node().activeInHierarchy()) return false;
    const Scene* scene = node().scene();
    if (scene == nullptr) return false;
    // A scene made outside a screen manager has no other screen to compete with.
    if (!scene->hasEngine()) return true;
    return scene->engine().screens().current() == scene;
}

void EventManager::Init() {
    if (!eventDictionary) eventDictionary = std::make_unique<std::map<std::string, CustomEvent, std::less<>>>();
}

CustomEvent* EventManager::eventNamed(std::string_view eventName) const {
    if (!eventDictionary) return nullptr;
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    auto found = eventDictionary->find(eventName);
    return found == eventDictionary->end() ? nullptr : &found->second;
}

std::size_t EventManager::listenerCount(std::string_view eventName) const {
    const CustomEvent* event = eventNamed(eventName);
    return event == nullptr ? 0 : event->listenerCount();
}

void EventManager::StartListening(std::string_view eventName, EventHandler handler) {
    EventManager* bus = instance();
    if (bus == nullptr) return;
    auto found = bus->eventDictionary->find(eventName);
    // The first listener of a name creates its event. Inserting into a std::map moves no other
    // entry, so a listener may register for a new name while another event is being delivered.
    if (found == bus->eventDictionary->end())
        found = bus->eventDictionary->emplace(std::string(eventName), CustomEvent{}).first;
    found->second.addListener(std::move(handler));
}

void EventManager::StopListening(std::string_view eventName, const EventHandler& handler) {
    // Objects unregister while their screen is torn down, after the bus may already be gone: no lookup then.
    const Buses* buses = installedBuses();
    if (buses == nullptr || buses->inUse == nullptr) return;
    if (CustomEvent* event = buses->inUse->eventNamed(eventName)) event->removeListener(handler);
}

void EventManager::TriggerEvent(std::string_view eventName, EventData& payload) {
    EventManager* bus = instance();
    if (bus == nullptr) return;
    // A name nobody has registered for has no event, and triggering it does nothing.
    if (CustomEvent* event = bus->eventNamed(eventName)) event->invoke(payload);
}

}  // namespace beatfall
