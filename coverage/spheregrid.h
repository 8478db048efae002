#pragma once

#include "coverage/frame.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace coverage {

// Sample points of the sphere in latitude bands of equal height, each band cut into cells of
// about the same width, so that the points lie about `step` degrees apart everywhere and every
// cell stands for a known share of the sphere. Cells are numbered band by band from the zenith,
// within a band from yaw -180 upwards.
class SphereGrid {
  public:
    explicit SphereGrid(int bands);

    // The grid every check uses: 360 bands, half a degree apart (about 165,000 points).
    static const SphereGrid &standard();

    int size() const { return int(m_point.size()); }
    int bands() const { return m_bands; }
    double stepDeg() const { return 180.0 / m_bands; }
    int bandStart(int band) const { return m_start[band]; }
    int bandCount(int band) const { return m_count[band]; }
    int bandOf(int cell) const { return m_band[cell]; }
    double bandPitch(int band) const { return m_pitch[band]; }
    // Share of the whole sphere that one cell of the band stands for (all cells add up to 1).
    double cellShare(int band) const { return m_share[band]; }

    const Vec3 &point(int cell) const { return m_point[cell]; }
    double yaw(int cell) const;
    double pitch(int cell) const { return m_pitch[m_band[cell]]; }

    // The cell whose area holds the direction (yaw, pitch).
    int cellAt(double yawDeg, double pitchDeg) const;

    // Calls f(neighbour) for the cells that share an edge or a corner with `cell`.
    template <typename F> void forNeighbours(int cell, F f) const {
        const int b = m_band[cell];
        const int n = m_count[b];
        const int j = cell - m_start[b];
        if (n > 1) {
            f(m_start[b] + (j + 1 == n ? 0 : j + 1));
            if (n > 2)
                f(m_start[b] + (j == 0 ? n - 1 : j - 1));
        }
        for (int nb : {b - 1, b + 1}) {
            if (nb < 0 || nb >= m_bands)
                continue;
            const int m = m_count[nb];
            // Cells of the next band whose yaw interval meets [j, j+1) * 360 / n.
            const long long first = (static_cast<long long>(j) * m) / n;
            const long long last = (static_cast<long long>(j + 1) * m + n - 1) / n - 1;
            // first - 1 >= -1 and last + 1 <= m: one turn round the band at most.
            for (long long k = first - 1; k <= last + 1; ++k)
                f(m_start[nb] + int(k < 0 ? k + m : k >= m ? k - m : k));
        }
    }

    // Visits every cell within the cap of angular radius capDeg (cosine cosCap) round axis,
    // calling f(cell); the caller tests the cells further. Cells just outside may be visited too.
    template <typename F> void forCap(const Vec3 &axis, double capDeg, double cosCap, F f) const;
    // The yaw half-widths of caps on the bands depend on the pitch of the axis and the radius only,
    // so that the pictures of a row share them; a CapWidths given to the calls below keeps them.
    // One object serves one kind of call.
    class CapWidths {
      public:
        const std::vector<double> *find(double pitch, double capDeg) const {
            for (const Entry &e : m_entries)
                if (e.pitch == pitch && e.cap == capDeg)
                    return &e.half;
            return nullptr;
        }
        std::vector<double> &add(double pitch, double capDeg) {
            m_entries.push_back({pitch, capDeg, {}});
            return m_entries.back().half;
        }

      private:
        struct Entry {
            double pitch, cap;
            std::vector<double> half; // per band from the first the cap reaches; < 0 where it misses
        };
        std::vector<Entry> m_entries;
    };

    // The same cells as runs: f(band, first, last) with cell indices within the band.
    template <typename F>
    void forCapRanges(const Vec3 &axis, double capDeg, F f, CapWidths *widths = nullptr) const;
    // Runs as above of only cells whose centre lies surely within capDeg of axis: a small margin
    // keeps out the ones that rounding could put on either side. Cells just inside may be missed.
    template <typename F>
    void forInnerCapRanges(const Vec3 &axis, double capDeg, F f, CapWidths *widths = nullptr) const;

  private:
    int m_bands;
    std::vector<int> m_start, m_count;
    std::vector<double> m_pitch, m_share, m_sin, m_cos;
    std::vector<int> m_band;
    std::vector<Vec3> m_point;
};

template <typename F>
void SphereGrid::forCapRanges(const Vec3 &axis, double capDeg, F f, CapWidths *widths) const {
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const double step = stepDeg();
    const double ap = pitchOf(axis);
    const double ay = yawOf(axis);
    // A cell more on every side keeps the cells whose centre lies just inside.
    const double reach = capDeg + step;
    const double top = ap + reach;
    const double bottom = ap - reach;
    const int firstBand = top >= 90 ? 0 : std::max(0, int((90 - top) / step));
    const int lastBand = bottom <= -90 ? m_bands - 1 : std::min(m_bands - 1, int((90 - bottom) / step));
    const std::vector<double> *halves = widths ? widths->find(ap, capDeg) : nullptr;
    std::vector<double> own;
    if (!halves) {
        std::vector<double> &h = widths ? widths->add(ap, capDeg) : own;
        h.assign(size_t(std::max(0, lastBand - firstBand + 1)), -1);
        const double sinA = std::sin(ap * kRad), cosA = std::cos(ap * kRad);
        const double cosReach = std::cos(std::min(180.0, reach) * kRad);
        for (int b = firstBand; b <= lastBand; ++b) {
            const int n = m_count[b];
            const double cphi = m_cos[b];
            double half = 180; // yaw half-width of the cap on this band
            if (cosA * cphi > 1e-12) {
                const double c = (cosReach - m_sin[b] * sinA) / (cosA * cphi);
                if (c >= 1)
                    continue;
                if (c > -1)
                    half = std::acos(c) / kRad + 360.0 / n;
            }
            h[size_t(b - firstBand)] = half;
        }
        halves = &h;
    }
    for (int b = firstBand; b <= lastBand; ++b) {
        const double half = (*halves)[size_t(b - firstBand)];
        if (half < 0)
            continue;
        const int n = m_count[b];
        const double w = 360.0 / n;
        const int j0 = int(std::floor((ay - half + 180) / w));
        const int j1 = int(std::floor((ay + half + 180) / w));
        if (half >= 180 || j1 - j0 + 1 >= n) {
            f(b, 0, n - 1);
        } else if (j0 < 0) {
            f(b, j0 + n, n - 1);
            f(b, 0, j1);
        } else if (j1 >= n) {
            f(b, j0, n - 1);
            f(b, 0, j1 - n);
        } else {
            f(b, j0, j1);
        }
    }
}

template <typename F>
void SphereGrid::forInnerCapRanges(const Vec3 &axis, double capDeg, F f, CapWidths *widths) const {
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    // Far more than the rounding of the angles below (at worst some 1e-6 degrees where a cosine
    // comes close to 1), far less than a cell.
    constexpr double kMarginDeg = 1e-4;
    const double cap = capDeg - kMarginDeg;
    if (cap <= 0)
        return;
    const double step = stepDeg();
    const double ap = pitchOf(axis);
    const double ay = yawOf(axis);
    const int firstBand = std::max(0, int((90 - (ap + cap)) / step) - 1);
    const int lastBand = std::min(m_bands - 1, int((90 - (ap - cap)) / step) + 1);
    const std::vector<double> *halves = widths ? widths->find(ap, capDeg) : nullptr;
    std::vector<double> own;
    if (!halves) {
        std::vector<double> &h = widths ? widths->add(ap, capDeg) : own;
        h.assign(size_t(std::max(0, lastBand - firstBand + 1)), -1);
        const double sinA = std::sin(ap * kRad), cosA = std::cos(ap * kRad);
        const double cosCap = std::cos(cap * kRad);
        for (int b = firstBand; b <= lastBand; ++b) {
            if (std::abs(m_pitch[b] - ap) >= cap)
                continue;
            const double cphi = m_cos[b];
            // A cell centre at yaw distance d lies within the cap when cos d >= c.
            double half = 180;
            if (cosA * cphi > 1e-9) {
                const double c = (cosCap - m_sin[b] * sinA) / (cosA * cphi);
                if (c >= 1)
                    continue;
                if (c > -1)
                    half = std::acos(c) / kRad - kMarginDeg;
            } // else an axis at a pole: every centre of the band lies as far from it as its pitch says
            if (half <= 0)
                continue;
            h[size_t(b - firstBand)] = half;
        }
        halves = &h;
    }
    for (int b = firstBand; b <= lastBand; ++b) {
        const double half = (*halves)[size_t(b - firstBand)];
        if (half < 0)
            continue;
        const int n = m_count[b];
        const double w = 360.0 / n;
        if (half >= 180) {
            f(b, 0, n - 1);
            continue;
        }
        // Centres -180 + (j + 0.5) w within [ay - half, ay + half].
        const int j0 = int(std::ceil((ay - half + 180) / w - 0.5));
        const int j1 = int(std::floor((ay + half + 180) / w - 0.5));
        if (j1 < j0)
            continue;
        if (j1 - j0 + 1 >= n) {
            f(b, 0, n - 1);
        } else if (j0 < 0) {
            f(b, j0 + n, n - 1);
            if (j1 >= 0)
                f(b, 0, j1);
        } else if (j1 >= n) {
            if (j0 < n)
                f(b, j0, n - 1);
            f(b, 0, j1 - n);
        } else {
            f(b, j0, j1);
        }
    }
}

template <typename F> void SphereGrid::forCap(const Vec3 &axis, double capDeg, double, F f) const {
    forCapRanges(axis, capDeg, [&](int band, int first, int last) {
        const int s = m_start[band];
        for (int j = first; j <= last; ++j)
            f(s + j);
    });
}

} // namespace coverage
