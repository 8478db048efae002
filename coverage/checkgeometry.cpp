/*
 * Measures how far a frame reaches to each side along one parallel, stepping outwards from its yaw
 * and bisecting at the first exit.
 */
#include "coverage/checkgeometry.h"

namespace coverage {

bool parallelExtent(const Frame &f, double pitch, double *left, double *right) {
    const double y0 = f.yawDeg();
    // On this return `left` and `right` stay unwritten.
    if (!f.contains(direction(y0, pitch)))
        return false;
    auto side = [&](double sign) {
        const double coarse = 0.5;
        double inside = 0;
        for (double t = coarse; t <= 180; t += coarse) {
            if (!f.contains(direction(y0 + sign * t, pitch))) {
                double lo = inside, hi = t;
                // A first miss at t = 10 brackets the edge in 9.5 to 10; `lo` stays inside, `hi`
                // outside.
                for (int i = 0; i < 40; ++i) {
                    const double mid = (lo + hi) / 2;
                    (f.contains(direction(y0 + sign * mid, pitch)) ? lo : hi) = mid;
                }
                return lo;
            }
            inside = t;
        }
        return 180.0;
    };
    *right = side(+1);
    *left = side(-1);
    return true;
}

} // namespace coverage
