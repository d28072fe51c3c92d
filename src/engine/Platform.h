#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    // Lowers the toast's time and reaps openers that have finished.
    void update(double realDeltaSeconds);

    static constexpr const char* kDefaultUrlOpener = "xdg-open";
    static constexpr std::size_t kMaxUrlLength = 2048;

    // Opens an http or https address in the player's browser through the desktop's opener, started directly with
    // the address as its only argument (no shell reads it). Anything else (another scheme, no host, spaces or
    // control characters, overlong) is refused and logged, as is an opener that cannot start; false then.
    bool openUrl(std::string_view url);
    // True for an address openUrl accepts.
    static bool isWebAddress(std::string_view url);
    // The program that opens addresses, looked up on PATH; tests put a recorder in its place.
    void setUrlOpener(std::string program) { urlOpener_ = std::move(program); }
    bool isAppInstalled(std::string_view packageName) const;
    bool sendIntent(std::string_view action, std::string_view data);

    // Whether the game wants the whole display; a windowed backend follows it each frame (F11 flips it too).
    void setFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }
    bool fullscreen() const { return fullscreen_; }
    // Whether the player has a keyboard beside the screen (the desktop), so the game may show its keys.
    void setHasKeyboard(bool hasKeyboard) { hasKeyboard_ = hasKeyboard; }
    bool hasKeyboard() const { return hasKeyboard_; }

    // Files and folders the player dropped on the window, in the order dropped, until the game takes them.
    void dropFile(std::string path) { droppedFiles_.push_back(std::move(path)); }
    std::vector<std::string> takeDroppedFiles() { return std::exchange(droppedFiles_, {}); }

    // A play that must run on frames of one fixed length (a watched replay, whose judgement depends on frame time)
    // asks for it here; a windowed backend then runs as many such frames as the display's time has room for and
    // draws the last. 0 (or anything not a positive number): frames of the display's own lengths.
    void setFixedFrameStep(double seconds) { fixedFrameStep_ = seconds > 0 && seconds < 1 ? seconds : 0; }
    double fixedFrameStep() const { return fixedFrameStep_; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    std::string toastText_;
    double toastRemaining_ = 0;
    bool quitRequested_ = false;
    bool fullscreen_ = false;
    bool hasKeyboard_ = false;
    double fixedFrameStep_ = 0;
    std::string urlOpener_ = kDefaultUrlOpener;
    // Openers started and not yet reaped.
    std::vector<pid_t> openers_;
    std::vector<std::string> droppedFiles_;
};

}  // namespace beatfall
