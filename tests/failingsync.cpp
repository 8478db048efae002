// Preloaded (LD_PRELOAD) into a program under test: while ORBISK_TEST_FAIL_SYNC is set, fsync and
// fdatasync fail with EIO, as they do on a disk or a network file system whose delayed write went
// wrong. Built without the sanitizers; under AddressSanitizer the program then needs
// ASAN_OPTIONS=verify_asan_link_order=0.

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>

namespace {

using SyncFunction = int (*)(int);

bool failing() {
    return std::getenv("ORBISK_TEST_FAIL_SYNC") != nullptr;
}

int callNext(const char *name, int fd) {
    const auto next = reinterpret_cast<SyncFunction>(dlsym(RTLD_NEXT, name));
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    return next(fd);
}

} // namespace

extern "C" int fsync(int fd) {
    if (failing()) {
        errno = EIO;
        return -1;
    }
    return callNext("fsync", fd);
}

extern "C" int fdatasync(int fd) {
    if (failing()) {
        errno = EIO;
        return -1;
    }
    return callNext("fdatasync", fd);
}
