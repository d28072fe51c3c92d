#pragma once

#include <memory>

namespace beatfall {

class PlayEventListener;
class PlaySession;

// A view's hold on the play session it shows: it keeps the session alive and the view among its listeners, and
// leaves it when told, when it watches another, or when it goes.
class PlaySessionWatch {
public:
    explicit PlaySessionWatch(PlayEventListener& listener) : listener_(listener) {}
    ~PlaySessionWatch() { leave(); }
    PlaySessionWatch(const PlaySessionWatch&) = delete;
    PlaySessionWatch& operator=(const PlaySessionWatch&) = delete;

    void watch(std::shared_ptr<PlaySession> session);
    void leave();
    const std::shared_ptr<PlaySession>& session() const { return session_; }

private:
    PlayEventListener& listener_;
    std::shared_ptr<PlaySession> session_;
};

}  // namespace beatfall
