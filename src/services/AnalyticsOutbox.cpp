/*
 * Keeps a queue of events in a file, one a line: append() adds at the end, peek() copies from the
 * front and acknowledge() removes what was sent. No lines are held in memory between calls, so a
 * Batch is a snapshot that a later drop can outdate. Both kinds of removal, of acknowledged events
 * and of the oldest in a full queue, go through rewrite().
 */
#include "services/AnalyticsOutbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/RegularFile.h"
#include "engine/TextFile.h"

namespace beatfall {
namespace {

bool isEventLine(const std::string& line) {
    if (line.empty()) return false;
    const auto parsed = nlohmann::json::parse(line, nullptr, false);
    // Valid JSON is not enough: a fragment such as 12 parses, but only an object is an event.
    return !parsed.is_discarded() && parsed.is_object();
}

// One write, so that a killed process leaves whole lines behind; false with errno set otherwise.
bool writeAll(int fd, const std::string& bytes) {
    return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(std::filesystem::path file, std::uint64_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {
    terminateTornLine();
}

// A crash in the middle of a line must not glue that line's rest to the next event.
void AnalyticsOutbox::terminateTornLine() {
    // Opened without O_CREAT, so constructing an outbox with no queue yet leaves no file behind.
    const RegularFile in = RegularFile::open(file_, O_RDONLY);
    if (!in.isOpen()) return;
    const off_t size = ::lseek(in.descriptor(), 0, SEEK_END);
    char last = '\n';
    if (size <= 0 || ::pread(in.descriptor(), &last, 1, size - 1) != 1 || last == '\n') return;
    // Appending an empty line writes just the missing newline. The fragment becomes a line of its
    // own, which peek() skips, or still delivers if only its newline was lost.
    append("");
}

bool AnalyticsOutbox::append(std::string_view line) {
    std::error_code folderError;
    std::filesystem::create_directories(file_.parent_path(), folderError);
    const RegularFile queue = RegularFile::open(file_, O_WRONLY | O_CREAT | O_APPEND);
    if (!queue.isOpen()) {
        Log::error("cannot open the analytics queue ", file_.string(), ": ", queue.error());
        return false;
    }
    const bool written = writeAll(queue.descriptor(), std::string(line) + '\n');
    // Saved at once, since the logging calls below may change errno.
    const int writeErrno = errno;
    if (!written) {
        Log::error("cannot add an event to the analytics queue ", file_.string(), ": ", std::strerror(writeErrno));
        return false;
    }
    dropOldestIfFull();
    return true;
}

void AnalyticsOutbox::dropOldestIfFull() {
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(file_, error);
    // A file exactly at the cap is left alone.
    if (error || size <= maxBytes_) return;
    const std::vector<std::string> lines = readLines();
    // Counts down from the file's size by each dropped line and its newline. With a cap of 1000
    // bytes and 1100 in the file, lines go until at most 750 bytes remain.
    std::uint64_t kept = size;
    std::size_t from = 0;
    // Down to three quarters, so that the next events do not rewrite the file each time.
    while (from < lines.size() && kept > maxBytes_ / 4 * 3) kept -= lines[from++].size() + 1;
    Log::warning("the analytics queue ", file_.string(), " is full: the ", from, " oldest events are dropped");
    rewrite(lines, from);
}

std::vector<std::string> AnalyticsOutbox::readLines() const {
    std::vector<std::string> lines;
    std::istringstream in(TextFile::read(file_).value_or(""));
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    return lines;
}

AnalyticsOutbox::Batch AnalyticsOutbox::peek(std::size_t maxEvents) const {
    Batch batch;
    const std::vector<std::string> lines = readLines();
    for (std::size_t i = 0; i < lines.size() && batch.events.size() < maxEvents; ++i) {
        if (!isEventLine(lines[i])) {
            if (!lines[i].empty()) Log::warning("a damaged line of the analytics queue is skipped: ", lines[i]);
            continue;
        }
        batch.events.push_back(lines[i]);
        batch.linesThrough.push_back(i + 1);
    }
    return batch;
}

bool AnalyticsOutbox::acknowledge(const Batch& batch, std::size_t events) {
    if (events == 0 || batch.linesThrough.empty()) return true;
    // A server may claim more events than the batch held; the excess is ignored.
    events = std::min(events, batch.linesThrough.size());
    const std::vector<std::string> lines = readLines();
    const std::string& last = batch.events[events - 1];
    std::size_t through = batch.linesThrough[events - 1];
    // Line numbers hold only while the front is unchanged, so the text at that place is compared
    // before anything is removed.
    if (through > lines.size() || lines[through - 1] != last) {
        // The front moved since the peek (a full queue dropped its oldest): find the event where it is now.
        const auto found = std::find(lines.begin(), lines.end(), last);
        // Lines leave from the front, so if this event is gone, those before it went too and
        // nothing is left to remove.
        if (found == lines.end()) return true;
        through = static_cast<std::size_t>(found - lines.begin()) + 1;
    }
    return rewrite(lines, through);
}

// Writes lines[from..] to a temporary file and renames it over the queue: a crash leaves the old or the new one.
bool AnalyticsOutbox::rewrite(const std::vector<std::string>& lines, std::size_t from) {
    std::filesystem::path temporary = file_;
    temporary += ".tmp";
    std::string text;
    for (std::size_t i = from; i < lines.size(); ++i) text += lines[i] + '\n';
    const RegularFile out = RegularFile::open(temporary, O_WRONLY | O_CREAT | O_TRUNC);
    // The text is forced to disk before the rename, or a power cut could leave the new name on
    // incomplete contents.
    bool ok = out.isOpen() && writeAll(out.descriptor(), text) && ::fsync(out.descriptor()) == 0;
    // Taken before the rename and the logging can overwrite errno.
    const std::string writeError = out.isOpen() ? std::strerror(errno) : out.error();
    std::error_code error;
    if (ok) {
        std::filesystem::rename(temporary, file_, error);
        ok = !error;
    }
    if (!ok) {
        Log::error("cannot rewrite the analytics queue ", file_.string(), ": ",
                   error ? error.message() : writeError);
        // The queue itself is untouched on failure; only the unfinished copy is removed.
        std::filesystem::remove(temporary, error);
    }
    return ok;
}

// A file holding nothing but blank or damaged lines counts as empty.
bool AnalyticsOutbox::empty() const { return peek(1).events.empty(); }

}  // namespace beatfall
