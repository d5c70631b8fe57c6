/*
 * Writes a buffer out whole, retrying interruptions and continuing after short writes.
 */
#include "cipher/descriptor.h"

#include <cstdint>

namespace qm::cipher {

int writeAll(int fd, const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR) continue;
        // A zero-byte write makes no progress, so it returns EIO.
        if (put <= 0) return put < 0 ? errno : EIO;
        p += put;
        n -= std::size_t(put);
    }
    return 0;
}

}  // namespace qm::cipher
