#include "shell/std_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "shell/unique_fd.h"

namespace qm {

bool openClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one: those below are open.
        int got;
        do {
            got = ::open("/dev/null", O_RDWR);
        } while (got < 0 && errno == EINTR);
        if (got != fd) {
            UniqueFd stray(got);  // a number above 2: not one of those wanted
            return false;
        }
    }
    return true;
}

}  // namespace qm
