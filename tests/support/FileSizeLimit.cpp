/*
 * Lowers the process's file size limit and later restores it together with the old signal handler.
 */
#include "support/FileSizeLimit.h"

#include <csignal>

namespace beatfall::testing {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit stays as it was, since an unprivileged process could not raise it again.
    const rlimit limit{bytes, previous_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace beatfall::testing
