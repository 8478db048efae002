#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Where every time text comes from. The program reads the local wall clock; tests and
// orbisk-plan (SOURCE_DATE_EPOCH) put a fixed time in its place.
using Clock = std::function<QDateTime()>;

Clock systemClock();
Clock fixedClock(const QDateTime &when);

// "2026-03-01_14h05m09s": shoot times, picture entries, imported plan names.
QString stampText(const QDateTime &when);
// " 01-03-2026_14h05m09s" (with its leading blank): file names of computed plans.
QString fileStampText(const QDateTime &when);
