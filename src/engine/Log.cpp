/*
 * Sends each message, under one lock, to the installed sink or else, from the minimum level up, to
 * standard error.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace beatfall {
namespace {

struct LogState {
    std::mutex mutex;  // background loaders log too
    Log::Sink sink;
    LogLevel minimum = LogLevel::Debug;
};

LogState& state() {
    // Built on first use, so logging works even from another file's static initialisers.
    static LogState instance;
    return instance;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // A sink gets every level, whatever the minimum. It runs with the mutex held, so it must not
    // call Log itself.
    if (s.sink) {
        s.sink(level, message);
        return;
    }
    if (level < s.minimum) return;
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

Log::Sink Log::setSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::swap(s.sink, sink);
    return sink;
}

void Log::setMinimumLevel(LogLevel level) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.minimum = level;
}

}  // namespace beatfall
