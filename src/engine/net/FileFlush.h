#pragma once

#include <filesystem>
#include <future>
#include <string>

namespace beatfall {

// A downloaded file's flush to the disk on a thread of its own, started as soon as the file is closed so that it
// runs beside the file's checks instead of before them. The file is on the disk whole once the flush reports no
// error; the object waits for the flush when it goes.
class FileFlush {
public:
    explicit FileFlush(std::filesystem::path file);

    bool isDone() const;
    // Once done: empty when the file is on the disk, otherwise why not.
    std::string error();

private:
    std::future<std::string> outcome_;
    std::string error_;
    bool settled_ = false;
};

}  // namespace beatfall
