#include "cipher/random_bytes.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "cipher/cipher_error.h"

namespace qm::cipher {

void fillRandom(std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t got = ::getrandom(p, n, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw CipherError(std::string("Cannot read random bytes. ") + std::strerror(errno));
        }
        p += got;
        n -= std::size_t(got);
    }
}

}  // namespace qm::cipher
