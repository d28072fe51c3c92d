#pragma once

#include <cstddef>
#include <functional>

namespace beatfall {

// Runs independent jobs on the machine's cores: decoding and encoding songs is where publishing spends its time.
class WorkerPool {
public:
    // Calls job(0) … job(count - 1), each once, on up to `threads` threads (0: one per core), and returns when all
    // are done. The first exception a job throws is rethrown here once the others have finished.
    static void forEach(std::size_t count, const std::function<void(std::size_t)>& job, unsigned threads = 0);
};

}  // namespace beatfall
