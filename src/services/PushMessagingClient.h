#pragma once

#include <functional>
#include <map>
#include <string>

namespace beatfall {

struct PushMessage {
    std::string from;
    std::map<std::string, std::string> data;
};

// What the push service tells the game. Both run on the main thread.
struct PushListeners {
    std::function<void(const std::string& token)> onTokenReceived;
    std::function<void(const PushMessage& message)> onMessageReceived;
};

// The push-messaging client.
class PushMessagingClient {
public:
    virtual ~PushMessagingClient() = default;

    // Starts the client with the game's listeners; called once at start-up. May throw; the game ignores that.
    virtual void start(PushListeners listeners) = 0;
};

}  // namespace beatfall
