/*
 * Builds the whole line first, then hands it to a replaceable sink that starts out as standard
 * error.
 */
#include "base/log.h"

#include <cstdio>

namespace {
void toStandardError(const QString &line) {
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

LogSink &sink() {
    // Built on first use, so a log call during static initialisation still finds a sink.
    static LogSink current = toStandardError;
    return current;
}

void logLine(const char *level, const QString &message) {
    sink()(QLatin1String(level) + QStringLiteral(":root:") + message);
}
} // namespace

void logInfo(const QString &message) {
    logLine("INFO", message);
}

void logWarning(const QString &message) {
    logLine("WARNING", message);
}

LogSink setLogSink(LogSink next) {
    LogSink previous = sink();
    // An empty function brings standard error back; calling an empty std::function would throw.
    sink() = next ? std::move(next) : LogSink(toStandardError);
    return previous;
}
