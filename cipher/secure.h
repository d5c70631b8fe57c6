#pragma once
// Wiping of keys, key schedules and plaintext buffers.

#include <string.h>

#include <cstddef>
#include <string>

namespace qm::cipher {

// Overwrites with zeros in a way the optimiser may not drop. explicit_bzero
// runs at memset speed, which matters for the 1 MiB buffers of every file
// operation (a volatile byte loop is slow, and crawls under coverage builds).
// Nothing to wipe (an empty buffer's null data) is fine.
inline void secureZero(void* p, std::size_t n) {
    if (n != 0) ::explicit_bzero(p, n);
}

// A string's whole room, not just its length: a shorter value or a move
// leaves the older bytes behind in it.
inline void secureZero(std::string& s) { ::explicit_bzero(s.data(), s.capacity()); }

}  // namespace qm::cipher
