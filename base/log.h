#pragma once

#include <QString>

#include <functional>

// Start-up log lines, "INFO:root:message", one per line on standard error.
void logInfo(const QString &message);
void logWarning(const QString &message);

// Where the lines go; standard error unless a test catches them. Returns the previous sink.
using LogSink = std::function<void(const QString &line)>;
LogSink setLogSink(LogSink sink);
