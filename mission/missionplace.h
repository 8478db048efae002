#pragma once

#include <QString>

// Where and how a mission flies a plan: the place the pictures are taken from, its height above
// the take-off point, the compass heading the plan's yaw 0 faces and the wait before each picture.
// An import that read the aircraft's position and height fills one in the same way.
struct MissionPlace {
    double latitude = 0;  // decimal degrees, -90..90
    double longitude = 0; // decimal degrees, -180..180
    double height = 0;    // metres above the take-off point
    double facing = 0;    // degrees clockwise from north that the plan's yaw 0 faces
    double settle = 1;    // seconds the aircraft waits before each picture
};

namespace mission {

// The ranges the missions' apps accept.
inline constexpr double minHeight = -200; // Litchi's documented altitude range, in metres
inline constexpr double maxHeight = 500;
inline constexpr double maxSettle = 30; // Litchi's stay action holds up to about 32 s
inline constexpr double maxFacing = 360;

// Why the place cannot be flown (a one-line message naming the value), or empty when it can.
QString placeProblem(const MissionPlace &place);

// A compass heading in [-180, 180) and in [0, 360).
double signedHeading(double degrees);
double compassHeading(double degrees);

// The point `metres` east of the place (west when negative) along the great circle through it,
// on a sphere of the Earth's mean radius; well defined at the poles (where "east" is the
// direction of the place's longitude plus 90 degrees) and across the date line.
struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
};
GeoPoint eastOf(const MissionPlace &place, double metres);

// The distance between two points on that sphere, in metres (the chord, which differs from the
// arc by far less than a millimetre at a mission's distances).
double distance(const GeoPoint &a, const GeoPoint &b);

// The compass heading (-180..180) of the great circle from `from` as it arrives at `to`: where an
// aircraft that follows the line between them faces at the end.
double arrivalHeading(const GeoPoint &from, const GeoPoint &to);

inline constexpr double earthRadius = 6371000.0; // metres

// The two points the missions alternate between: this far each side of the place, so that after
// the files' rounding (7 decimals, about 1 cm) they stay at least 0.6 m apart, Litchi's and the
// flight controller's minimum between adjacent waypoints.
inline constexpr double waypointOffset = 0.31;

} // namespace mission
