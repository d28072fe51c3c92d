#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "level/CustomEvent.h"
#include "level/EventData.h"
#include "level/EventHandler.h"

namespace beatfall {

// The play screen's named-event bus. Exactly one active EventManager lives in the play screen; any object of
// the screen reaches it through the class-wide operations, which deliver at once, on the main thread.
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
    static EventManager* findOnLoadedScreen();
    bool isActiveOnLoadedScreen() const;
    CustomEvent* eventNamed(std::string_view eventName) const;

    // The instance in use; cleared when it is destroyed, so a new play screen finds its own.
    static inline EventManager* eventManager = nullptr;
    std::unique_ptr<std::map<std::string, CustomEvent, std::less<>>> eventDictionary;
};

}  // namespace beatfall
