/*
 * Makes clocks as callables and formats the times they give; quoted letters in the patterns are
 * literal, so 14:05:09 becomes 14h05m09s.
 */
#include "base/clock.h"

Clock systemClock() {
    return [] { return QDateTime::currentDateTime(); };
}

Clock fixedClock(const QDateTime &when) {
    return [when] { return when; };
}

QString stampText(const QDateTime &when) {
    return when.toString(QStringLiteral("yyyy-MM-dd_HH'h'mm'm'ss's'"));
}

QString fileStampText(const QDateTime &when) {
    return when.toString(QStringLiteral(" dd-MM-yyyy_HH'h'mm'm'ss's'"));
}
