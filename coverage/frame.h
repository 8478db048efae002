#pragma once

// The part of the sphere that one rectilinear picture sees, as unit vectors.
// World axes: x towards yaw 0 on the horizon, y towards yaw 90, z to the zenith.

#include <cmath>

namespace coverage {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline double dot(const Vec3 &a, const Vec3 &b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 cross(const Vec3 &a, const Vec3 &b);
Vec3 normalized(const Vec3 &v);
// Unit vector of a direction given in degrees.
Vec3 direction(double yawDeg, double pitchDeg);
double yawOf(const Vec3 &v);   // degrees in [-180, 180)
double pitchOf(const Vec3 &v); // degrees
// Angle between two unit vectors in degrees, exact also for tiny angles.
double angleDeg(const Vec3 &a, const Vec3 &b);

// A picture's frame: the spherical quadrilateral inside the four great circles through the edges
// of a rectilinear picture with full angles of view foh x fov, aimed at (yaw, pitch) and turned
// by roll about its axis.
class Frame {
  public:
    Frame(double yawDeg, double pitchDeg, double rollDeg, double fohDeg, double fovDeg);

    // Inline: the check asks this for every cell a picture may cover.
    bool contains(const Vec3 &v) const {
        const double z = dot(v, m_f);
        if (z <= 0)
            return false;
        const double lim = kEdgeTolerance * (1 + z);
        return std::abs(dot(v, m_r)) <= m_th * z + lim && std::abs(dot(v, m_u)) <= m_tv * z + lim;
    }
    // Angle in degrees from v to the nearest point of the frame; 0 inside.
    double distanceDeg(const Vec3 &v) const;

    const Vec3 &axis() const { return m_f; }
    // Angle from the axis to a corner: every point of the frame lies within it.
    double capRadiusDeg() const { return m_capDeg; }
    double cosCap() const { return m_cosCap; }
    // Angle from the axis to the nearest edge: every point within it lies inside the frame.
    double innerRadiusDeg() const { return m_innerDeg; }
    double sinCap() const { return m_sinCap; }
    double yawDeg() const { return m_yaw; }
    double pitchDeg() const { return m_pitch; }
    double rollDeg() const { return m_roll; }

    // Pitch interval [lo, hi] that the frame covers along the meridian at yaw; false when none.
    bool meridianSpan(double yawDeg, double *lo, double *hi) const;
    // The same for the meridian through the horizontal unit vector a.
    bool meridianSpan(const Vec3 &a, double *lo, double *hi) const;
    // The same as tangents of the pitches (-inf and inf for -90 and 90); tangentPitch turns one
    // into the pitch meridianSpan gives.
    bool meridianSpanTangents(const Vec3 &a, double *lo, double *hi) const;
    static double tangentPitch(double t);

  private:
    // Tolerance of the inside test: a point on a shared edge of two touching pictures counts as
    // covered by both, whatever the last bit of the arithmetic says.
    static constexpr double kEdgeTolerance = 1e-12;

    double m_yaw, m_pitch, m_roll;
    Vec3 m_f, m_r, m_u;
    double m_th, m_tv;
    Vec3 m_inward[4]; // unit normals of the edge planes, pointing inside
    Vec3 m_corner[4]; // in order round the frame
    // Per edge k (corner k to corner k+1): a point p whose foot on the edge's great circle lies
    // between the corners has dot(p, m_fromStart[k]) >= 0 and dot(p, m_toEnd[k]) >= 0. Kept so
    // that the distance needs no cross products per point.
    Vec3 m_fromStart[4], m_toEnd[4];
    double m_capDeg, m_cosCap, m_sinCap, m_innerDeg;
};

// Solid angle in steradians of a rectilinear frame with full angles a and b (degrees).
double frameSolidAngle(double aDeg, double bDeg);

} // namespace coverage
