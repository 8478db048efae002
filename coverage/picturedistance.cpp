#include "coverage/picturedistance.h"

#include "coverage/checkgeometry.h"

#include <algorithm>
#include <cmath>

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

Vec3 PictureDistance::farthestNear(Vec3 q, double *dist) const {
    Nearby nearby;
    double d = distance(q, &nearby);
    double step = std::min(0.5, std::max(d / 2, 0.05));
    while (step > 0.002) {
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
                d = cd;
                q = cand;
                moved = true;
                break;
            }
        }
        if (!moved)
            step /= 2;
    }
    *dist = d;
    return q;
}

} // namespace coverage
