#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace mission {

// The share of the stated flight time a mission may plan for. The makers' figures are hover or
// slow cruise in still air from a full to an empty battery; the apps call the aircraft home at
// about a fifth left, and wind and cold take more.
inline constexpr double usableShare = 0.8;

// What a mission check needs to know of an aircraft: how far its gimbal tilts, which app flies
// its missions and how long it usually stays in the air. Keyed by the values a WPML file names
// (droneEnumValue/droneSubEnumValue) and by the catalogue's camera codes.
struct AircraftLimits {
    QString name;
    int droneEnum = -1; // WPML values; -1 where DJI documents none for the aircraft
    int droneSubEnum = -1;
    QStringList cameraCodes; // the catalogue cameras it carries (the gimbal's upward limit is theirs)
    int tiltMin = -90;       // gimbal pitch range, degrees
    int tiltMax = 30;
    double statedMinutes = 0; // the maker's stated maximum flight time
    QString source;           // where that figure comes from
    QString app;              // the app that flies its WPML missions, or empty (Litchi only)
    double usableMinutes() const { return statedMinutes * usableShare; }
};

// The one table.
const QVector<AircraftLimits> &aircraftLimits();

// The aircraft a WPML file names, or nullptr.
const AircraftLimits *aircraftOfDrone(int droneEnum, int droneSubEnum);

// The aircraft that carries the catalogue camera `code` (any letter case), or nullptr.
const AircraftLimits *aircraftOfCameraCode(const QString &code);

// Litchi's generic gimbal range, for a mission whose aircraft is not known.
inline constexpr int genericTiltMin = -90;
inline constexpr int genericTiltMax = 30;

} // namespace mission
