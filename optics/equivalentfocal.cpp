/*
 * Turns a 35 mm-equivalent focal length and a picture size into angles of view, and range-checks
 * such focal lengths.
 */
#include "optics/equivalentfocal.h"

#include <cmath>

std::optional<AnglesOfView> anglesFromEquivalentFocal(double focal35, int width, int height) {
    // Written as !(focal35 > 0) so that NaN is refused too.
    if (!(focal35 > 0) || !std::isfinite(focal35) || width <= 0 || height <= 0)
        return std::nullopt;
    constexpr double pi = 3.14159265358979323846;
    const double diagonal = std::hypot(double(width), double(height));
    const double across = fullFrameDiagonal * width / diagonal;
    const double up = fullFrameDiagonal * height / diagonal;
    AnglesOfView a;
    // 4000 x 3000 at 24 mm: diagonal 5000, across 34.61 mm, hence 71.6° by 56.8°.
    a.horizontal = 2 * std::atan(across / (2 * focal35)) * 180 / pi;
    a.vertical = 2 * std::atan(up / (2 * focal35)) * 180 / pi;
    a.focal35 = focal35;
    return a;
}

bool isLensFocal(double focal35) {
    return focal35 >= minimumLensFocal && focal35 <= maximumLensFocal;
}
