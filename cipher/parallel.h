#pragma once
// Spreads a large run of independent blocks over the machine's cores. ECB
// blocks do not depend on each other, so the shares give the same bytes as
// one pass, in the same buffer, with no extra memory.

#include <cstddef>
#include <functional>

namespace qm::cipher {

// Runs fn(begin, end) over shares that cover [0, count) exactly once; every
// share but the last is a multiple of `granule`, and no share is smaller than
// `minShare` (so small runs stay on the calling thread). The calling thread
// takes a share itself; returns when all shares are done. fn must not throw.
void parallelFor(std::size_t count, std::size_t granule, std::size_t minShare,
                 const std::function<void(std::size_t begin, std::size_t end)>& fn);

// While alive, parallelFor on the creating thread runs every share itself:
// for threads that already work side by side with the others.
class SerialOnThisThread {
public:
    SerialOnThisThread();
    ~SerialOnThisThread();
    SerialOnThisThread(const SerialOnThisThread&) = delete;
    SerialOnThisThread& operator=(const SerialOnThisThread&) = delete;

private:
    bool before_;
};

// Threads parallelFor may use, the caller included (the number of cores,
// at most 8). Tests set 1 to compare with a single-threaded run.
unsigned parallelThreads();
void setParallelThreads(unsigned n);  // 0 restores the default

}  // namespace qm::cipher
