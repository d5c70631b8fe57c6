#pragma once
// The process's one set of helper threads. Large runs of independent blocks
// are spread over them (ECB blocks do not depend on each other, so the shares
// give the same bytes as one pass, in the same buffer, with no extra memory),
// and the layer chain hands them whole chunks.

#include <cstddef>
#include <functional>

namespace qm::cipher {

// Runs fn(begin, end) over shares that cover [0, count) exactly once; every
// share but the last is a multiple of `granule`, and no share is smaller than
// `minShare` (so small runs stay on the calling thread). The calling thread
// takes shares itself; returns when all shares are done. fn must not throw.
// On a helper thread everything runs on that thread: the helpers already
// work side by side.
void parallelFor(std::size_t count, std::size_t granule, std::size_t minShare,
                 const std::function<void(std::size_t begin, std::size_t end)>& fn);

// Queues `job` for the next free helper and returns at once. Helpers keep
// every signal blocked, so a signal reaches the thread that waits on a read.
// job must not throw.
void runOnHelper(std::function<void()> job);

// Threads the work may use at once (the number of cores, at most 8); the
// helpers number as many. Tests set 1 to compare with a single-threaded run.
unsigned parallelThreads();
void setParallelThreads(unsigned n);  // 0 restores the default

}  // namespace qm::cipher
