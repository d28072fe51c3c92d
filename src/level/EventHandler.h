#pragma once

#include <array>
#include <cstring>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "level/EventData.h"

namespace beatfall {

// A listener of a play-screen event: a method of an object. Two handlers made separately for the same object and
// method are the same handler, so an object can unregister without keeping the value it registered with.
// A plain value (no heap): registering, copying and calling one allocates nothing.
class EventHandler {
public:
    template <typename Object, typename Class>
    requires std::is_base_of_v<Class, Object>
    static EventHandler of(Object* owner, void (Class::*method)(EventData&)) {
        Class* target = owner;
        EventHandler handler(target, typeid(method), &callMethod<Class>);
        static_assert(sizeof(method) <= kMethodBytes);
        std::memcpy(handler.methodBytes_.data(), &method, sizeof(method));
        return handler;
    }

    bool sameAs(const EventHandler& other) const;
    void operator()(EventData& payload) const { call_(*this, payload); }

private:
    // A pointer to a member function is two words with the GNU and Clang ABIs; its bytes name the method.
    static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);
    using Call = void (*)(const EventHandler&, EventData&);

    EventHandler(const void* owner, const std::type_info& methodType, Call call);

    template <typename Class>
    static void callMethod(const EventHandler& handler, EventData& payload) {
        void (Class::*method)(EventData&) = nullptr;
        std::memcpy(&method, handler.methodBytes_.data(), sizeof(method));
        (static_cast<Class*>(const_cast<void*>(handler.owner_))->*method)(payload);
    }

    const void* owner_;
    std::type_index methodType_;
    std::array<unsigned char, kMethodBytes> methodBytes_{};
    Call call_;
};

}  // namespace beatfall
