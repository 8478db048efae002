#include "stitch/rotation.h"

#include <algorithm>
#include <cmath>

namespace stitch {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double rad = pi / 180;

Rotation aboutY(double deg) { // z toward x
    const double c = std::cos(deg * rad), s = std::sin(deg * rad);
    Rotation r;
    r.m = {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
    return r;
}

Rotation aboutX(double deg) { // z toward y
    const double c = std::cos(deg * rad), s = std::sin(deg * rad);
    Rotation r;
    r.m = {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
    return r;
}

Rotation aboutZ(double deg) { // x toward y
    const double c = std::cos(deg * rad), s = std::sin(deg * rad);
    Rotation r;
    r.m = {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    return r;
}

struct Quaternion {
    double w = 1, x = 0, y = 0, z = 0;
};

Quaternion quaternionOf(const Rotation &r) {
    const auto &m = r.m;
    Quaternion q;
    const double trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0) {
        const double s = 2 * std::sqrt(trace + 1);
        q = {s / 4, (m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const double s = 2 * std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]);
        q = {(m[2][1] - m[1][2]) / s, s / 4, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s};
    } else if (m[1][1] > m[2][2]) {
        const double s = 2 * std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]);
        q = {(m[0][2] - m[2][0]) / s, (m[0][1] + m[1][0]) / s, s / 4, (m[1][2] + m[2][1]) / s};
    } else {
        const double s = 2 * std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]);
        q = {(m[1][0] - m[0][1]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, s / 4};
    }
    return q;
}

Rotation rotationOf(Quaternion q) {
    const double n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!(n > 0))
        return Rotation();
    q = {q.w / n, q.x / n, q.y / n, q.z / n};
    Rotation r;
    r.m = {{{1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y - q.z * q.w), 2 * (q.x * q.z + q.y * q.w)},
            {2 * (q.x * q.y + q.z * q.w), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z - q.x * q.w)},
            {2 * (q.x * q.z - q.y * q.w), 2 * (q.y * q.z + q.x * q.w), 1 - 2 * (q.x * q.x + q.y * q.y)}}};
    return r;
}

} // namespace

Rotation Rotation::operator*(const Rotation &o) const {
    Rotation r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += m[i][k] * o.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

Vector3 Rotation::operator*(const Vector3 &v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Rotation Rotation::transposed() const {
    Rotation r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[j][i];
    return r;
}

Rotation placementRotation(const Placement &p) {
    return aboutY(p.yaw) * aboutX(p.pitch) * aboutZ(-p.roll);
}

Placement placementOf(const Rotation &r) {
    Placement p;
    // The view axis (the third column) gives yaw and pitch; what is left is the roll about it.
    p.pitch = std::asin(std::max(-1.0, std::min(1.0, r.m[1][2]))) / rad;
    const double across = std::hypot(r.m[0][2], r.m[2][2]);
    p.yaw = across > 1e-12 ? std::atan2(r.m[0][2], r.m[2][2]) / rad : 0.0;
    const Rotation rest = (aboutY(p.yaw) * aboutX(p.pitch)).transposed() * r;
    p.roll = -std::atan2(rest.m[1][0], rest.m[0][0]) / rad;
    return p;
}

double angleBetween(const Vector3 &a, const Vector3 &b) {
    const Vector3 cross{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const double dot = a.x * b.x + a.y * b.y + a.z * b.z;
    return std::atan2(std::sqrt(cross.x * cross.x + cross.y * cross.y + cross.z * cross.z), dot) / rad;
}

double turnBetween(const Rotation &a, const Rotation &b) {
    const Rotation d = a.transposed() * b;
    const double cosine = (d.m[0][0] + d.m[1][1] + d.m[2][2] - 1) / 2;
    return std::acos(std::max(-1.0, std::min(1.0, cosine))) / rad;
}

Rotation meanRotation(const Rotation *turns, int count) {
    if (count <= 0)
        return Rotation();
    const Quaternion first = quaternionOf(turns[0]);
    Quaternion sum{0, 0, 0, 0};
    for (int i = 0; i < count; ++i) {
        Quaternion q = quaternionOf(turns[i]);
        // q and -q are the same turn: each is taken on the first one's side.
        if (q.w * first.w + q.x * first.x + q.y * first.y + q.z * first.z < 0)
            q = {-q.w, -q.x, -q.y, -q.z};
        sum = {sum.w + q.w, sum.x + q.x, sum.y + q.y, sum.z + q.z};
    }
    return rotationOf(sum);
}

} // namespace stitch
