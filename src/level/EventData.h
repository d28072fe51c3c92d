#pragma once

namespace beatfall {

// The payload of a play-screen event. Handlers receive it as the base type and check (dynamic_cast) that it is
// the kind they expect.
class EventData {
public:
    EventData() = default;
    virtual ~EventData();

protected:
    EventData(const EventData&) = default;
    EventData& operator=(const EventData&) = default;
    EventData(EventData&&) = default;
    EventData& operator=(EventData&&) = default;
};

}  // namespace beatfall
