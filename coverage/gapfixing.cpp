#include "coverage/gapfixing.h"

#include "coverage/cellmarking.h"
#include "coverage/checkgeometry.h"
#include "coverage/spheregrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace coverage {

namespace {

// Most extra pictures a single gap may get, a guard against a lens too small for any sense.
constexpr int kMaxFixPerGap = 2000;

Position writablePosition(double yaw, double pitch) {
    int y = int(std::lround(yaw));
    y = int(wrap180(y));
    const int p = std::clamp(int(std::lround(pitch)), -90, 90);
    return {y, p};
}

struct GapCloser {
    const SphereGrid &grid;

    void mark(const Frame &f, std::vector<unsigned char> &covered) const { markPicture(grid, f, covered); }

    QVector<Position> closeGap(const std::vector<int> &cells, std::vector<unsigned char> &covered,
                               const Lens &lens, const Vec3 &centre,
                               const std::vector<double> &edgeDistance) const {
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
    QVector<Position> aimAt(const std::vector<int> &cells, std::vector<unsigned char> &covered,
                            const Lens &lens, const Vec3 &centre, const std::vector<double> &edgeDistance,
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
            grid.forCap(f.axis(), f.capRadiusDeg(), f.cosCap(),
                        [&](int c) { any = any || (!covered[c] && f.contains(grid.point(c))); });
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
};

} // namespace

QVector<Position> closeGap(const SphereGrid &grid, const std::vector<int> &cells,
                           std::vector<unsigned char> &covered, const Lens &lens, const Vec3 &centre,
                           const std::vector<double> &edgeDistance) {
    return GapCloser{grid}.closeGap(cells, covered, lens, centre, edgeDistance);
}

} // namespace coverage
