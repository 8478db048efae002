#pragma once

// The process's peak resident memory so far, for the import benchmarks' memory figures.

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

inline double peakMegabytes() {
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
#ifdef Q_OS_MACOS
    return usage.ru_maxrss / (1024.0 * 1024.0); // bytes
#else
    return usage.ru_maxrss / 1024.0; // kilobytes
#endif
#else
    return 0;
#endif
}
