#include "engine/Platform.h"

#include <algorithm>

#include "engine/Log.h"

namespace beatfall {

void Platform::toast(std::string_view text) {
    toastText_ = std::string(text);
    toastRemaining_ = kToastSeconds;
    Log::debug("toast: ", text);
}

float Platform::toastAlpha() const {
    // Fades out over its last half second.
    return static_cast<float>(std::clamp(toastRemaining_ / 0.5, 0.0, 1.0));
}

void Platform::update(double realDeltaSeconds) {
    if (toastRemaining_ > 0) toastRemaining_ = std::max(0.0, toastRemaining_ - realDeltaSeconds);
}

bool Platform::openUrl(std::string_view url) {
    Log::debug("open address (not available on this platform): ", url);
    return false;
}

bool Platform::isAppInstalled(std::string_view packageName) const {
    Log::debug("package manager not available; ", packageName, " reads as not installed");
    return false;
}

bool Platform::sendIntent(std::string_view action, std::string_view data) {
    Log::debug("intents not available: ", action, " ", data);
    return false;
}

}  // namespace beatfall
