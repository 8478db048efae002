#include "coverage/frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace coverage {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr double kDeg = 180.0 / kPi;

Vec3 add(const Vec3 &a, const Vec3 &b, double s) {
    return {a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
}

} // namespace

Vec3 cross(const Vec3 &a, const Vec3 &b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 normalized(const Vec3 &v) {
    const double n = std::sqrt(dot(v, v));
    return n > 0 ? Vec3{v.x / n, v.y / n, v.z / n} : Vec3{0, 0, 1};
}

Vec3 direction(double yawDeg, double pitchDeg) {
    const double y = yawDeg * kRad;
    const double p = pitchDeg * kRad;
    return {std::cos(p) * std::cos(y), std::cos(p) * std::sin(y), std::sin(p)};
}

double yawOf(const Vec3 &v) {
    if (v.x == 0 && v.y == 0)
        return 0;
    double yaw = std::atan2(v.y, v.x) * kDeg;
    if (yaw >= 180)
        yaw -= 360;
    return yaw;
}

double pitchOf(const Vec3 &v) {
    return std::atan2(v.z, std::hypot(v.x, v.y)) * kDeg;
}

double angleDeg(const Vec3 &a, const Vec3 &b) {
    const Vec3 c = cross(a, b);
    return std::atan2(std::sqrt(dot(c, c)), dot(a, b)) * kDeg;
}

Frame::Frame(double yawDeg, double pitchDeg, double rollDeg, double fohDeg, double fovDeg)
    : m_yaw(yawDeg), m_pitch(pitchDeg), m_roll(rollDeg) {
    const double y = yawDeg * kRad;
    const double p = pitchDeg * kRad;
    m_f = direction(yawDeg, pitchDeg);
    // Right points to growing yaw, up towards the zenith; at the poles the yaw still sets the
    // picture's turn, as it does for the gimbal.
    const Vec3 r{-std::sin(y), std::cos(y), 0};
    const Vec3 u{-std::sin(p) * std::cos(y), -std::sin(p) * std::sin(y), std::cos(p)};
    const double c = std::cos(rollDeg * kRad);
    const double s = std::sin(rollDeg * kRad);
    m_r = {c * r.x + s * u.x, c * r.y + s * u.y, c * r.z + s * u.z};
    m_u = {-s * r.x + c * u.x, -s * r.y + c * u.y, -s * r.z + c * u.z};
    m_th = std::tan(fohDeg / 2 * kRad);
    m_tv = std::tan(fovDeg / 2 * kRad);

    // Inside: |v.r| <= th (v.f) and |v.u| <= tv (v.f), four half-spaces through the centre.
    m_inward[0] = normalized(add(m_u, m_f, m_tv));                      // lower edge
    m_inward[1] = normalized(add({-m_r.x, -m_r.y, -m_r.z}, m_f, m_th)); // right edge
    m_inward[2] = normalized(add({-m_u.x, -m_u.y, -m_u.z}, m_f, m_tv)); // upper edge
    m_inward[3] = normalized(add(m_r, m_f, m_th));                      // left edge
    const double sx[4] = {-1, 1, 1, -1};
    const double sy[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k)
        m_corner[k] = normalized(add(add(m_f, m_r, sx[k] * m_th), m_u, sy[k] * m_tv));
    for (int k = 0; k < 4; ++k) {
        // (a x p).(a x b) = p.((a x b) x a) and (p x b).(a x b) = p.(b x (a x b)).
        const Vec3 &a = m_corner[k];
        const Vec3 &b = m_corner[(k + 1) % 4];
        const Vec3 ab = cross(a, b);
        m_fromStart[k] = cross(ab, a);
        m_toEnd[k] = cross(b, ab);
    }
    m_cosCap = 1 / std::sqrt(1 + m_th * m_th + m_tv * m_tv);
    m_capDeg = std::acos(m_cosCap) * kDeg;
    m_sinCap = std::sqrt(1 - m_cosCap * m_cosCap);
    // A point at angle a from the axis in any direction psi has |v.r| = sin a |cos psi| and
    // |v.u| = sin a |sin psi| against v.f = cos a: inside while tan a <= min(th, tv).
    m_innerDeg = std::atan(std::min(m_th, m_tv)) * kDeg;
}

double Frame::distanceDeg(const Vec3 &v) const {
    if (contains(v))
        return 0;
    // Outside a convex spherical polygon the nearest point lies on one of its edges: either the
    // foot of the perpendicular on the edge's great circle, or an end of the edge. The candidates
    // compare by their squared chord (exact also for tiny angles, and no trigonometry); only the
    // nearest gets its angle.
    double bestChord2 = 5; // more than any chord of the unit sphere
    int bestEdge = -1;     // the nearest is the foot on this edge, or else corner bestCorner
    int bestCorner = 0;
    double bestH = 0;
    auto chord2 = [&](const Vec3 &a) {
        const double dx = v.x - a.x, dy = v.y - a.y, dz = v.z - a.z;
        return dx * dx + dy * dy + dz * dz;
    };
    double cornerChord2[4];
    for (int k = 0; k < 4; ++k)
        cornerChord2[k] = chord2(m_corner[k]);
    for (int k = 0; k < 4; ++k) {
        // Edges in corner order: 0-1 lower, 1-2 right, 2-3 upper, 3-0 left.
        const Vec3 &n = m_inward[k];
        const double h = dot(v, n);
        const Vec3 foot = add(v, n, -h);
        if (dot(foot, m_fromStart[k]) >= 0 && dot(foot, m_toEnd[k]) >= 0 && dot(foot, foot) > 0) {
            // 2 - 2 cos d with cos d = sqrt(1 - h^2), written without the cancellation.
            const double ah = std::min(1.0, std::abs(h));
            const double c2 = 2 * ah * ah / (1 + std::sqrt(1 - ah * ah));
            if (c2 < bestChord2) {
                bestChord2 = c2;
                bestEdge = k;
                bestH = ah;
            }
        } else {
            for (int e : {k, (k + 1) % 4})
                if (cornerChord2[e] < bestChord2) {
                    bestChord2 = cornerChord2[e];
                    bestEdge = -1;
                    bestCorner = e;
                }
        }
    }
    if (bestEdge >= 0)
        return std::asin(bestH) * kDeg;
    return angleDeg(v, m_corner[bestCorner]);
}

bool Frame::meridianSpan(double yawDeg, double *lo, double *hi) const {
    const double y = yawDeg * kRad;
    return meridianSpan(Vec3{std::cos(y), std::sin(y), 0}, lo, hi);
}

bool Frame::meridianSpan(const Vec3 &a, double *lo, double *hi) const {
    double tl, th;
    if (!meridianSpanTangents(a, &tl, &th))
        return false;
    *lo = tangentPitch(tl);
    *hi = tangentPitch(th);
    return true;
}

double Frame::tangentPitch(double t) {
    if (std::isinf(t))
        return t < 0 ? -90 : 90;
    return std::atan(t) / kRad;
}

bool Frame::meridianSpanTangents(const Vec3 &a, double *lo, double *hi) const {
    // Along the meridian v(phi) = cos(phi) a + sin(phi) z each edge plane keeps the phi with
    // A cos(phi) + B sin(phi) >= 0: tan(phi) >= -A/B for B > 0, <= -A/B for B < 0. The tangent
    // grows with phi on (-90, 90), so the bounds compare as tangents; two arctangents at the end.
    double tl = -std::numeric_limits<double>::infinity();
    double th = std::numeric_limits<double>::infinity();
    for (const Vec3 &n : m_inward) {
        const double A = dot(n, a);
        const double B = n.z;
        if (B > 1e-15)
            tl = std::max(tl, -A / B);
        else if (B < -1e-15)
            th = std::min(th, -A / B);
        else if (A < -1e-15)
            return false; // only the poles themselves, which a frame reaching them holds as well
    }
    if (tl > th)
        return false;
    *lo = tl;
    *hi = th;
    return true;
}

double frameSolidAngle(double aDeg, double bDeg) {
    return 4 * std::asin(std::sin(aDeg / 2 * kRad) * std::sin(bDeg / 2 * kRad));
}

} // namespace coverage
