#pragma once

#include "mission/aircraftlimits.h"
#include "mission/flightestimate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>
#include <limits>

// A waypoint mission read back as its app and aircraft would take it: a Litchi CSV or DJI's WPML
// in a KMZ, ours or any other tool's. What the aircraft would do (waypoints, the pictures with
// their heading, tilt and zoom, the time in the air) and every problem an app would refuse or an
// aircraft misfly.

namespace mission {

inline constexpr double unknownAngle = std::numeric_limits<double>::quiet_NaN();

struct CheckedWaypoint {
    double latitude = 0;
    double longitude = 0;
    bool placed = false; // both coordinates are numbers within range
    double height = 0;   // metres, as the file's height mode has it
    int actions = 0;
};

struct CheckedPhoto {
    int waypoint = 0;              // from 0
    double heading = unknownAngle; // compass, -180..180; unknown where the mission never sets it
    double tilt = unknownAngle;    // gimbal pitch, degrees
    double zoom = 0;               // a zoom action's focal length in mm, 0 where there is none
};

struct MissionCheck {
    QString error;      // why the bytes are no mission at all (one line), or empty
    QString dialect;    // "Litchi", "DJI Pilot 2", "DJI Fly", or the WPML namespace the file uses
    QString app;        // the app that flies it, where the dialect or the aircraft says so
    int droneEnum = -1; // the aircraft the file names (WPML), or -1
    int droneSubEnum = -1;
    const AircraftLimits *aircraft = nullptr; // known by the file's values, else by the hint
    int tiltMin = genericTiltMin;             // the gimbal range the tilts were checked against
    int tiltMax = genericTiltMax;
    QString tiltRangeOf;             // whose range that is: the aircraft's name, or "Litchi's generic range"
    bool heightsAboveTakeOff = true; // false when the file gives heights above the ellipsoid
    QVector<CheckedWaypoint> waypoints;
    QVector<CheckedPhoto> photos;
    QVector<FlightStep> steps; // what the aircraft does, in order, for the estimate
    FlightTime time;
    QStringList problems;      // what an app refuses or an aircraft misflies
    int problemsNotListed = 0; // beyond the listed ones, on a file full of faults
    QStringList notes;         // what a person should know that is not a fault

    // The number a file gives its first waypoint: Litchi counts from 1, WPML's index from 0.
    int firstWaypoint() const { return dialect == QLatin1String("Litchi") ? 1 : 0; }
    bool flyable() const { return error.isEmpty() && problems.isEmpty() && problemsNotListed == 0; }
    // The aircraft's usual flight time is known and the estimate is longer.
    bool longerThanUsual() const;
};

// The largest file or archive entry read: a mission of the most waypoints an app takes is a
// few megabytes, and a ZIP that unpacks beyond this is refused rather than read.
inline constexpr qint64 maxMissionBytes = 64 * 1024 * 1024;

// Checks a mission's bytes. `aircraftHint` is a catalogue camera code (M3E, MMI4, X4S...) that
// names the aircraft where the file does not: the gimbal range and flight time of a Litchi CSV.
MissionCheck checkMission(const QByteArray &bytes, const QString &aircraftHint = QString());

// The same for a file; a named pipe, a device or a folder is refused without waiting.
MissionCheck checkMissionFile(const QString &path, const QString &aircraftHint = QString());

// The smallest and largest gap between adjacent waypoints, metres, in three dimensions.
inline constexpr double minWaypointSpacing = 0.6;
inline constexpr double maxLitchiSpacing = 2000;
inline constexpr int litchiMaxActions = 15;
inline constexpr double litchiMaxStayMs = 32000;
inline constexpr int wpmlMaxWaypoints = 65535;

} // namespace mission
