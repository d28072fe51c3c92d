#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "level/CustomEvent.h"
#include "level/EventData.h"
#include "level/EventHandler.h"

namespace beatfall {

// The play screen's named-event bus. Exactly one active EventManager lives in the play screen; any object of
// the screen reaches it through the class-wide operations, which deliver at once, on the main thread. The buses
// alive and the one in use belong to the game context the bus was made in, so a new context finds none.
class EventManager : public Component {
public:
    EventManager();
    ~EventManager() override;

    static void StartListening(std::string_view eventName, EventHandler handler);
    static void StopListening(std::string_view eventName, const EventHandler& handler);
    static void TriggerEvent(std::string_view eventName, EventData& payload);

    template <typename Object, typename Class>
    static void StartListening(std::string_view eventName, Object* owner, void (Class::*method)(EventData&)) {
        StartListening(eventName, EventHandler::of(owner, method));
    }
    template <typename Object, typename Class>
    static void StopListening(std::string_view eventName, Object* owner, void (Class::*method)(EventData&)) {
        StopListening(eventName, EventHandler::of(owner, method));
    }

    // The bus in use: the remembered one while it lives, else the active one of the loaded screen (remembered
    // from then on). Null, with an error logged, when the loaded screen has none.
    static EventManager* instance();

    void Init();
    std::size_t listenerCount(std::string_view eventName) const;

private:
    // Every bus alive in one game context, in creation order (where the lookup searches), and the one in use,
    // cleared when it is destroyed so that a new play screen finds its own.
    struct Buses {
        std::vector<EventManager*> alive;
        EventManager* inUse = nullptr;
    };
    static Buses* installedBuses();
    static EventManager* findOnLoadedScreen(const Buses& buses);
    bool isActiveOnLoadedScreen() const;
    CustomEvent* eventNamed(std::string_view eventName) const;

    Buses& buses_;
    std::unique_ptr<std::map<std::string, CustomEvent, std::less<>>> eventDictionary;
};

}  // namespace beatfall
