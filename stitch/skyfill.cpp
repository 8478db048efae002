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

// The moving sums of a ring: weight, row, row squared, colour and colour times row (3 each), in
// doubles since they run over many columns.
struct RingSums {
    double v[9] = {};
    RingSums &operator+=(const RingSums &o) {
        for (int i = 0; i < 9; ++i)
            v[i] += o.v[i];
        return *this;
    }
    RingSums &operator-=(const RingSums &o) {
        for (int i = 0; i < 9; ++i)
            v[i] -= o.v[i];
        return *this;
    }
};

// How the ring colours round column `col` change per row from the pole, into `slope`.
void rowSlope(const std::vector<RingSums> &ring, int col, int radius, double settled, float slope[3]) {
    // Weighted least squares of the ring colours round the column (a triangle twice the wide
    // radius across) on their row and their yaw together: the sky's change along the yaw (toward
    // the sun) is not taken for a change with the row where the edge rises along the yaw too.
    // Held back where the rows hardly spread.
    const int width = int(ring.size());
    const int reach = std::min(2 * radius, (width - 1) / 2);
    slope[0] = slope[1] = slope[2] = 0;
    double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0, sc[3] = {}, sxc[3] = {}, syc[3] = {};
    for (int k = -reach; k <= reach; ++k) {
        const double *v = ring[size_t(((col + k) % width + width) % width)].v;
        if (v[0] <= 0)
            continue;
        const double w = reach + 1 - std::abs(k), x = k, y = v[1];
        sw += w, sx += w * x, sy += w * y, sxx += w * x * x, sxy += w * x * y, syy += w * y * y;
        for (int ch = 0; ch < 3; ++ch) {
            sc[ch] += w * v[3 + ch];
            sxc[ch] += w * x * v[3 + ch];
            syc[ch] += w * y * v[3 + ch];
        }
    }
    if (sw <= 0)
        return;
    const double mx = sx / sw, my = sy / sw;
    const double vxx = sxx / sw - mx * mx, vxy = sxy / sw - mx * my, vyy = syy / sw - my * my + settled;
    const double det = vxx * vyy - vxy * vxy;
    if (det <= 0)
        return;
    for (int ch = 0; ch < 3; ++ch) {
        const double cx = sxc[ch] / sw - mx * sc[ch] / sw, cy = syc[ch] / sw - my * sc[ch] / sw;
        slope[ch] = float((vxx * cy - vxy * cx) / det);
    }
}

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
        cap->ringRowSum.assign(columns, 0);
        cap->ringCount.assign(columns, 0);
    }
    if (m_nadir.wanted) {
        m_lastCovered.assign(columns, -1);
        m_recent.assign(columns * size_t(m_ringRows), Colour());
        m_recentRow.assign(columns * size_t(m_ringRows), 0);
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
                m_sky.ringRowSum[size_t(c)] += y;
                ++count;
            }
        }
        if (m_nadir.wanted) {
            m_lastCovered[size_t(c)] = y;
            int &count = m_recentCount[size_t(c)];
            const size_t at = size_t(c) * size_t(m_ringRows) + size_t(count % m_ringRows);
            m_recent[at] = {p.r, p.g, p.b};
            m_recentRow[at] = m_height - 1 - y;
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
            int rows = 0;
            for (int k = 0; k < kept; ++k) {
                const Colour &v = m_recent[size_t(c) * size_t(m_ringRows) + size_t(k)];
                sum.r += v.r, sum.g += v.g, sum.b += v.b;
                rows += m_recentRow[size_t(c) * size_t(m_ringRows) + size_t(k)];
            }
            m_nadir.ringSum[size_t(c)] = sum;
            m_nadir.ringRowSum[size_t(c)] = rows;
            m_nadir.ringCount[size_t(c)] = kept;
        }
        // The ring buffer is done with.
        std::vector<Colour>().swap(m_recent);
        std::vector<int>().swap(m_recentRow);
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
    // Each column's ring: its mean colour at its mean row from the pole (weight 1 where the
    // column has one), and the pole's colour, the mean of them all.
    std::vector<RingSums> ring(n);
    double all[4] = {};
    for (size_t c = 0; c < n; ++c) {
        const int count = cap->ringCount[c];
        if (cap->edge[c] < 0 || count == 0)
            continue;
        const Colour &s = cap->ringSum[c];
        const double y = double(cap->ringRowSum[c]) / count;
        const double colour[3] = {double(s.r) / count, double(s.g) / count, double(s.b) / count};
        double *v = ring[c].v;
        v[0] = 1, v[1] = y, v[2] = y * y;
        for (int k = 0; k < 3; ++k) {
            v[3 + k] = colour[k];
            v[6 + k] = colour[k] * y;
            all[k] += colour[k];
        }
        all[3] += 1;
    }
    if (all[3] > 0)
        cap->pole = {float(all[0] / all[3]), float(all[1] / all[3]), float(all[2] / all[3])};
    // Twice a box: a triangle over the columns that have a ring, divided by its weight there.
    const auto smoothed = [&](int radius) { return circularBoxSum(circularBoxSum(ring, radius), radius); };
    const std::vector<RingSums> near = smoothed(m_nearRadius), far = smoothed(m_farRadius);
    cap->nearRing.assign(n, cap->pole);
    cap->nearRow.assign(n, 0);
    cap->perRow.assign(n, Colour());
    cap->farRing.assign(n, cap->pole);
    // How much the rows of the rings round a column must spread before their colours tell how the
    // sky changes per row: a ring's own depth, squared.
    const double settled = double(m_ringRows) * m_ringRows;
    for (size_t c = 0; c < n; ++c) {
        const double *a = near[c].v, *b = far[c].v;
        if (a[0] > 0) {
            cap->nearRing[c] = {float(a[3] / a[0]), float(a[4] / a[0]), float(a[5] / a[0])};
            cap->nearRow[c] = float(a[1] / a[0]);
        }
        if (b[0] <= 0)
            continue;
        cap->farRing[c] = {float(b[3] / b[0]), float(b[4] / b[0]), float(b[5] / b[0])};
        float slope[3];
        rowSlope(ring, int(c), m_farRadius, settled, slope);
        cap->perRow[c] = {slope[0], slope[1], slope[2]};
    }
    // The slope is followed no nearer the pole than the nearest ring round the column: beyond it
    // the fill turns into the pole's colour instead.
    cap->nearestRow.assign(n, 0);
    for (size_t c = 0; c < n; ++c) {
        float nearest = float(m_height);
        for (int k = -m_farRadius; k <= m_farRadius; ++k) {
            const size_t other = size_t(((int(c) + k) % m_width + m_width) % m_width);
            if (ring[other].v[0] > 0)
                nearest = std::min(nearest, float(ring[other].v[1]));
        }
        cap->nearestRow[c] = nearest;
    }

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
    std::vector<RingSums> lows(n);
    for (size_t c = 0; c < n; ++c)
        if (lowest[c] < big)
            lows[c].v[0] = 1, lows[c].v[1] = lowest[c];
    const std::vector<RingSums> lowSums = circularBoxSum(lows, radius);
    cap->smoothEdge.assign(n, 0);
    for (size_t c = 0; c < n; ++c) {
        const int e = cap->edge[c];
        if (e < 0)
            continue;
        const double *l = lowSums[c].v;
        const float mean = l[0] > 0 ? float(l[1] / l[0]) : float(e);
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

SkyFill::Colour SkyFill::ringColour(const Cap &cap, int col, int fromPole) const {
    const size_t c = size_t(col);
    const float rows = std::max(float(fromPole), cap.nearestRow[c]) - cap.nearRow[c];
    const Colour &at = cap.nearRing[c], &slope = cap.perRow[c];
    return {at.r + slope.r * rows, at.g + slope.g * rows, at.b + slope.b * rows};
}

SkyFill::Colour SkyFill::capColour(const Cap &cap, int col, int fromPole) const {
    const float edge = std::max(1.0f, cap.smoothEdge[size_t(col)]);
    const float t = std::min(1.0f, (fromPole + 0.5f) / edge);
    // Toward the pole the widely smoothed ring takes over, so that no column's colour runs up to
    // the pole as a ray; all of it turns into the pole's colour there.
    const float near = smoothstep(2 * t - 1), toRing = smoothstep(t);
    const Colour a = ringColour(cap, col, fromPole), &b = cap.farRing[size_t(col)];
    const Colour ring{b.r + (a.r - b.r) * near, b.g + (a.g - b.g) * near, b.b + (a.b - b.b) * near};
    return {cap.pole.r + (ring.r - cap.pole.r) * toRing, cap.pole.g + (ring.g - cap.pole.g) * toRing,
            cap.pole.b + (ring.b - cap.pole.b) * toRing};
}

SkyFill::Colour SkyFill::feathered(const Cap &cap, int col, int fromPole, int fromEdge, Colour pixel) const {
    const float w = smoothstep((fromEdge + 1.0f) / (m_featherRows + 1.0f));
    const Colour ring = ringColour(cap, col, fromPole);
    return {ring.r + (pixel.r - ring.r) * w, ring.g + (pixel.g - ring.g) * w,
            ring.b + (pixel.b - ring.b) * w};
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
                out = feathered(*cap, c, fromPole, fromPole - edge, out);
            }
        }
        rgb[3 * c] = level(out.r);
        rgb[3 * c + 1] = level(out.g);
        rgb[3 * c + 2] = level(out.b);
    }
}
