#pragma once
// Wiping of keys, key schedules and plaintext buffers.

#include <cstddef>

namespace qm::cipher {

// Overwrites with zeros in a way the optimiser may not drop.
inline void SecureZero(void* p, std::size_t n) {
    volatile unsigned char* v = static_cast<volatile unsigned char*>(p);
    while (n--) *v++ = 0;
}

}  // namespace qm::cipher
