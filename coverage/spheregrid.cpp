#include "coverage/spheregrid.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace coverage {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
} // namespace

SphereGrid::SphereGrid(int bands) : m_bands(bands) {
    const double step = 180.0 / bands;
    m_start.resize(bands + 1);
    m_count.resize(bands);
    m_pitch.resize(bands);
    m_share.resize(bands);
    m_sin.resize(bands);
    m_cos.resize(bands);
    int total = 0;
    for (int b = 0; b < bands; ++b) {
        const double upper = 90 - b * step;
        const double lower = upper - step;
        const double mid = upper - step / 2;
        m_pitch[b] = mid;
        m_sin[b] = std::sin(mid * kRad);
        m_cos[b] = std::cos(mid * kRad);
        // Cells about as wide as high; a band's area is 2 pi (sin upper - sin lower).
        const int n = std::max(1, int(std::lround(360.0 * std::cos(mid * kRad) / step)));
        m_count[b] = n;
        m_start[b] = total;
        m_share[b] = (std::sin(upper * kRad) - std::sin(lower * kRad)) / 2.0 / n;
        total += n;
    }
    m_start[bands] = total;
    m_band.resize(total);
    m_point.resize(total);
    // The same point as direction(yaw, pitch), but the band's sine and cosine are known and bands
    // of the same count (a band and its mirror south of the equator) share the yaws' sines and
    // cosines: the grid is built in a fraction of the trigonometry.
    std::unordered_map<int, std::vector<std::pair<double, double>>> yawCosSin;
    for (int b = 0; b < bands; ++b) {
        const int n = m_count[b];
        auto &cs = yawCosSin[n];
        if (cs.empty()) {
            cs.resize(n);
            for (int j = 0; j < n; ++j) {
                const double y = (-180 + (j + 0.5) * 360.0 / n) * kRad;
                cs[j] = {std::cos(y), std::sin(y)};
            }
        }
        const double cp = m_cos[b], sp = m_sin[b];
        for (int j = 0; j < n; ++j) {
            const int c = m_start[b] + j;
            m_band[c] = b;
            m_point[c] = {cp * cs[j].first, cp * cs[j].second, sp};
        }
    }
}

const SphereGrid &SphereGrid::standard() {
    static const SphereGrid grid(360);
    return grid;
}

double SphereGrid::yaw(int cell) const {
    const int b = m_band[cell];
    return -180 + (cell - m_start[b] + 0.5) * 360.0 / m_count[b];
}

int SphereGrid::cellAt(double yawDeg, double pitchDeg) const {
    const double step = stepDeg();
    const int b = std::clamp(int((90 - pitchDeg) / step), 0, m_bands - 1);
    const int n = m_count[b];
    double y = std::fmod(yawDeg + 180, 360.0);
    if (y < 0)
        y += 360;
    const int j = std::clamp(int(y / (360.0 / n)), 0, n - 1);
    return m_start[b] + j;
}

} // namespace coverage
