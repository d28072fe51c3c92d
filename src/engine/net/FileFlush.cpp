/*
 * Runs one fsync of a file on its own thread and hands back an empty string or the reason it
 * failed. error() blocks until the flush has ended, then keeps the result for later calls.
 */
#include "engine/net/FileFlush.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/RegularFile.h"

namespace beatfall {
namespace {

std::string flush(const std::filesystem::path& file) {
    const RegularFile opened = RegularFile::open(file, O_RDONLY);
    if (!opened.isOpen()) return "cannot flush " + file.string() + ": " + opened.error();
    if (::fsync(opened.descriptor()) != 0) return "cannot flush " + file.string() + ": " + std::strerror(errno);
    return {};
}

}  // namespace

FileFlush::FileFlush(std::filesystem::path file)
    : outcome_(std::async(std::launch::async, [file = std::move(file)] { return flush(file); })) {}

bool FileFlush::isDone() const {
    // settled_ is tested first because get() leaves the future without a state, and wait_for must
    // not be called on it then.
    return settled_ || outcome_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::string FileFlush::error() {
    if (!settled_) {
        error_ = outcome_.get();
        settled_ = true;
    }
    return error_;
}

}  // namespace beatfall
