#include "coverage/rowoverlap.h"

#include "coverage/checkgeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace coverage {

namespace {

// Pictures whose pitches lie this close together form one row (a preset may hold one picture of a
// row two degrees off; rows of a plan are at least seven degrees apart).
constexpr double kRowTolerance = 3.0;

std::optional<double> alongRow(const std::vector<Frame> &frames, const Row &row) {
    if (std::abs(row.pitch) >= 89.5)
        return std::nullopt; // a parallel that is a point has no neighbours along it
    struct Ext {
        double yaw, left, right;
        bool hit;
    };
    std::vector<Ext> ext;
    // Pictures of one pitch and roll have the same extents; the yaw only shifts them.
    struct Known {
        double pitch, roll;
        Ext e;
    };
    std::vector<Known> known;
    for (int i : row.members) {
        Ext e{wrap180(frames[i].yawDeg()), 0, 0, false};
        bool found = false;
        for (const Known &k : known)
            if (k.pitch == frames[i].pitchDeg() && k.roll == frames[i].rollDeg()) {
                e.left = k.e.left;
                e.right = k.e.right;
                e.hit = k.e.hit;
                found = true;
            }
        if (!found) {
            e.hit = parallelExtent(frames[i], row.pitch, &e.left, &e.right);
            known.push_back({frames[i].pitchDeg(), frames[i].rollDeg(), e});
        }
        ext.push_back(e);
    }
    std::sort(ext.begin(), ext.end(), [](const Ext &a, const Ext &b) { return a.yaw < b.yaw; });
    double worst = 100;
    const int n = int(ext.size());
    for (int k = 0; k < n; ++k) {
        const Ext &a = ext[k];
        const Ext &b = ext[(k + 1) % n];
        const bool fullA = a.left + a.right >= 360;
        const bool fullB = b.left + b.right >= 360;
        if (fullA || fullB)
            continue; // one of them sees the whole parallel
        double step = b.yaw - a.yaw;
        if (k + 1 >= n)
            step += 360;
        const double width = ((a.left + a.right) + (b.left + b.right)) / 2;
        if (width <= 0)
            continue;
        const double overlap = a.right + b.left - step;
        worst = std::min(worst, overlap / width * 100);
    }
    return worst;
}

// Pitch interval that one row covers along the meridian at yaw, the part that holds the row's own
// pitch; false when the row leaves its own pitch open there. spans is scratch space, kept by the
// caller so that the many meridians of a check allocate nothing.
// `members`: the row's pictures that may meet the meridian (all of them, or those near it).
bool rowSpan(const std::vector<Frame> &frames, const Row &row, const std::vector<int> &members,
             const std::vector<double> &reach, double yaw, const Vec3 &meridian,
             std::vector<std::pair<double, double>> &spans, double *lo, double *hi) {
    // The spans are kept as tangents of their pitches, which order the same way; a pitch in
    // degrees is needed only where spans part and for the result, which saves most arctangents.
    spans.clear();
    for (int i : members) {
        if (reach[i] < 180) {
            double d = std::abs(yaw - frames[i].yawDeg());
            while (d > 360)
                d -= 360;
            if (std::min(d, 360 - d) > reach[i])
                continue;
        }
        double l, h;
        if (frames[i].meridianSpanTangents(meridian, &l, &h))
            spans.push_back({l, h});
    }
    std::sort(spans.begin(), spans.end());
    const double eps = 1e-9;
    auto holdsPitch = [&](double cl, double ch) {
        return Frame::tangentPitch(cl) - eps <= row.pitch && row.pitch <= Frame::tangentPitch(ch) + eps;
    };
    double cl = 0, ch = 0;
    bool open = false;
    for (const auto &s : spans) {
        if (open && (s.first <= ch || Frame::tangentPitch(s.first) <= Frame::tangentPitch(ch) + eps)) {
            ch = std::max(ch, s.second);
            continue;
        }
        if (open && holdsPitch(cl, ch))
            break;
        cl = s.first;
        ch = s.second;
        open = true;
    }
    if (!open || !holdsPitch(cl, ch))
        return false;
    *lo = Frame::tangentPitch(cl);
    *hi = Frame::tangentPitch(ch);
    return true;
}

// How far from its own yaw each picture can reach a meridian, in degrees, a little more to be safe;
// 180 for a picture that may reach them all.
std::vector<double> meridianReach(const std::vector<Frame> &frames) {
    std::vector<double> reach(frames.size(), 180);
    // The meridians a picture meets form one interval of yaws round its own (it is convex and holds
    // no pole); its ends are found once per pitch and roll, as the yaw only turns the picture.
    struct Known {
        double pitch, roll, reach;
    };
    std::vector<Known> known;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame &f = frames[i];
        const double p = std::abs(f.pitchDeg());
        const double cap = f.capRadiusDeg();
        if (p + cap >= 89.9)
            continue;
        const double s = std::sin(cap * kRad) / std::cos(p * kRad);
        if (s >= 1)
            continue;
        // The bounding cap's reach; the frame itself often reaches much less far.
        double r = std::asin(s) / kRad;
        bool found = false;
        for (const Known &k : known)
            if (k.pitch == f.pitchDeg() && k.roll == f.rollDeg()) {
                r = k.reach;
                found = true;
                break;
            }
        if (!found) {
            double lo, hi;
            if (f.meridianSpan(f.yawDeg(), &lo, &hi)) {
                double ends = 0;
                for (double sign : {-1.0, 1.0}) {
                    double in = 0, out = r + 1; // the cap's reach bounds the frame's
                    for (int k = 0; k < 60; ++k) {
                        const double mid = (in + out) / 2;
                        (f.meridianSpan(f.yawDeg() + sign * mid, &lo, &hi) ? in : out) = mid;
                    }
                    ends = std::max(ends, out);
                }
                r = std::min(r, ends);
            }
            known.push_back({f.pitchDeg(), f.rollDeg(), r});
        }
        reach[i] = r + 0.01;
    }
    return reach;
}

// A row's span on one meridian, as rowSpan gives it.
struct MeridianSpan {
    bool hit = false;
    double lo = 0, hi = 0;
};

// Rows meet on the meridians every half degree from yaw -180; every dip found there is then
// narrowed down to its lowest point. A dip narrower than the step still lowers the sample
// next to it below its other neighbour, so none is passed over.
constexpr int kCoarseMeridians = 720;
constexpr double kCoarseStep = 360.0 / kCoarseMeridians;
// A dip is narrowed down on meridians at most this far from its coarse one (the fine samples
// reach a step to either side, the search a fine step beyond), with room to spare.
constexpr int kFine = 8;
constexpr double kDipWindow = 2 * kCoarseStep;
double coarseYaw(int k) {
    return -180 + kCoarseStep * k;
}

// A row's spans on the coarse meridians: each row meets the row above and the row below there, so
// they are worked out once per row.
std::vector<MeridianSpan> coarseSpans(const std::vector<Frame> &frames, const Row &row,
                                      const std::vector<double> &reach) {
    std::vector<MeridianSpan> out(kCoarseMeridians);
    std::vector<std::pair<double, double>> spans;
    for (int k = 0; k < kCoarseMeridians; ++k) {
        const double yaw = coarseYaw(k);
        const Vec3 m{std::cos(yaw * kRad), std::sin(yaw * kRad), 0};
        out[size_t(k)].hit =
            rowSpan(frames, row, row.members, reach, yaw, m, spans, &out[size_t(k)].lo, &out[size_t(k)].hi);
    }
    return out;
}

std::optional<double> betweenRows(const std::vector<Frame> &frames, const std::vector<double> &reach,
                                  const Row &upper, const Row &lower,
                                  const std::vector<MeridianSpan> &upperCoarse,
                                  const std::vector<MeridianSpan> &lowerCoarse, const Lens &lens) {
    std::vector<std::pair<double, double>> spans;
    // A dip is narrowed down within a degree round its meridian: only the pictures that can meet a
    // meridian there take part, which leaves the spans as they are and skips most of a long row.
    std::vector<int> upperNear, lowerNear;
    auto nearWindow = [&](const Row &row, double yaw, std::vector<int> &near) {
        near.clear();
        for (int i : row.members) {
            if (reach[i] < 180) {
                double d = std::abs(yaw - frames[i].yawDeg());
                while (d > 360)
                    d -= 360;
                if (std::min(d, 360 - d) > reach[i] + kDipWindow)
                    continue;
            }
            near.push_back(i);
        }
    };
    auto overlapAt = [&](double yaw) -> std::optional<double> {
        const Vec3 m{std::cos(yaw * kRad), std::sin(yaw * kRad), 0};
        double ul, uh, ll, lh;
        if (!rowSpan(frames, upper, upperNear, reach, yaw, m, spans, &ul, &uh) ||
            !rowSpan(frames, lower, lowerNear, reach, yaw, m, spans, &ll, &lh))
            return std::nullopt;
        return lh - ul;
    };
    std::vector<std::optional<double>> coarse(kCoarseMeridians);
    for (int k = 0; k < kCoarseMeridians; ++k) {
        const MeridianSpan &u = upperCoarse[size_t(k)];
        const MeridianSpan &l = lowerCoarse[size_t(k)];
        if (u.hit && l.hit)
            coarse[size_t(k)] = l.hi - u.lo;
    }
    std::optional<double> worst;
    auto take = [&](const std::optional<double> &o) {
        if (o && (!worst || *o < *worst))
            worst = o;
    };
    for (int k = 0; k < kCoarseMeridians; ++k) {
        const auto &o = coarse[size_t(k)];
        if (!o)
            continue;
        take(o);
        const auto &before = coarse[size_t((k + kCoarseMeridians - 1) % kCoarseMeridians)];
        const auto &after = coarse[size_t((k + 1) % kCoarseMeridians)];
        if ((before && *before < *o) || (after && *after < *o))
            continue;
        // A dip: its lowest point lies within a step of this meridian. Finer samples find the
        // stretch that holds it, a golden-section search the point (the overlap is a V or a
        // smooth trough there).
        const double yaw = coarseYaw(k);
        nearWindow(upper, yaw, upperNear);
        nearWindow(lower, yaw, lowerNear);
        const double fine = kCoarseStep / kFine;
        double bestYaw = yaw;
        std::optional<double> best = o;
        for (int i = -kFine; i <= kFine; ++i) {
            const auto f = overlapAt(yaw + i * fine);
            if (f && *f < *best) {
                best = f;
                bestYaw = yaw + i * fine;
            }
        }
        take(best);
        double a = bestYaw - fine, b = bestYaw + fine;
        const double g = (std::sqrt(5.0) - 1) / 2;
        double x1 = b - g * (b - a), x2 = a + g * (b - a);
        auto f1 = overlapAt(x1), f2 = overlapAt(x2);
        while (b - a > 1e-6) {
            take(f1);
            take(f2);
            // Where a meridian misses a row the search keeps to the side that meets both.
            if (f1 && (!f2 || *f1 < *f2)) {
                b = x2;
                x2 = x1;
                f2 = f1;
                x1 = b - g * (b - a);
                f1 = overlapAt(x1);
            } else {
                a = x1;
                x1 = x2;
                f1 = f2;
                x2 = a + g * (b - a);
                f2 = overlapAt(x2);
            }
        }
        take(f1);
        take(f2);
    }
    if (!worst)
        return std::nullopt;
    return *worst / lens.fov * 100;
}
} // namespace

std::vector<Row> rowsOf(const std::vector<Frame> &frames) {
    std::vector<int> order(frames.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return frames[a].pitchDeg() > frames[b].pitchDeg(); });
    std::vector<Row> rows;
    double first = 0;
    for (int i : order) {
        const double p = frames[i].pitchDeg();
        if (rows.empty() || first - p > kRowTolerance) {
            rows.push_back({});
            first = p;
        }
        rows.back().members.push_back(i);
    }
    for (Row &r : rows) {
        // The pitch most of the row shares: the median.
        std::vector<double> ps;
        for (int i : r.members)
            ps.push_back(frames[i].pitchDeg());
        std::sort(ps.begin(), ps.end());
        r.pitch = ps[ps.size() / 2];
    }
    return rows;
}

QVector<RowOverlap> rowOverlaps(const std::vector<Frame> &frames, const std::vector<Row> &rows,
                                const Lens &lens) {
    QVector<RowOverlap> out;
    for (const Row &r : rows) {
        RowOverlap ro;
        ro.pitch = r.pitch;
        ro.pictures = int(r.members.size());
        ro.alongPercent = alongRow(frames, r);
        out.append(ro);
    }
    const std::vector<double> reach = meridianReach(frames);
    std::vector<std::vector<MeridianSpan>> coarse;
    if (rows.size() > 1)
        for (const Row &r : rows)
            coarse.push_back(coarseSpans(frames, r, reach));
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
        const auto between = betweenRows(frames, reach, rows[k], rows[k + 1], coarse[k], coarse[k + 1], lens);
        out[int(k)].belowPercent = between;
        out[int(k) + 1].abovePercent = between;
    }
    return out;
}

std::optional<double> RowOverlap::overlapPercent() const {
    std::optional<double> m;
    for (const auto &v : {alongPercent, abovePercent, belowPercent})
        if (v && (!m || *v < *m))
            m = v;
    return m;
}

} // namespace coverage
