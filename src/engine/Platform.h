#pragma once

#include <string>
#include <string_view>

namespace beatfall {

// What the operating system offers the game beyond the engine: toasts, opening an address, other apps, quit.
// Off Android the app-related calls answer "not available".
class Platform {
public:
    static constexpr double kToastSeconds = 2.5;

    // Shows a short message over everything.
    void toast(std::string_view text);
    const std::string& toastText() const { return toastText_; }
    bool toastVisible() const { return toastRemaining_ > 0; }
    float toastAlpha() const;
    void update(double realDeltaSeconds);

    // Returns false where the platform cannot open addresses; desktop builds log the address instead of
    // starting a program with text that came from outside.
    bool openUrl(std::string_view url);
    bool isAppInstalled(std::string_view packageName) const;
    bool sendIntent(std::string_view action, std::string_view data);

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    std::string toastText_;
    double toastRemaining_ = 0;
    bool quitRequested_ = false;
};

}  // namespace beatfall
