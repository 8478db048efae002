#pragma once

#include "mission/missionplace.h"
#include "model/plan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The mission Litchi's mission editor imports: a CSV of waypoints in its documented column layout
// (metric header, 46 columns), LF line ends, numbers in the C locale:
//   latitude, longitude            7 decimals (about 1 cm)
//   altitude, heading, curve size, gimbal pitch column, speed, POI values, photo intervals: 1 decimal
//   action parameters              whole numbers (degrees, milliseconds), as Litchi's examples write them
// Each picture is: rotate aircraft (when the heading changes), tilt camera (when the pitch
// changes), stay (the settle time, when there is one), take photo, in the plan's order; the first
// picture at each waypoint rotates and tilts whatever the previous one did, as the flight between
// the points may have turned the aircraft. A waypoint holds at most 15 actions, and the waypoints
// alternate between two points 0.62 m apart on either side of the place, all at the place's
// height. A mission has at least two waypoints (the last may hold no action).
struct LitchiMission {
    QByteArray csv;
    QStringList notes; // pictures left out, settings to make by hand (zoom, AEB)
    QString error;     // set when there is no mission: csv is empty then
};

namespace mission {
inline constexpr int litchiActionSlots = 15;
inline constexpr int litchiColumns = 46;
// The header line, without its line end.
QByteArray litchiHeader();
} // namespace mission

LitchiMission litchiMission(const Plan &plan, const MissionPlace &place);
