#pragma once

#include "mission/missioncheck.h"

#include <QByteArray>
#include <QString>

// What the Litchi and WPML readers share: the aircraft, the problems and the arithmetic of turns.
namespace mission::reading {

// Adds a problem; past a few dozen only counts them, so that a file full of faults still gives a
// report a person can read.
void addProblem(MissionCheck &check, const QString &text);
// Adds a note once.
void addNote(MissionCheck &check, const QString &text);

// Settles the aircraft and the gimbal range: by the file's drone values, else by the hint (a
// catalogue camera code), else Litchi's generic range.
void chooseAircraft(MissionCheck &check, const QString &hint);

// A problem when `tilt` is outside the gimbal range; `where` names the waypoint or action.
void checkTilt(MissionCheck &check, double tilt, const QString &where);

// A finite number in the C locale, surrounding blanks allowed.
bool readNumber(const QString &text, double *value);

enum class TurnWay { Shorter, Clockwise, CounterClockwise };
// The degrees an aircraft turns from one heading to another (0 when `from` is unknown).
double turnDegrees(double from, double to, TurnWay way);

// An angle for a person: "-30.5", as numbertext writes it with one decimal.
QString degrees(double value);
// Metres with one decimal.
QString metres(double value);

} // namespace mission::reading
