#pragma once

// Angle helpers that the parts of the coverage check share.

#include "coverage/frame.h"

#include <cmath>

namespace coverage {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

inline double wrap180(double deg) {
    double d = std::fmod(deg + 180, 360.0);
    if (d < 0)
        d += 360;
    return d - 180;
}

// Yaw extents left and right of the picture's own yaw along the parallel at `pitch`, in degrees;
// 180 on both sides when the whole parallel lies inside. False when the parallel misses the
// picture's yaw altogether.
bool parallelExtent(const Frame &f, double pitch, double *left, double *right);

} // namespace coverage
