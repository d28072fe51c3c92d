/*
 * Keeps one timed toast and hands web addresses to an external opener process. An address is
 * checked first, then passed to a spawned program whose process id is stored. The regular update
 * both counts the toast down and collects the openers that have exited, so it has to keep running
 * after a launch.
 */
#include "engine/Platform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/Log.h"

namespace beatfall {

// A new toast replaces the one showing and restarts the full time; nothing is queued.
void Platform::toast(std::string_view text) {
    toastText_ = std::string(text);
    toastRemaining_ = kToastSeconds;
    Log::debug("toast: ", text);
}

// With 0.25 seconds left this gives 0.5; with half a second or more it stays at 1.
float Platform::toastAlpha() const {
    // Fades out over its last half second.
    return static_cast<float>(std::clamp(toastRemaining_ / 0.5, 0.0, 1.0));
}

void Platform::update(double realDeltaSeconds) {
    if (toastRemaining_ > 0) toastRemaining_ = std::max(0.0, toastRemaining_ - realDeltaSeconds);
    // With WNOHANG, waitpid returns 0 only while the child still runs. An exited child or an error
    // drops the entry, so finished openers do not stay behind as zombies.
    std::erase_if(openers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool Platform::isWebAddress(std::string_view url) {
    if (url.size() > kMaxUrlLength) return false;
    std::string_view rest;
    if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // Without a path, query or fragment, find_first_of gives npos and the host is the whole rest.
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty() || host.front() == '@' || host.front() == ':') return false;
    // Spaces, control characters and the characters no address holds unescaped.
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, bytes above 0x7f would be negative and fail the test for control
        // characters; as unsigned they pass.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f || std::strchr("\"<>\\^`{|}", c) != nullptr;
    });
}

bool Platform::openUrl(std::string_view url) {
    if (!isWebAddress(url)) {
        Log::warning("refused to open an address that is not a plain http or https address: ", url.substr(0, 200));
        return false;
    }
    const std::string address(url);
    std::string program = urlOpener_;
    // The argument array needs writable pointers and a closing null; both strings are local copies
    // that outlive the spawn call.
    char* const arguments[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    // The error number is returned directly, not left in errno. Success means the opener started,
    // not that it showed the page.
    const int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, arguments, environ);
    if (failed != 0) {
        Log::error("cannot start ", program, " to open ", address, ": ", std::strerror(failed));
        return false;
    }
    openers_.push_back(pid);
    Log::debug("opening ", address, " with ", program);
    return true;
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
