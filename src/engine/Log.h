#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace beatfall {

enum class LogLevel { Debug, Warning, Error };

// The development log. Output only: nothing parses it. The sink is swappable so that tests can read what was
// logged; by default lines go to standard error.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    template <typename... Parts>
    static void debug(const Parts&... parts) { write(LogLevel::Debug, join(parts...)); }
    template <typename... Parts>
    static void warning(const Parts&... parts) { write(LogLevel::Warning, join(parts...)); }
    template <typename... Parts>
    static void error(const Parts&... parts) { write(LogLevel::Error, join(parts...)); }

    static void write(LogLevel level, std::string_view message);
    // Installs a sink and returns the previous one; an empty sink restores standard error.
    static Sink setSink(Sink sink);
    static void setMinimumLevel(LogLevel level);

private:
    template <typename... Parts>
    static std::string join(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

}  // namespace beatfall
