#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace beatfall::testing {

// Collects every log line written while it lives, so a test can check that a fault was reported.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    bool containsAtLeast(LogLevel level) const;

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

}  // namespace beatfall::testing
