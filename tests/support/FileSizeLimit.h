#pragma once

#include <sys/resource.h>

namespace beatfall::testing {

// Lets files grow only up to a size while it lives, as a full disk would: a write past it fails with EFBIG
// (SIGXFSZ is ignored meanwhile, so the test is not killed). It limits the whole test process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace beatfall::testing
