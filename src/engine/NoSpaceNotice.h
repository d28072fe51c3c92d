#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

namespace beatfall {

// Tells the player, once a run, that the device has no room left. Whatever writes the player's data (the
// preference store, downloads, the game's own files) reports a write that failed for want of space, from any
// thread; the engine shows the game's text as a toast at the next frame. The write itself reports its failure
// to its caller as before: this only makes sure the player learns why.
class NoSpaceNotice {
public:
    // The reason given on the command line and in the log, in plain words.
    static constexpr std::string_view kPlainReason = "no space is left on the device";

    // Whether a system error number means the disk (or the player's share of it) is full.
    static bool meansNoSpace(int systemError);

    // The text the player reads; until it is set, a shortage is only logged.
    void setText(std::string text) { text_ = std::move(text); }
    // Thread-safe. `what` names the write that failed, for the log.
    void report(std::string_view what);
    // The text to show now: once, at the first frame after the first report of the run.
    std::optional<std::string> takeDue();
    bool reported() const { return reported_.load(); }

private:
    std::string text_;
    std::atomic<bool> reported_ = false;
    bool shown_ = false;
};

}  // namespace beatfall
