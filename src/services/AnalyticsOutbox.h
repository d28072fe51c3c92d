#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace beatfall {

// The events still to be sent, on disk in the order they happened: one JSON object a line. A line leaves only
// when acknowledge() is told the server kept it, so a crash or a game played offline loses nothing; a crash
// between the server's answer and acknowledge() sends that one batch again.
//
// A line cut short by a crash, or damaged on disk, is skipped (logged) and goes with the next acknowledgement.
// Past `maxBytes` (months offline) the oldest lines are dropped, logged with their count, so the queue cannot
// fill the disk.
class AnalyticsOutbox {
public:
    struct Batch {
        // The events, each a JSON object's text.
        std::vector<std::string> events;
        // For each event, how many lines of the file it and everything before it take (damaged ones included).
        std::vector<std::size_t> linesThrough;
    };

    AnalyticsOutbox(std::filesystem::path file, std::uint64_t maxBytes);

    // False (logged) when the line could not be written.
    bool append(std::string_view line);
    // Up to `maxEvents` events from the front.
    Batch peek(std::size_t maxEvents) const;
    // The server kept the first `events` events of `batch`: they leave the file. False (logged) when the file could
    // not be rewritten; the events then stay and go again.
    bool acknowledge(const Batch& batch, std::size_t events);
    bool empty() const;

    const std::filesystem::path& file() const { return file_; }

private:
    std::vector<std::string> readLines() const;
    bool rewrite(const std::vector<std::string>& lines, std::size_t from);
    void terminateTornLine();
    void dropOldestIfFull();

    std::filesystem::path file_;
    std::uint64_t maxBytes_;
};

}  // namespace beatfall
