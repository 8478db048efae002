/*
 * Holds the rules that the format readers share: how problems and notes are gathered, numbers
 * parsed, the aircraft chosen and turns measured. chooseAircraft has to run before checkTilt,
 * because it sets both the range that tilts are judged by and the words saying whose range it is.
 */
#include "mission/missionreading.h"

#include "base/numbertext.h"

#include <cmath>

namespace mission::reading {

namespace {
constexpr int listedProblems = 40;
}

// The true total is the list plus the counter: 45 faults give 40 texts and a count of 5.
void addProblem(MissionCheck &check, const QString &text) {
    if (check.problems.size() < listedProblems)
        check.problems << text;
    else
        ++check.problemsNotListed;
}

void addNote(MissionCheck &check, const QString &text) {
    if (!check.notes.contains(text))
        check.notes << text;
}

// The file's drone values win over the hint. An unknown or conflicting aircraft leaves a note and
// not a problem, so it does not make the mission unflyable, and an app already set by the reader
// is kept.
void chooseAircraft(MissionCheck &check, const QString &hint) {
    const AircraftLimits *byFile =
        check.droneEnum >= 0 ? aircraftOfDrone(check.droneEnum, check.droneSubEnum) : nullptr;
    const AircraftLimits *byHint = hint.isEmpty() ? nullptr : aircraftOfCameraCode(hint);
    if (!hint.isEmpty() && !byHint)
        addNote(
            check,
            QStringLiteral("the camera %1 names no aircraft orbisk knows; the hint is not used").arg(hint));
    if (check.droneEnum >= 0 && !byFile)
        addNote(check, QStringLiteral("the file names aircraft %1/%2, which orbisk does not know")
                           .arg(numtext::integer(check.droneEnum), numtext::integer(check.droneSubEnum)));
    if (byFile && byHint && byFile != byHint)
        addNote(check, QStringLiteral("the file is for the %1; the camera %2 (%3) is not used")
                           .arg(byFile->name, hint.toUpper(), byHint->name));
    check.aircraft = byFile ? byFile : byHint;
    if (check.aircraft) {
        check.tiltMin = check.aircraft->tiltMin;
        check.tiltMax = check.aircraft->tiltMax;
        check.tiltRangeOf = QStringLiteral("the %1's").arg(check.aircraft->name);
        if (check.app.isEmpty())
            check.app = check.aircraft->app;
    } else {
        check.tiltMin = genericTiltMin;
        check.tiltMax = genericTiltMax;
        check.tiltRangeOf = QStringLiteral("a generic range, the aircraft not being known");
    }
}

void checkTilt(MissionCheck &check, double tilt, const QString &where) {
    if (tilt < check.tiltMin || tilt > check.tiltMax)
        addProblem(check, QStringLiteral("%1: tilt %2 degrees is outside the gimbal's range %3..%4 (%5)")
                              .arg(where, degrees(tilt), numtext::integer(check.tiltMin),
                                   numtext::integer(check.tiltMax), check.tiltRangeOf));
}

bool readNumber(const QString &text, double *value) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

double turnDegrees(double from, double to, TurnWay way) {
    if (std::isnan(from) || std::isnan(to))
        return 0;
    // From 170 to -170 the difference of -340 is 20 on the circle: 20 clockwise, 340
    // counter-clockwise, 20 the shorter way.
    const double clockwise = numtext::mod(to - from, 360);
    // Without this, equal headings would count as a full turn of 360 in the counter-clockwise
    // case.
    if (clockwise == 0)
        return 0;
    switch (way) {
    case TurnWay::Clockwise:
        return clockwise;
    case TurnWay::CounterClockwise:
        return 360 - clockwise;
    case TurnWay::Shorter:
        break;
    }
    return std::min(clockwise, 360 - clockwise);
}

QString degrees(double value) {
    return numtext::real(numtext::round(value, 1));
}

QString metres(double value) {
    return numtext::real(numtext::round(value, 1));
}

} // namespace mission::reading
