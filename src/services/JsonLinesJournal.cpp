/*
 * Adds records to a size-capped text file. Each append makes the folder, moves a full file aside,
 * opens the file anew and writes the record with its line break in one call, so no descriptor is
 * kept between appends. A write that falls short is cut back off before the failure is reported.
 */
#include "services/JsonLinesJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"
#include "engine/RegularFile.h"

namespace beatfall {

JsonLinesJournal::JsonLinesJournal(std::filesystem::path file, std::uint64_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

std::filesystem::path JsonLinesJournal::rotatedFile() const {
    std::filesystem::path rotated = file_;
    rotated += ".1";
    return rotated;
}

void JsonLinesJournal::rotateIfFull(std::uint64_t incoming) {
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(file_, error);
    // An empty or absent file is not moved aside, so a line longer than the cap still goes into a
    // fresh file. With a cap of 100, a file of 90 bytes takes 10 more but is rotated for 11, the
    // line break counted.
    if (error || size == 0 || size + incoming <= maxBytes_) return;
    std::filesystem::rename(file_, rotatedFile(), error);
    if (error) Log::warning("cannot rotate ", file_.string(), ": ", error.message());
}

bool JsonLinesJournal::append(std::string_view line) {
    std::string record(line);
    record += '\n';
    std::error_code folderError;
    std::filesystem::create_directories(file_.parent_path(), folderError);
    rotateIfFull(record.size());
    RegularFile journal = RegularFile::open(file_, O_WRONLY | O_CREAT | O_APPEND);
    if (!journal.isOpen()) {
        Log::error("cannot open ", file_.string(), " to add a line: ", journal.error());
        return false;
    }
    const int fd = journal.release();
    const ssize_t written = ::write(fd, record.data(), record.size());
    // Saved at once, because close may change errno before the message below reads it.
    const int writeErrno = errno;
    ::close(fd);
    if (written == static_cast<ssize_t>(record.size())) return true;
    if (written > 0) {
        // Half a line must not glue itself to the next one: cut it off again.
        std::error_code error;
        const std::uint64_t size = std::filesystem::file_size(file_, error);
        if (!error) std::filesystem::resize_file(file_, size - static_cast<std::uint64_t>(written), error);
    }
    Log::error("cannot add a line to ", file_.string(), ": ",
               written < 0 ? std::strerror(writeErrno) : "the disk took only part of it");
    return false;
}

}  // namespace beatfall
