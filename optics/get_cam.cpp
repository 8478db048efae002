/*
 * Plain lens arithmetic in millimetres and degrees, without rounding in alpha.
 */
#include "optics/get_cam.h"

#include "base/numbertext.h"

#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;
}

double get_cam::alpha(double d, double f) const {
    const double q = (d / 2) / f;
    const double a = 2 * std::atan(q);
    return (a * 180) / pi;
}

int get_cam::anzb_mos(double pbreite, double winkel, double schnitt) const {
    // X3 at 30 percent: (360 - 83.97) / 58.779 = 4.696, plus 0.99 is 5.686, so 5 steps. The
    // overlap must stay below 100 to keep the divisor positive.
    return int(numtext::trunc(((pbreite - winkel) / (winkel - (winkel * schnitt) / 100)) + 0.99));
}

double get_cam::winkel_cut_korr(double px, double wx, double ax) const {
    return numtext::round((px - wx) / ax, 2);
}
