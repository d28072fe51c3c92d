/*
 * Keeps the listeners of the last start that succeeded and calls them directly, on the caller's
 * thread, when the test delivers something.
 */
#include "support/ScriptedPushMessagingClient.h"

#include <stdexcept>
#include <utility>

namespace beatfall {

bool ScriptedPushMessagingClient::deliverToken(const std::string& token) {
    if (!started_) return false;
    if (listeners_.onTokenReceived) listeners_.onTokenReceived(token);
    return true;
}

bool ScriptedPushMessagingClient::deliverMessage(const PushMessage& message) {
    if (!started_) return false;
    if (listeners_.onMessageReceived) listeners_.onMessageReceived(message);
    return true;
}

void ScriptedPushMessagingClient::start(PushListeners listeners) {
    ++starts_;
    // Already counted in starts(); the listeners of an earlier start stay in place and still
    // receive.
    if (startFails_) throw std::runtime_error("push messaging: scripted start failure");
    listeners_ = std::move(listeners);
    started_ = true;
}

}  // namespace beatfall
