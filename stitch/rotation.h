#pragma once

#include <array>

namespace stitch {

// Turns of a picture as a Hugin project places it: x to the right, y up, z the view axis; yaw
// turns z toward x, pitch turns z toward y, and roll turns x toward -y (Hugin's roll is
// clockwise as one looks along the view). A placement is yaw, then pitch, then roll.

struct Vector3 {
    double x = 0, y = 0, z = 0;
};

struct Rotation {
    std::array<std::array<double, 3>, 3> m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

    Rotation operator*(const Rotation &o) const;
    Vector3 operator*(const Vector3 &v) const;
    Rotation transposed() const;
};

struct Placement {
    double yaw = 0, pitch = 0, roll = 0; // degrees
};

// The turn taking a picture's own directions (x right, y up, z ahead) to the panorama's.
Rotation placementRotation(const Placement &p);

// The placement of a turn: pitch in [-90, 90], yaw and roll in (-180, 180]. Straight up or down,
// where yaw and roll turn about the same axis, the turn is given as roll with yaw 0.
Placement placementOf(const Rotation &r);

// The angle between two directions, degrees.
double angleBetween(const Vector3 &a, const Vector3 &b);

// The angle of the turn that takes `a` to `b`, degrees.
double turnBetween(const Rotation &a, const Rotation &b);

// The mean of several turns (unit quaternions averaged with their signs matched, then turned
// back): close to the least-squares mean for turns a few degrees apart, which is all it is used for.
// The identity for none.
Rotation meanRotation(const Rotation *turns, int count);

} // namespace stitch
