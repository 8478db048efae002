#include "coverage/picturedistance.h"

#include "coverage/checkgeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace coverage {

double PictureDistance::distance(const Vec3 &q, Nearby *nearby) const {
    double best = 180;
    double cosBest = -1, sinBest = 0;
    int nearest = -1;
    auto visit = [&](int i) {
        const Frame &f = m_frames[size_t(i)];
        // The whole frame lies farther than what is already found when the angle to its axis
        // exceeds best + cap, i.e. its cosine is below cos(best) cos(cap) - sin(best) sin(cap).
        if (best + f.capRadiusDeg() < 180 && dot(q, f.axis()) < cosBest * f.cosCap() - sinBest * f.sinCap())
            return;
        const double d = f.distanceDeg(q);
        if (d < best) {
            best = d;
            nearest = i;
            cosBest = std::cos(best * kRad);
            sinBest = std::sin(best * kRad);
        }
    };
    const int count = int(m_frames.size());
    const int first = nearby && nearby->hint >= 0 && nearby->hint < count ? nearby->hint : -1;
    if (first >= 0)
        visit(first);
    // A picture not kept lies more than radius + its cap from the centre, so more than
    // radius - angle(q, centre) + its cap from q: farther than best when that is at least best.
    if (nearby && first >= 0 && nearby->radius >= 0 && best + angleDeg(q, nearby->centre) <= nearby->radius) {
        for (int i : nearby->pictures)
            if (i != first)
                visit(i);
    } else if (nearby && best < 180) {
        // All pictures, keeping on the way those within radius + their cap of q; the distance
        // can only shrink below what the hint gave.
        nearby->centre = q;
        nearby->radius = best + kNearbyMargin;
        nearby->pictures.clear();
        const bool all = nearby->radius >= 180;
        const double cr = std::cos(nearby->radius * kRad), sr = std::sin(nearby->radius * kRad);
        for (int i = 0; i < count; ++i) {
            const Frame &f = m_frames[size_t(i)];
            if (all || f.capRadiusDeg() + nearby->radius >= 180 ||
                dot(q, f.axis()) >= cr * f.cosCap() - sr * f.sinCap() - 1e-12)
                nearby->pictures.push_back(i);
            if (i != first)
                visit(i);
        }
    } else {
        for (int i = 0; i < count; ++i)
            if (i != first)
                visit(i);
    }
    if (nearby && nearest >= 0)
        nearby->hint = nearest;
    return best;
}

bool PictureDistance::ridgeStep(Vec3 &q, double &d, double step, Nearby &nearby) const {
    const Vec3 ref = std::abs(q.z) < 0.9 ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    const Vec3 a = normalized(cross(q, ref));
    const Vec3 b = cross(q, a);
    // The pictures that are (nearly) the nearest, and how fast the distance to each grows
    // along a and b.
    constexpr double kH = 1e-5; // degrees
    const double h = std::tan(kH * kRad);
    auto along = [&](double u, double v) {
        return normalized({q.x + u * a.x + v * b.x, q.y + u * a.y + v * b.y, q.z + u * a.z + v * b.z});
    };
    const Vec3 pa = along(h, 0), ma = along(-h, 0), pb = along(0, h), mb = along(0, -h);
    std::vector<std::pair<double, double>> slopes;
    for (const Frame &f : m_frames) {
        if (f.distanceDeg(q) > d + step)
            continue;
        const double gu = (f.distanceDeg(pa) - f.distanceDeg(ma)) / (2 * kH);
        const double gv = (f.distanceDeg(pb) - f.distanceDeg(mb)) / (2 * kH);
        const double n = std::hypot(gu, gv);
        if (n > 1e-9)
            slopes.push_back({gu / n, gv / n});
    }
    if (slopes.empty())
        return false;
    // The direction in which the slowest of them grows fastest: one of the slopes, or the
    // bisector of two of them.
    double bestU = 0, bestV = 0, bestRate = 1e-6;
    auto consider = [&](double u, double v) {
        const double n = std::hypot(u, v);
        if (n < 1e-12)
            return;
        u /= n;
        v /= n;
        double rate = 2;
        for (const auto &g : slopes)
            rate = std::min(rate, g.first * u + g.second * v);
        if (rate > bestRate) {
            bestRate = rate;
            bestU = u;
            bestV = v;
        }
    };
    for (size_t i = 0; i < slopes.size(); ++i) {
        consider(slopes[i].first, slopes[i].second);
        for (size_t j = i + 1; j < slopes.size(); ++j)
            consider(slopes[i].first + slopes[j].first, slopes[i].second + slopes[j].second);
    }
    if (bestRate <= 1e-6)
        return false; // a top: every way down
    for (double s = 0.5; s > 1e-6; s /= 2) {
        const double t = std::tan(s * kRad);
        const Vec3 cand = along(t * bestU, t * bestV);
        const double cd = distance(cand, &nearby);
        if (cd > d + 1e-9) {
            q = cand;
            d = cd;
            return true;
        }
    }
    return false;
}

Vec3 PictureDistance::farthestNear(Vec3 q, double *dist) const {
    Nearby nearby;
    double d = distance(q, &nearby);
    double step = std::min(0.5, std::max(d / 2, 0.05));
    int moves = 0;
    // Where the climb stood two moves ago: along a narrow ridge the eight directions zigzag
    // across it, and the two moves together point along it.
    Vec3 trail = q;
    int sinceTrail = 0;
    while (step > 0.002 && moves < kMaxMoves) {
        bool moved = false;
        // A tangent basis at q; any will do, the search tries eight directions.
        const Vec3 ref = std::abs(q.z) < 0.9 ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
        const Vec3 a = normalized(cross(q, ref));
        const Vec3 b = cross(q, a);
        const double t = std::tan(step * kRad);
        for (int k = 0; k < 8; ++k) {
            const double ang = k * kPi / 4;
            const Vec3 cand = normalized({q.x + t * (std::cos(ang) * a.x + std::sin(ang) * b.x),
                                          q.y + t * (std::cos(ang) * a.y + std::sin(ang) * b.y),
                                          q.z + t * (std::cos(ang) * a.z + std::sin(ang) * b.z)});
            const double cd = distance(cand, &nearby);
            if (cd > d + 1e-9) {
                ++moves;
                const double gain = cd - d;
                d = cd;
                q = cand;
                moved = true;
                // Little gain for the step: the climb crosses a ridge; go along it instead.
                if (gain < kRidgeGain * step && ridgeStep(q, d, step, nearby))
                    ++moves;
                break;
            }
        }
        if (!moved && ridgeStep(q, d, step, nearby)) {
            ++moves;
            moved = true;
        }
        if (!moved) {
            step /= 2;
            trail = q;
            sinceTrail = 0;
            continue;
        }
        if (++sinceTrail < 2)
            continue;
        // Onwards along the last two moves, twice as far each time while that climbs.
        const Vec3 from = q;
        const Vec3 v{q.x - trail.x, q.y - trail.y, q.z - trail.z};
        for (double m = 1; m <= 64 && moves < kMaxMoves; m *= 2) {
            const Vec3 cand = normalized({from.x + m * v.x, from.y + m * v.y, from.z + m * v.z});
            const double cd = distance(cand, &nearby);
            if (!(cd > d + 1e-9))
                break;
            ++moves;
            d = cd;
            q = cand;
        }
        trail = q;
        sinceTrail = 0;
    }
    *dist = d;
    return q;
}

} // namespace coverage
