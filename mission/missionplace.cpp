/*
 * Checks the values of a mission's place and does the geometry of points on a sphere. Angles enter
 * and leave in degrees and are radians only inside the formulas. Offsets and distances go through
 * unit vectors, which have no seam at the date line and no special case at the poles.
 */
#include "mission/missionplace.h"

#include <cmath>

namespace mission {

namespace {

constexpr double degree = M_PI / 180.0;

struct Vector {
    double x, y, z;
};

Vector unit(double latitude, double longitude) {
    const double phi = latitude * degree;
    const double lambda = longitude * degree;
    return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

QString number(double value) {
    return QString::number(value, 'g', 10);
}

} // namespace

QString placeProblem(const MissionPlace &place) {
    // NaN compares false with both bounds and would slip through, so finiteness is tested on its
    // own. The first bad value ends the check: a place with several faults reports one.
    if (!std::isfinite(place.latitude) || place.latitude < -90 || place.latitude > 90)
        return QStringLiteral("latitude %1 is beyond -90..90 degrees").arg(number(place.latitude));
    if (!std::isfinite(place.longitude) || place.longitude < -180 || place.longitude > 180)
        return QStringLiteral("longitude %1 is beyond -180..180 degrees").arg(number(place.longitude));
    if (!std::isfinite(place.height) || place.height < minHeight || place.height > maxHeight)
        return QStringLiteral("height %1 m is outside %2..%3 m above the take-off point")
            .arg(number(place.height), number(minHeight), number(maxHeight));
    if (!std::isfinite(place.facing) || std::fabs(place.facing) > maxFacing)
        return QStringLiteral("facing %1 is outside -360..360 degrees").arg(number(place.facing));
    if (!std::isfinite(place.settle) || place.settle < 0 || place.settle > maxSettle)
        return QStringLiteral("settle time %1 s is outside 0..%2 s")
            .arg(number(place.settle), number(maxSettle));
    return QString();
}

double signedHeading(double degrees) {
    // The shift by 180 moves the seam to due south: 190 becomes 370, leaves 10 and ends as -170.
    // fmod keeps the sign of its input, so a negative remainder is lifted by 360.
    double h = std::fmod(degrees + 180.0, 360.0);
    if (h < 0)
        h += 360.0;
    h -= 180.0;
    // A tiny negative remainder plus 360 can round to exactly 360, which would give 180, the end
    // that the range excludes.
    return h >= 180.0 ? h - 360.0 : h;
}

double compassHeading(double degrees) {
    double h = std::fmod(degrees, 360.0);
    if (h < 0)
        h += 360.0;
    return h >= 360.0 ? h - 360.0 : h;
}

GeoPoint eastOf(const MissionPlace &place, double metres) {
    const double lambda = place.longitude * degree;
    const Vector p = unit(place.latitude, place.longitude);
    // East depends on the longitude alone, so it stays defined at the poles.
    const Vector east{-std::sin(lambda), std::cos(lambda), 0};
    // Metres over the radius is the angle travelled. `p` and `east` are perpendicular unit
    // vectors, so this mix of them is again a unit vector; negative metres flip the sine and lead
    // west.
    const double a = metres / earthRadius;
    const Vector q{p.x * std::cos(a) + east.x * std::sin(a), p.y * std::cos(a) + east.y * std::sin(a),
                   p.z * std::cos(a) + east.z * std::sin(a)};
    GeoPoint g;
    g.latitude = std::atan2(q.z, std::hypot(q.x, q.y)) / degree;
    g.longitude = std::atan2(q.y, q.x) / degree;
    if (g.longitude >= 180.0)
        g.longitude -= 360.0;
    return g;
}

double distance(const GeoPoint &a, const GeoPoint &b) {
    const Vector u = unit(a.latitude, a.longitude);
    const Vector v = unit(b.latitude, b.longitude);
    return earthRadius *
           std::sqrt((u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y) + (u.z - v.z) * (u.z - v.z));
}

// The heading changes along a great circle, so it is taken at `to`. From longitude 0 to 1 on the
// equator the way back is -90, and turned round it is 90.
double arrivalHeading(const GeoPoint &from, const GeoPoint &to) {
    // The heading at `to` back towards `from`, turned round.
    const double phi1 = to.latitude * degree;
    const double phi2 = from.latitude * degree;
    const double dLambda = (from.longitude - to.longitude) * degree;
    const double back =
        std::atan2(std::sin(dLambda) * std::cos(phi2),
                   std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda));
    return signedHeading(back / degree + 180.0);
}

} // namespace mission
