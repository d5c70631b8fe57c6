#pragma once
// Wiping of keys, key schedules and plaintext buffers.

#include <string.h>

#include <cstddef>

namespace qm::cipher {

// Overwrites with zeros in a way the optimiser may not drop. explicit_bzero
// runs at memset speed, which matters for the 1 MiB buffers of every file
// operation (a volatile byte loop is slow, and crawls under coverage builds).
inline void secureZero(void* p, std::size_t n) { ::explicit_bzero(p, n); }

}  // namespace qm::cipher
