// Preloaded into lok by the crash sweep: every open with O_TMPFILE fails with
// EOPNOTSUPP, as on vfat, exFAT, NFS, CIFS and most FUSE file systems, so the
// sweep also covers the named-temporary-file path. Other opens go straight
// to the kernel.

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

namespace {

int openOrRefuse(int dirfd, const char* path, int flags, mode_t mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return static_cast<int>(syscall(SYS_openat, dirfd, path, flags, mode));
}

mode_t modeArgument(int flags, va_list ap) {
    const bool hasMode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    return hasMode ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t mode = modeArgument(flags, ap);
    va_end(ap);
    return openOrRefuse(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t mode = modeArgument(flags, ap);
    va_end(ap);
    return openOrRefuse(AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t mode = modeArgument(flags, ap);
    va_end(ap);
    return openOrRefuse(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t mode = modeArgument(flags, ap);
    va_end(ap);
    return openOrRefuse(dirfd, path, flags, mode);
}

int __open_2(const char* path, int flags) { return openOrRefuse(AT_FDCWD, path, flags, 0); }
int __open64_2(const char* path, int flags) { return openOrRefuse(AT_FDCWD, path, flags, 0); }
int __openat_2(int dirfd, const char* path, int flags) { return openOrRefuse(dirfd, path, flags, 0); }
int __openat64_2(int dirfd, const char* path, int flags) {
    return openOrRefuse(dirfd, path, flags, 0);
}

}  // extern "C"
