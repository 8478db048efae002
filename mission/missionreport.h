#pragma once

#include "mission/missioncheck.h"

#include <QString>
#include <QStringList>

namespace mission {

// The check for a person, one line each: the app and dialect, the aircraft and its usual flight,
// the waypoints, every picture's heading, tilt and zoom, the time in the air and every problem.
// The writers' own notes (pictures left out) are the caller's to add.
QStringList missionReport(const MissionCheck &check);

// One line for a status bar after a mission is saved: "12 waypoints, 40 pictures, about 7 min 40 s
// in the air", and what makes it unflyable or too long for the aircraft's usual flight.
QString flightSummary(const MissionCheck &check);

// A duration for a person, rounded to 5 s: "about 45 s", "about 7 min 40 s", "about 1 h 5 min".
QString aboutDuration(double seconds);

} // namespace mission
