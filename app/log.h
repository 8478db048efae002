#pragma once

#include <QString>

// Start-up log lines on standard error: "INFO:root:message".
void logInfo(const QString &message);
void logWarning(const QString &message);
