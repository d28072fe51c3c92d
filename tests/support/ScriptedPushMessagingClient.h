#pragma once

#include <string>

#include "services/PushMessagingClient.h"

namespace beatfall {

// Push messaging for tests: records each start and hands the test's tokens and messages to the listeners of
// the latest start.
class ScriptedPushMessagingClient : public PushMessagingClient {
public:
    // While set, start throws std::runtime_error and keeps no listeners.
    void setStartFails(bool fails) { startFails_ = fails; }
    int starts() const { return starts_; }

    // False when no start has kept listeners to receive it.
    bool deliverToken(const std::string& token);
    bool deliverMessage(const PushMessage& message);

    void start(PushListeners listeners) override;

private:
    bool startFails_ = false;
    bool started_ = false;
    int starts_ = 0;
    PushListeners listeners_;
};

}  // namespace beatfall
