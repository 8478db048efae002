/*
 * Joins level and message into one line on standard error, in the local 8-bit encoding, and
 * flushes it at once.
 */
#include "app/log.h"

#include <cstdio>

namespace {
void logLine(const char *level, const QString &message)
{
    std::fprintf(stderr, "%s:root:%s\n", level, message.toLocal8Bit().constData());
    std::fflush(stderr);
}
} // namespace

void logInfo(const QString &message)
{
    logLine("INFO", message);
}

void logWarning(const QString &message)
{
    logLine("WARNING", message);
}
