/*
 * Replaces the log's sink with one that stores each line, and puts the previous sink back at the
 * end, so nested captures must end in reverse order.
 */
#include "support/LogCapture.h"

namespace beatfall::testing {

LogCapture::LogCapture() {
    // The text is copied because the view may not outlast the call.
    previous_ = Log::setSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

bool LogCapture::containsAtLeast(LogLevel level) const {
    for (const auto& line : lines_) {
        if (line.level >= level) return true;
    }
    return false;
}

}  // namespace beatfall::testing
