#include "engine/NoSpaceNotice.h"

#include <cerrno>

#include "engine/Log.h"

namespace beatfall {

bool NoSpaceNotice::meansNoSpace(int systemError) {
    // EFBIG: the file may not grow further, which to the player is the same as a full disk.
    return systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG;
}

void NoSpaceNotice::report(std::string_view what) {
    Log::error("no space left on the device: ", what);
    reported_.store(true);
}

std::optional<std::string> NoSpaceNotice::takeDue() {
    if (shown_ || !reported_.load() || text_.empty()) return std::nullopt;
    shown_ = true;
    return text_;
}

}  // namespace beatfall
