#include "coverage/coverage.h"

#include "coverage/frame.h"
#include "coverage/spheregrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <queue>
#include <utility>
#include <vector>

namespace coverage {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

// Pictures whose pitches lie this close together form one row (a preset may hold one picture of a
// row two degrees off; rows of a plan are at least seven degrees apart).
constexpr double kRowTolerance = 3.0;
// A picture this close to a pole is that pole's picture: the plan covers the pole on purpose.
constexpr double kPolePitch = 85.0;
// Most extra pictures a single gap may get, a guard against a lens too small for any sense.
constexpr int kMaxFixPerGap = 2000;

double wrap180(double deg) {
    double d = std::fmod(deg + 180, 360.0);
    if (d < 0)
        d += 360;
    return d - 180;
}

Position writablePosition(double yaw, double pitch) {
    int y = int(std::lround(yaw));
    y = int(wrap180(y));
    const int p = std::clamp(int(std::lround(pitch)), -90, 90);
    return {y, p};
}

// Yaw extents left and right of the picture's own yaw along the parallel at `pitch`, in degrees;
// 180 on both sides when the whole parallel lies inside. False when the parallel misses the
// picture's yaw altogether.
bool parallelExtent(const Frame &f, double pitch, double *left, double *right) {
    const double y0 = f.yawDeg();
    if (!f.contains(direction(y0, pitch)))
        return false;
    auto side = [&](double sign) {
        const double coarse = 0.5;
        double inside = 0;
        for (double t = coarse; t <= 180; t += coarse) {
            if (!f.contains(direction(y0 + sign * t, pitch))) {
                double lo = inside, hi = t;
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

struct Checker {
    const SphereGrid &grid;
    std::vector<Frame> frames;

    explicit Checker(const SphereGrid &g) : grid(g) {}

    void mark(const Frame &f, std::vector<unsigned char> &covered) const {
        grid.forCap(f.axis(), f.capRadiusDeg(), f.cosCap(), [&](int c) {
            if (!covered[c] && f.contains(grid.point(c)))
                covered[c] = 1;
        });
    }

    // Marks what all pictures cover. Overlapping pictures would test the same cells again and
    // again; instead each band keeps, for every cell, a link to the next cell still open (with
    // path halving), so that a picture only visits open cells.
    void markAll(std::vector<unsigned char> &covered) const {
        // Slot of cell c in band b is c + b; each band ends in a slot of its own.
        std::vector<int> next(grid.size() + grid.bands());
        for (size_t i = 0; i < next.size(); ++i)
            next[i] = int(i);
        auto find = [&](int slot) {
            while (next[slot] != slot) {
                next[slot] = next[next[slot]];
                slot = next[slot];
            }
            return slot;
        };
        // First the cells round each axis that lie inside for sure, without a test: with the
        // pictures' usual overlap they are most of the sky, and the full tests below then skip them.
        SphereGrid::CapWidths innerWidths, outerWidths;
        for (const Frame &f : frames) {
            grid.forInnerCapRanges(f.axis(), f.innerRadiusDeg(), [&](int band, int first, int last) {
                const int base = grid.bandStart(band) + band;
                for (int slot = find(base + first); slot <= base + last; slot = find(slot + 1)) {
                    covered[slot - band] = 1;
                    next[slot] = slot + 1;
                }
            }, &innerWidths);
        }
        for (const Frame &f : frames) {
            grid.forCapRanges(f.axis(), f.capRadiusDeg(), [&](int band, int first, int last) {
                const int base = grid.bandStart(band) + band;
                for (int slot = find(base + first); slot <= base + last; slot = find(slot + 1)) {
                    const int c = slot - band;
                    if (f.contains(grid.point(c))) {
                        covered[c] = 1;
                        next[slot] = slot + 1;
                    }
                }
            }, &outerWidths);
        }
    }

    // What a run of distance look-ups near one another keeps between calls: the nearest picture
    // of the last look-up, tried first (neighbouring points mostly share it, and once it is known
    // nearly all others drop out on one dot product), and the pictures that can matter anywhere
    // within `radius` degrees less the distance found of `centre`, so that the look-ups near it
    // go through those only.
    struct Nearby {
        int hint = -1;
        Vec3 centre;
        double radius = -1;
        std::vector<int> pictures;
    };
    // How far round a look-up point the kept pictures reach beyond its distance: far enough for
    // the next cells of a region and for a climb to its farthest point.
    static constexpr double kNearbyMargin = 15.0;

    // Exact distance in degrees from q to the nearest picture (180 without pictures).
    double distance(const Vec3 &q, Nearby *nearby = nullptr) const {
        double best = 180;
        double cosBest = -1, sinBest = 0;
        int nearest = -1;
        auto visit = [&](int i) {
            const Frame &f = frames[size_t(i)];
            // The whole frame lies farther than what is already found when the angle to its axis
            // exceeds best + cap, i.e. its cosine is below cos(best) cos(cap) - sin(best) sin(cap).
            if (best + f.capRadiusDeg() < 180 &&
                dot(q, f.axis()) < cosBest * f.cosCap() - sinBest * f.sinCap())
                return;
            const double d = f.distanceDeg(q);
            if (d < best) {
                best = d;
                nearest = i;
                cosBest = std::cos(best * kRad);
                sinBest = std::sin(best * kRad);
            }
        };
        const int count = int(frames.size());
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
                const Frame &f = frames[size_t(i)];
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

    // Pictures in whole degrees that leave no cell of `cells` open; they are marked in `covered`.
    // Two ways are tried and the one with fewer pictures wins: pictures aimed one by one at the
    // open point farthest from covered sky (best for round gaps), and rows of pictures laid
    // across the gap's band of pitches, then the same aiming for what they leave (best for
    // rings between rows). Either way pictures that turn out to add nothing are dropped.
    QVector<Position> closeGap(const std::vector<int> &cells, std::vector<unsigned char> &covered, const Lens &lens,
                               const Vec3 &centre, const std::vector<double> &edgeDistance) const {
        std::vector<int> open;
        for (int c : cells)
            if (!covered[c])
                open.push_back(c);
        if (open.empty())
            return {};
        std::vector<unsigned char> aimed = covered;
        QVector<Position> byAiming = aimAt(open, aimed, lens, centre, edgeDistance, {});
        prune(open, covered, lens, byAiming);
        std::vector<unsigned char> rowed = covered;
        QVector<Position> byRows = rowsAcross(open, rowed, lens);
        byRows = aimAt(open, rowed, lens, centre, edgeDistance, byRows);
        prune(open, covered, lens, byRows);
        const QVector<Position> &best = byRows.size() < byAiming.size() ? byRows : byAiming;
        for (const Position &p : best)
            mark(Frame(p.yaw, p.pitch, 0, lens.foh, lens.fov), covered);
        return best;
    }

    // Adds to `fix` pictures aimed at the farthest open cell until none is open.
    QVector<Position> aimAt(const std::vector<int> &cells, std::vector<unsigned char> &covered, const Lens &lens,
                            const Vec3 &centre, const std::vector<double> &edgeDistance,
                            QVector<Position> fix) const {
        std::vector<int> open;
        std::vector<double> dist;
        for (int c : cells)
            if (!covered[c]) {
                open.push_back(c);
                dist.push_back(edgeDistance[c]);
            }
        if (open.empty())
            return fix;
        // A cell that lies farther than the largest distance plus the cap from a new picture's
        // axis keeps its distance: one cosine per picture then spares the cells far from it
        // their own (the margin is far above the rounding of either cosine).
        auto farBound = [](const Frame &f, double largest) {
            const double reach = largest + f.capRadiusDeg();
            return reach >= 180 ? -2.0 : std::cos(reach * kRad) - 1e-12;
        };
        // Distances are kept up to date against the new pictures only: the plan's own do not move.
        for (const Position &p : fix) {
            const Frame f(p.yaw, p.pitch, 0, lens.foh, lens.fov);
            const double bound = farBound(f, *std::max_element(dist.begin(), dist.end()));
            for (size_t i = 0; i < open.size(); ++i)
                if (dot(grid.point(open[i]), f.axis()) > bound)
                    dist[i] = std::min(dist[i], f.distanceDeg(grid.point(open[i])));
        }
        Vec3 aim = centre;
        if (covered[grid.cellAt(yawOf(centre), pitchOf(centre))] || !fix.isEmpty())
            aim = grid.point(open[std::max_element(dist.begin(), dist.end()) - dist.begin()]);
        int added = 0;
        std::vector<int> still;
        std::vector<double> stillDist;
        while (!open.empty() && added++ < kMaxFixPerGap) {
            const Position pos = writablePosition(yawOf(aim), pitchOf(aim));
            fix.append(pos);
            const Frame f(pos.yaw, pos.pitch, 0, lens.foh, lens.fov);
            mark(f, covered);
            const double bound = farBound(f, *std::max_element(dist.begin(), dist.end()));
            still.clear();
            stillDist.clear();
            for (size_t i = 0; i < open.size(); ++i) {
                const int c = open[i];
                if (covered[c])
                    continue;
                double d = dist[i];
                if (dot(grid.point(c), f.axis()) > bound) {
                    const double reach = d + f.capRadiusDeg();
                    if (reach >= 180 || dot(grid.point(c), f.axis()) > std::cos(reach * kRad))
                        d = std::min(d, f.distanceDeg(grid.point(c)));
                }
                still.push_back(c);
                stillDist.push_back(d);
            }
            open.swap(still);
            dist.swap(stillDist);
            if (!open.empty())
                aim = grid.point(open[std::max_element(dist.begin(), dist.end()) - dist.begin()]);
        }
        return fix;
    }

    // Rows of pictures over the gap's pitches, each picture kept only where it sees open sky.
    QVector<Position> rowsAcross(const std::vector<int> &cells, std::vector<unsigned char> &covered,
                                 const Lens &lens) const {
        QVector<Position> fix;
        double lo = 90, hi = -90;
        for (int c : cells) {
            lo = std::min(lo, grid.pitch(c));
            hi = std::max(hi, grid.pitch(c));
        }
        const double half = grid.stepDeg() / 2;
        lo = std::max(-90.0, lo - half);
        hi = std::min(90.0, hi + half);
        const double rowStep = 0.85 * lens.fov;
        const int rows = std::max(1, int(std::ceil((hi - lo) / rowStep)));
        auto seesOpen = [&](const Frame &f) {
            bool any = false;
            grid.forCap(f.axis(), f.capRadiusDeg(), f.cosCap(), [&](int c) {
                any = any || (!covered[c] && f.contains(grid.point(c)));
            });
            return any;
        };
        for (int k = 0; k < rows; ++k) {
            const int pitch = int(std::lround(lo + (k + 0.5) * (hi - lo) / rows));
            double left = 0, right = 0;
            const Frame probe(0, pitch, 0, lens.foh, lens.fov);
            int count = 1;
            if (std::abs(pitch) < 89.5 && parallelExtent(probe, pitch, &left, &right) && left + right < 360)
                count = std::max(1, int(std::ceil(360 / (0.9 * (left + right)))));
            for (int i = 0; i < count; ++i) {
                const Position pos = writablePosition(i * 360.0 / count, pitch);
                const Frame f(pos.yaw, pos.pitch, 0, lens.foh, lens.fov);
                if (!seesOpen(f))
                    continue;
                fix.append(pos);
                mark(f, covered);
            }
        }
        return fix;
    }

    // Drops, last first, every picture whose open sky the others see as well.
    void prune(const std::vector<int> &cells, const std::vector<unsigned char> &covered, const Lens &lens,
               QVector<Position> &fix) const {
        std::vector<int> open;
        for (int c : cells)
            if (!covered[c])
                open.push_back(c);
        std::vector<Frame> frames;
        for (const Position &p : fix)
            frames.emplace_back(p.yaw, p.pitch, 0, lens.foh, lens.fov);
        // Each picture looks only at the open cells round its axis: in cell order they are found
        // band by band by bisection. The order comes from a pass over a map of the sky, cheaper
        // than a sort.
        {
            std::vector<unsigned char> isOpen(size_t(grid.size()), 0);
            for (int c : open)
                isOpen[size_t(c)] = 1;
            open.clear();
            const unsigned char *first = isOpen.data();
            const unsigned char *end = first + isOpen.size();
            for (const unsigned char *p = first; p < end; ++p) {
                p = static_cast<const unsigned char *>(std::memchr(p, 1, size_t(end - p)));
                if (!p)
                    break;
                open.push_back(int(p - first));
            }
        }
        std::vector<int> seenBy(open.size(), 0);
        std::vector<std::vector<int>> sees(frames.size());
        for (size_t j = 0; j < frames.size(); ++j)
            grid.forCapRanges(frames[j].axis(), frames[j].capRadiusDeg(), [&](int band, int first, int last) {
                const int s = grid.bandStart(band);
                auto from = std::lower_bound(open.begin(), open.end(), s + first);
                for (auto it = from; it != open.end() && *it <= s + last; ++it) {
                    const size_t i = size_t(it - open.begin());
                    if (dot(grid.point(open[i]), frames[j].axis()) >= frames[j].cosCap() - 1e-9 &&
                        frames[j].contains(grid.point(open[i]))) {
                        sees[j].push_back(int(i));
                        ++seenBy[i];
                    }
                }
            });
        for (int j = int(frames.size()) - 1; j >= 0; --j) {
            bool needed = false;
            for (int i : sees[j])
                needed = needed || seenBy[i] < 2;
            if (needed)
                continue;
            for (int i : sees[j])
                --seenBy[i];
            fix.remove(j);
        }
    }

    // Climbs from q to the nearby point farthest from every picture.
    Vec3 farthestNear(Vec3 q, double *dist) const {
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
};


struct Row {
    double pitch = 0;
    std::vector<int> members; // indices into the distinct pictures
};

std::optional<double> alongRow(const std::vector<Frame> &frames, const Row &row, const Lens &lens) {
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
    (void)lens;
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
bool rowSpan(const std::vector<Frame> &frames, const Row &row, const std::vector<double> &reach, double yaw,
             const Vec3 &meridian, std::vector<std::pair<double, double>> &spans, double *lo, double *hi) {
    // The spans are kept as tangents of their pitches, which order the same way; a pitch in
    // degrees is needed only where spans part and for the result, which saves most arctangents.
    spans.clear();
    for (int i : row.members) {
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

// Rows meet on the meridians every two degrees from yaw -180, then finer round the worst one.
constexpr int kCoarseMeridians = 180;
double coarseYaw(int k) { return -180 + 2 * k; }

// A row's spans on the coarse meridians: each row meets the row above and the row below there, so
// they are worked out once per row.
std::vector<MeridianSpan> coarseSpans(const std::vector<Frame> &frames, const Row &row,
                                      const std::vector<double> &reach) {
    std::vector<MeridianSpan> out(kCoarseMeridians);
    std::vector<std::pair<double, double>> spans;
    for (int k = 0; k < kCoarseMeridians; ++k) {
        const double yaw = coarseYaw(k);
        const Vec3 m{std::cos(yaw * kRad), std::sin(yaw * kRad), 0};
        out[size_t(k)].hit = rowSpan(frames, row, reach, yaw, m, spans, &out[size_t(k)].lo, &out[size_t(k)].hi);
    }
    return out;
}

std::optional<double> betweenRows(const std::vector<Frame> &frames, const std::vector<double> &reach, const Row &upper,
                                  const Row &lower, const std::vector<MeridianSpan> &upperCoarse,
                                  const std::vector<MeridianSpan> &lowerCoarse, const Lens &lens) {
    std::vector<std::pair<double, double>> spans;
    auto overlapAt = [&](double yaw) -> std::optional<double> {
        const Vec3 m{std::cos(yaw * kRad), std::sin(yaw * kRad), 0};
        double ul, uh, ll, lh;
        if (!rowSpan(frames, upper, reach, yaw, m, spans, &ul, &uh) ||
            !rowSpan(frames, lower, reach, yaw, m, spans, &ll, &lh))
            return std::nullopt;
        return lh - ul;
    };
    // Every two degrees, then finer round the smallest.
    std::optional<double> worst;
    double worstYaw = 0;
    for (int k = 0; k < kCoarseMeridians; ++k) {
        const MeridianSpan &u = upperCoarse[size_t(k)];
        const MeridianSpan &l = lowerCoarse[size_t(k)];
        if (!u.hit || !l.hit)
            continue;
        const double o = l.hi - u.lo;
        if (!worst || o < *worst) {
            worst = o;
            worstYaw = coarseYaw(k);
        }
    }
    if (worst)
        for (double d = -2; d <= 2; d += 0.05) {
            const auto o = overlapAt(worstYaw + d);
            if (o && *o < *worst)
                worst = o;
        }
    if (!worst)
        return std::nullopt;
    return *worst / lens.fov * 100;
}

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

} // namespace

std::optional<double> RowOverlap::overlapPercent() const {
    std::optional<double> m;
    for (const auto &v : {alongPercent, abovePercent, belowPercent})
        if (v && (!m || *v < *m))
            m = v;
    return m;
}

double Report::chosenPercent() const {
    double sum = 0;
    for (const Region &r : chosenCaps)
        sum += r.areaPercent;
    return sum;
}

const Region *Report::largestGap() const {
    const Region *best = nullptr;
    for (const Region &g : gaps)
        if (!best || g.radiusDeg > best->radiusDeg)
            best = &g;
    return best;
}

int Report::fixPictureCount() const {
    int n = 0;
    for (const Region &g : gaps)
        n += g.fix.size();
    return n;
}

QVector<Position> Report::allFixes() const {
    QVector<Position> all;
    for (const Region &g : gaps)
        all += g.fix;
    return all;
}

int Report::gapAt(double yawDeg, double pitchDeg) const {
    if (!grid || !gapOfCell)
        return -1;
    return gapOfCell->at(grid->cellAt(yawDeg, pitchDeg));
}

Report check(const QVector<Picture> &pictures, const Lens &lens, double askedOverlapPercent,
             const Options &options) {
    const SphereGrid &grid = SphereGrid::standard();
    Report report;
    report.grid = &grid;
    report.askedOverlapPercent = askedOverlapPercent;

    Checker checker(grid);
    // Bracketed shots repeat a position; each position counts once.
    for (const Picture &p : pictures) {
        bool seen = false;
        for (const Frame &f : checker.frames)
            if (f.yawDeg() == p.yaw && f.pitchDeg() == p.pitch)
                seen = true;
        if (!seen)
            checker.frames.emplace_back(p.yaw, p.pitch, p.roll, lens.foh, lens.fov);
    }

    const int n = grid.size();
    std::vector<unsigned char> covered(n, 0);
    checker.markAll(covered);

    double coveredShare = 0;
    for (int b = 0; b < grid.bands(); ++b) {
        const double share = grid.cellShare(b);
        const int end = grid.bandStart(b) + grid.bandCount(b);
        for (int c = grid.bandStart(b); c < end; ++c)
            if (covered[c])
                coveredShare += share;
    }
    report.coveredPercent = coveredShare * 100;

    // Rows and their overlaps.
    const std::vector<Row> rows = rowsOf(checker.frames);
    for (const Row &r : rows) {
        RowOverlap ro;
        ro.pitch = r.pitch;
        ro.pictures = int(r.members.size());
        ro.alongPercent = alongRow(checker.frames, r, lens);
        report.rows.append(ro);
    }
    const std::vector<double> reach = meridianReach(checker.frames);
    std::vector<std::vector<MeridianSpan>> coarse;
    if (rows.size() > 1)
        for (const Row &r : rows)
            coarse.push_back(coarseSpans(checker.frames, r, reach));
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
        const auto between =
            betweenRows(checker.frames, reach, rows[k], rows[k + 1], coarse[k], coarse[k + 1], lens);
        report.rows[int(k)].belowPercent = between;
        report.rows[int(k) + 1].abovePercent = between;
    }
    bool zenithPicture = false, nadirPicture = false;
    for (const Frame &f : checker.frames) {
        zenithPicture = zenithPicture || f.pitchDeg() >= kPolePitch;
        nadirPicture = nadirPicture || f.pitchDeg() <= -kPolePitch;
    }

    // Connected uncovered regions.
    std::vector<int> region(n, -1);
    std::vector<std::vector<int>> cellsOf;
    for (int c = 0; c < n; ++c) {
        // Most of the sky is covered: skip to the next open cell at once.
        const void *open = std::memchr(covered.data() + c, 0, size_t(n - c));
        if (!open)
            break;
        c = int(static_cast<const unsigned char *>(open) - covered.data());
        if (region[c] >= 0)
            continue;
        const int id = int(cellsOf.size());
        cellsOf.emplace_back();
        std::vector<int> &cells = cellsOf.back();
        region[c] = id;
        cells.push_back(c);
        for (size_t i = 0; i < cells.size(); ++i) {
            grid.forNeighbours(cells[i], [&](int nb) {
                if (!covered[nb] && region[nb] < 0) {
                    region[nb] = id;
                    cells.push_back(nb);
                }
            });
        }
    }

    // Distance of every uncovered cell to the nearest covered cell, spread from the edges inwards
    // with the nearest covered cell handed on (close to exact on a fine grid).
    // Only the fixes need it for every cell; the radius comes from exact distances.
    std::vector<double> nearDot(options.withFixes ? n : 0, -2);
    std::vector<int> seed(options.withFixes ? n : 0, -1);
    using Item = std::pair<double, int>;
    std::priority_queue<Item> queue;
    if (options.withFixes)
    for (const auto &cells : cellsOf)
        for (int c : cells)
            grid.forNeighbours(c, [&](int nb) {
                if (covered[nb]) {
                    const double d = dot(grid.point(c), grid.point(nb));
                    if (d > nearDot[c]) {
                        nearDot[c] = d;
                        seed[c] = nb;
                    }
                }
            });
    if (options.withFixes)
        for (const auto &cells : cellsOf)
            for (int c : cells)
                if (seed[c] >= 0)
                    queue.push({nearDot[c], c});
    while (!queue.empty()) {
        const auto [d, c] = queue.top();
        queue.pop();
        if (d < nearDot[c])
            continue;
        grid.forNeighbours(c, [&](int nb) {
            if (covered[nb])
                return;
            const double nd = dot(grid.point(nb), grid.point(seed[c]));
            if (nd > nearDot[nb] + 1e-15) {
                nearDot[nb] = nd;
                seed[nb] = seed[c];
                queue.push({nd, nb});
            }
        });
    }

    const double rowTop = rows.empty() ? 90 : rows.front().pitch;
    const double rowBottom = rows.empty() ? -90 : rows.back().pitch;
    std::vector<Region> gaps;
    std::vector<const std::vector<int> *> gapCells;
    for (const auto &cells : cellsOf) {
        Region r;
        double minPitch = 90, maxPitch = -90;
        bool top = false, bottom = false;
        for (int c : cells) {
            const int b = grid.bandOf(c);
            r.areaPercent += grid.cellShare(b) * 100;
            minPitch = std::min(minPitch, grid.bandPitch(b));
            maxPitch = std::max(maxPitch, grid.bandPitch(b));
            top = top || b == 0;
            bottom = bottom || b == grid.bands() - 1;
        }
        r.pole = top && !bottom ? Pole::Zenith : bottom && !top ? Pole::Nadir : Pole::None;
        if (r.pole == Pole::Zenith)
            r.chosen = !zenithPicture && !checker.frames.empty() && minPitch >= rowTop;
        else if (r.pole == Pole::Nadir)
            r.chosen = !nadirPicture && !checker.frames.empty() && maxPitch <= rowBottom;

        // The farthest point: the exact distance on the region's cells (about two degrees apart
        // in a large region), then a climb from the best few that lie apart.
        std::vector<std::pair<double, int>> sampled;
        if (!checker.frames.empty()) {
            const int spacing = cells.size() > 256 ? 4 : 1;
            for (int c : cells) {
                const int b = grid.bandOf(c);
                if (spacing == 1 || (b % spacing == 0 && (c - grid.bandStart(b)) % spacing == 0))
                    sampled.push_back({0, c});
            }
            if (sampled.empty())
                sampled.push_back({0, cells.front()});
            // Band by band the samples lie next to one another, which the look-ups make use of;
            // the list keeps its own order.
            std::vector<int> byCell(sampled.size());
            for (size_t i = 0; i < byCell.size(); ++i)
                byCell[i] = int(i);
            std::sort(byCell.begin(), byCell.end(),
                      [&](int a, int b) { return sampled[size_t(a)].second < sampled[size_t(b)].second; });
            Checker::Nearby nearby;
            for (int i : byCell)
                sampled[size_t(i)].first = checker.distance(grid.point(sampled[size_t(i)].second), &nearby);
        }
        const size_t keep = std::min<size_t>(sampled.size(), 200);
        std::partial_sort(sampled.begin(), sampled.begin() + keep, sampled.end(),
                          [](const auto &a, const auto &b) { return a.first > b.first; });
        std::vector<int> starts;
        for (size_t i = 0; i < keep && starts.size() < 3; ++i) {
            bool apart = true;
            for (int st : starts)
                apart = apart && angleDeg(grid.point(st), grid.point(sampled[i].second)) > 4 * grid.stepDeg();
            if (apart)
                starts.push_back(sampled[i].second);
        }
        double bestDist = -1;
        Vec3 bestPoint = grid.point(cells.front());
        if (checker.frames.empty()) {
            bestDist = 180;
        } else {
            for (int s : starts) {
                double d = 0;
                const Vec3 q = checker.farthestNear(grid.point(s), &d);
                if (d > bestDist) {
                    bestDist = d;
                    bestPoint = q;
                }
            }
        }
        r.radiusDeg = bestDist;
        r.yaw = yawOf(bestPoint);
        r.pitch = pitchOf(bestPoint);
        if (r.chosen) {
            report.chosenCaps.append(r);
        } else {
            gaps.push_back(r);
            gapCells.push_back(&cells);
        }
    }
    std::sort(report.chosenCaps.begin(), report.chosenCaps.end(),
              [](const Region &a, const Region &b) { return a.pole == Pole::Zenith && b.pole != Pole::Zenith; });

    std::vector<int> order(gaps.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return gaps[a].radiusDeg > gaps[b].radiusDeg; });
    auto gapOfCell = std::make_shared<QVector<int>>(n, -1);
    for (size_t k = 0; k < order.size(); ++k) {
        report.gaps.append(gaps[order[k]]);
        for (int c : *gapCells[order[k]])
            (*gapOfCell)[c] = int(k);
    }
    report.gapOfCell = gapOfCell;

    if (options.withFixes && lens.foh > 0 && lens.fov > 0) {
        std::vector<double> edgeDistance(n, 0);
        for (int c = 0; c < n; ++c)
            if (!covered[c])
                edgeDistance[c] = std::acos(std::clamp(nearDot[c], -1.0, 1.0)) / kRad;
        // Each gap in turn, the pictures of earlier gaps counting for later ones.
        for (int k = 0; k < report.gaps.size(); ++k)
            report.gaps[k].fix = checker.closeGap(*gapCells[order[k]], covered, lens,
                                                  direction(report.gaps[k].yaw, report.gaps[k].pitch), edgeDistance);
    }
    return report;
}

} // namespace coverage
