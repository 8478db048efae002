#include "stitch/skyfill.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

bool covered(const SkyFill::Pixel &p) {
    return p.alpha >= 0.5f;
}

// 0 at 0, 1 at 1, flat at both ends: the fill meets the ring without a kink and the pole
// without a point.
float smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A circular moving sum over `radius` columns each side (the whole ring when it is wider).
template <typename T> std::vector<T> circularBoxSum(const std::vector<T> &values, int radius) {
    const int n = int(values.size());
    std::vector<T> sums(values.size(), T());
    if (n == 0)
        return sums;
    if (2 * radius + 1 >= n) {
        T total = T();
        for (const T &v : values)
            total += v;
        std::fill(sums.begin(), sums.end(), total);
        return sums;
    }
    T running = T();
    for (int k = -radius; k <= radius; ++k)
        running += values[size_t((k + n) % n)];
    for (int c = 0; c < n; ++c) {
        sums[size_t(c)] = running;
        running -= values[size_t((c - radius + n) % n)];
        running += values[size_t((c + radius + 1) % n)];
    }
    return sums;
}

// Three sums at once, in doubles: the moving sums run over many columns.
struct Sum3 {
    double r = 0, g = 0, b = 0, weight = 0;
    Sum3 &operator+=(const Sum3 &o) {
        r += o.r, g += o.g, b += o.b, weight += o.weight;
        return *this;
    }
    Sum3 &operator-=(const Sum3 &o) {
        r -= o.r, g -= o.g, b -= o.b, weight -= o.weight;
        return *this;
    }
};

} // namespace

SkyFill::SkyFill(int width, int height, CapFill what)
    : m_width(std::max(1, width)), m_height(std::max(1, height)),
      // About 0.7 degrees of ring, 1.4 of feather; the ring lightly smoothed over a degree each
      // side, widely over 15 (both twice, a triangle of twice that).
      m_ringRows(std::max(2, m_height / 256)), m_featherRows(std::max(3, m_height / 128)),
      m_nearRadius(std::max(1, m_width / 360)), m_farRadius(std::max(2, m_width / 24)) {
    const size_t columns = size_t(m_width);
    for (Cap *cap : {&m_sky, &m_nadir}) {
        cap->wanted = cap == &m_sky ? what.sky : what.nadir;
        if (!cap->wanted)
            continue;
        cap->edge.assign(columns, -1);
        cap->ringSum.assign(columns, Colour());
        cap->ringCount.assign(columns, 0);
    }
    if (m_nadir.wanted) {
        m_lastCovered.assign(columns, -1);
        m_recent.assign(columns * size_t(m_ringRows), Colour());
        m_recentCount.assign(columns, 0);
    }
}

void SkyFill::gather(const Pixel *row) {
    const int y = m_gathered++;
    if (y >= m_height)
        return;
    for (int c = 0; c < m_width; ++c) {
        const Pixel &p = row[c];
        if (!covered(p))
            continue;
        if (m_sky.wanted) {
            int &edge = m_sky.edge[size_t(c)];
            if (edge < 0)
                edge = y;
            int &count = m_sky.ringCount[size_t(c)];
            if (count < m_ringRows) {
                Colour &sum = m_sky.ringSum[size_t(c)];
                sum.r += p.r, sum.g += p.g, sum.b += p.b;
                ++count;
            }
        }
        if (m_nadir.wanted) {
            m_lastCovered[size_t(c)] = y;
            int &count = m_recentCount[size_t(c)];
            m_recent[size_t(c) * size_t(m_ringRows) + size_t(count % m_ringRows)] = {p.r, p.g, p.b};
            ++count;
        }
    }
}

void SkyFill::finish() {
    if (m_nadir.wanted) {
        for (int c = 0; c < m_width; ++c) {
            const int last = m_lastCovered[size_t(c)];
            if (last < 0)
                continue;
            m_nadir.edge[size_t(c)] = m_height - 1 - last;
            const int kept = std::min(m_recentCount[size_t(c)], m_ringRows);
            Colour sum;
            for (int k = 0; k < kept; ++k) {
                const Colour &v = m_recent[size_t(c) * size_t(m_ringRows) + size_t(k)];
                sum.r += v.r, sum.g += v.g, sum.b += v.b;
            }
            m_nadir.ringSum[size_t(c)] = sum;
            m_nadir.ringCount[size_t(c)] = kept;
        }
        // The ring buffer is done with.
        std::vector<Colour>().swap(m_recent);
    }
    finishCap(&m_sky);
    finishCap(&m_nadir);
    m_share.skyPercent = m_sky.percent;
    m_share.nadirPercent = m_nadir.percent;
}

void SkyFill::finishCap(Cap *cap) const {
    if (!cap->wanted)
        return;
    const size_t n = size_t(m_width);
    // The ring colour per column (weight 1 where the column has one) and the pole's colour.
    std::vector<Sum3> ring(n);
    Sum3 all;
    for (size_t c = 0; c < n; ++c) {
        const int count = cap->ringCount[c];
        if (cap->edge[c] < 0 || count == 0)
            continue;
        const Colour &s = cap->ringSum[c];
        ring[c] = {double(s.r) / count, double(s.g) / count, double(s.b) / count, 1};
        all += ring[c];
    }
    if (all.weight > 0)
        cap->pole = {float(all.r / all.weight), float(all.g / all.weight), float(all.b / all.weight)};
    // Twice a box: a triangle over the columns that have a ring, divided by its weight there.
    const auto smoothed = [&](int radius) {
        const std::vector<Sum3> sums = circularBoxSum(circularBoxSum(ring, radius), radius);
        std::vector<Colour> colours(n, cap->pole);
        for (size_t c = 0; c < n; ++c)
            if (sums[c].weight > 0)
                colours[c] = {float(sums[c].r / sums[c].weight), float(sums[c].g / sums[c].weight),
                              float(sums[c].b / sums[c].weight)};
        return colours;
    };
    cap->nearRing = smoothed(m_nearRadius);
    cap->farRing = smoothed(m_farRadius);

    // The edge smoothed so that the fill's rise toward the pole runs in smooth rings rather than
    // following every corner of the pictures: the lowest edge near each column, then averaged.
    // Each average holds only minima of windows that contain the column, so it never passes
    // below the column's own edge (the fill meets the pictures at the ring colour).
    const int radius = std::max(1, m_width / 72);
    const int big = m_height + 1;
    std::vector<int> lowest(n, big);
    for (size_t c = 0; c < n; ++c) {
        int low = big;
        for (int k = -radius; k <= radius; ++k) {
            const int e = cap->edge[size_t((int(c) + k) % m_width + m_width) % n];
            if (e >= 0)
                low = std::min(low, e);
        }
        lowest[c] = low;
    }
    std::vector<Sum3> lows(n);
    for (size_t c = 0; c < n; ++c)
        if (lowest[c] < big)
            lows[c] = {double(lowest[c]), 0, 0, 1};
    const std::vector<Sum3> lowSums = circularBoxSum(lows, radius);
    cap->smoothEdge.assign(n, 0);
    for (size_t c = 0; c < n; ++c) {
        const int e = cap->edge[c];
        if (e < 0)
            continue;
        const float mean = lowSums[c].weight > 0 ? float(lowSums[c].r / lowSums[c].weight) : float(e);
        cap->smoothEdge[c] = std::min(mean, float(e));
    }

    // The cap's surface: above the edge's latitude, (1 - sin(latitude)) / 2 of the sphere.
    double share = 0;
    for (size_t c = 0; c < n; ++c) {
        const int e = cap->edge[c];
        if (e <= 0)
            continue;
        const double latitude = (90.0 - 180.0 * e / m_height) * pi / 180;
        share += (1 - std::sin(latitude)) / 2;
    }
    cap->percent = 100 * share / m_width;
}

SkyFill::Colour SkyFill::capColour(const Cap &cap, int col, int fromPole) const {
    const float edge = std::max(1.0f, cap.smoothEdge[size_t(col)]);
    const float t = std::min(1.0f, (fromPole + 0.5f) / edge);
    // Toward the pole the widely smoothed ring takes over, so that no column's colour runs up to
    // the pole as a ray; all of it turns into the pole's colour there.
    const float near = smoothstep(2 * t - 1), toRing = smoothstep(t);
    const Colour &a = cap.nearRing[size_t(col)], &b = cap.farRing[size_t(col)];
    const Colour ring{b.r + (a.r - b.r) * near, b.g + (a.g - b.g) * near, b.b + (a.b - b.b) * near};
    return {cap.pole.r + (ring.r - cap.pole.r) * toRing, cap.pole.g + (ring.g - cap.pole.g) * toRing,
            cap.pole.b + (ring.b - cap.pole.b) * toRing};
}

SkyFill::Colour SkyFill::feathered(const Cap &cap, int col, int fromEdge, Colour pixel) const {
    const float w = smoothstep((fromEdge + 1.0f) / (m_featherRows + 1.0f));
    const Colour &ring = cap.nearRing[size_t(col)];
    return {ring.r + (pixel.r - ring.r) * w, ring.g + (pixel.g - ring.g) * w, ring.b + (pixel.b - ring.b) * w};
}

void SkyFill::fill(int row, const Pixel *pixels, quint8 *rgb) const {
    const auto level = [](float v) { return quint8(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    for (int c = 0; c < m_width; ++c) {
        const Pixel &p = pixels[c];
        const bool isCovered = covered(p);
        Colour out = isCovered ? Colour{p.r, p.g, p.b} : Colour{};
        bool filled = false;
        for (const Cap *cap : {&m_sky, &m_nadir}) {
            if (!cap->wanted)
                continue;
            const int edge = cap->edge[size_t(c)];
            if (edge <= 0)
                continue;
            const int fromPole = cap == &m_sky ? row : m_height - 1 - row;
            if (fromPole < edge) {
                out = capColour(*cap, c, fromPole);
                filled = true;
            } else if (isCovered && !filled && fromPole - edge < m_featherRows) {
                out = feathered(*cap, c, fromPole - edge, out);
            }
        }
        rgb[3 * c] = level(out.r);
        rgb[3 * c + 1] = level(out.g);
        rgb[3 * c + 2] = level(out.b);
    }
}
