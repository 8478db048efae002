#include "coverage/gapfixing.h"

#include "coverage/cellmarking.h"
#include "coverage/checkgeometry.h"
#include "coverage/spheregrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <queue>
#include <utility>

namespace coverage {

namespace {

// Most extra pictures a single gap may get, a guard against a lens too small for any sense.
constexpr int kMaxFixPerGap = 2000;
// A gap of more cells than this is large: pictures tile it best on their own.
constexpr size_t kLargeGap = 400;
// How far in yaw a picture above the gimbal's reach may turn as it comes down to it, degrees.
constexpr int kLowerYawSearch = 20;

Position writablePosition(double yaw, double pitch) {
    int y = int(std::lround(yaw));
    y = int(wrap180(y));
    const int p = std::clamp(int(std::lround(pitch)), -90, 90);
    return {y, p};
}

// The cells in cell order, each once. The order of many cells comes from a pass over a map of the
// sky, cheaper than a sort; a list in order already is kept as it is.
std::vector<int> inCellOrder(const SphereGrid &grid, std::vector<int> cells) {
    if (std::adjacent_find(cells.begin(), cells.end(), std::greater_equal<int>()) == cells.end())
        return cells;
    if (cells.size() * 16 < size_t(grid.size())) {
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        return cells;
    }
    std::vector<unsigned char> isIn(size_t(grid.size()), 0);
    for (int c : cells)
        isIn[size_t(c)] = 1;
    cells.clear();
    const unsigned char *first = isIn.data();
    const unsigned char *end = first + isIn.size();
    for (const unsigned char *p = first; p < end; ++p) {
        p = static_cast<const unsigned char *>(std::memchr(p, 1, size_t(end - p)));
        if (!p)
            break;
        cells.push_back(int(p - first));
    }
    return cells;
}

// Whether the cells fill some band of the grid all round: a ring of open sky, or a cap round a
// pole, rather than a hole.
bool allRound(const SphereGrid &grid, const std::vector<int> &cells) {
    std::vector<int> perBand(size_t(grid.bands()), 0);
    for (int c : cells)
        if (++perBand[size_t(grid.bandOf(c))] == grid.bandCount(grid.bandOf(c)))
            return true;
    return false;
}

// Whether pictures aimed one after another at a gap's farthest point are worth trying: always
// for a hole; for a gap open all round some band only while it is small, a few pictures' worth
// (over a wide ring or cap they tile worse than rows do, and take long to find).
bool worthAiming(const SphereGrid &grid, const std::vector<int> &cells, const Lens &lens) {
    constexpr double kPictures = 8;
    const double pictureCells = frameSolidAngle(lens.foh, lens.fov) / (4 * kPi) * grid.size();
    return double(cells.size()) < kPictures * pictureCells || !allRound(grid, cells);
}

// Per band, where its cells begin in a list of cells in cell order, and one more entry: the end.
std::vector<int> bandBegins(const SphereGrid &grid, const std::vector<int> &sorted) {
    std::vector<int> begin(size_t(grid.bands()) + 1);
    size_t i = 0;
    for (int b = 0; b < grid.bands(); ++b) {
        while (i < sorted.size() && sorted[i] < grid.bandStart(b))
            ++i;
        begin[size_t(b)] = int(i);
    }
    begin[size_t(grid.bands())] = int(sorted.size());
    return begin;
}

// Calls visit(i) for the entries i of `sorted` (cells in cell order, begun per band as `begin`
// says) from cell `first` to `last` of the band.
template <typename F>
void forRun(const SphereGrid &grid, const std::vector<int> &sorted, const std::vector<int> &begin, int band,
            int first, int last, F visit) {
    const auto from = sorted.begin() + begin[size_t(band)];
    const auto to = sorted.begin() + begin[size_t(band) + 1];
    if (from == to)
        return;
    const int s = grid.bandStart(band);
    for (auto it = std::lower_bound(from, to, s + first); it != to && *it <= s + last; ++it)
        visit(size_t(it - sorted.begin()));
}

struct GapCloser {
    const SphereGrid &grid;
    // The sky as one way of closing a gap leaves it: kept from gap to gap, as fresh memory of
    // the grid's size costs more than copying into it.
    mutable std::vector<unsigned char> trial;

    void mark(const Frame &f, std::vector<unsigned char> &covered) const { markPicture(grid, f, covered); }

    // Pictures in whole degrees that leave no cell of `cells` open; they are marked in `covered`.
    // Up to three ways are tried and the one with fewest pictures wins: rows of pictures laid evenly
    // across the gap's band of pitches; rows tiled from the gap's edge farthest from the horizon,
    // their counts and pitches chosen for fewest pictures in all (best for caps and wide rings); and,
    // unless the gap is open all round some band of the sky and holds more than a few pictures'
    // worth, pictures aimed one by one at the open point farthest from covered sky (best for holes).
    // The rows are followed by the same aiming for what they leave. Every way drops the pictures
    // that turn out to add nothing.
    // `centre` is the gap's point farthest from covered sky, `edgeDistance` what edgeDistances gives
    // (a gap outside its regions is aimed at by the distance to the new pictures alone).
    QVector<Position> closeGap(const std::vector<int> &cells, std::vector<unsigned char> &covered,
                               const Lens &lens, const Vec3 &centre,
                               const EdgeDistances &edgeDistance) const {
        std::vector<int> open;
        for (int c : cells)
            if (!covered[c])
                open.push_back(c);
        if (open.empty())
            return {};
        // In cell order, each way finds the cells round a picture without a map of the sky.
        open = inCellOrder(grid, std::move(open));
        std::vector<unsigned char> &rowed = trial;
        rowed.assign(covered.begin(), covered.end());
        QVector<Position> byRows = rowsAcross(open, rowed, lens);
        byRows = aimAt(open, rowed, lens, centre, edgeDistance, byRows);
        prune(open, covered, lens, byRows);
        QVector<Position> best = byRows;
        if (worthAiming(grid, open, lens)) {
            std::vector<unsigned char> &aimed = trial;
            aimed.assign(covered.begin(), covered.end());
            QVector<Position> byAiming = aimAt(open, aimed, lens, centre, edgeDistance, {});
            prune(open, covered, lens, byAiming);
            if (byAiming.size() <= best.size())
                best = byAiming;
        }
        std::vector<unsigned char> &tiled = trial;
        tiled.assign(covered.begin(), covered.end());
        QVector<Position> byTiles = tileRows(open, tiled, lens);
        byTiles = aimAt(open, tiled, lens, centre, edgeDistance, byTiles);
        prune(open, covered, lens, byTiles);
        if (byTiles.size() < best.size())
            best = byTiles;
        for (const Position &p : best)
            mark(Frame(p.yaw, p.pitch, 0, lens.foh, lens.fov), covered);
        return best;
    }

    // Adds to `fix` pictures aimed at the farthest open cell until none is open.
    QVector<Position> aimAt(const std::vector<int> &cells, std::vector<unsigned char> &covered,
                            const Lens &lens, const Vec3 &centre, const EdgeDistances &edgeDistance,
                            QVector<Position> fix) const {
        std::vector<int> open;
        std::vector<double> dist;
        for (int c : cells)
            if (!covered[c]) {
                open.push_back(c);
                // Without a distance to the plan's pictures, the distance to the new ones steers.
                const int slot = edgeDistance.slot[size_t(c)];
                dist.push_back(slot < 0 ? 180 : edgeDistance.degrees[size_t(slot)]);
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
        // The entries in cell order: those that a picture can reach lie in the bands round its
        // axis's pitch, one run of cells.
        std::vector<int> byCell(open.size());
        if (std::adjacent_find(open.begin(), open.end(), std::greater_equal<int>()) == open.end()) {
            for (size_t i = 0; i < byCell.size(); ++i)
                byCell[i] = int(i);
        } else if (open.size() * 16 < size_t(grid.size())) {
            for (size_t i = 0; i < byCell.size(); ++i)
                byCell[i] = int(i);
            std::sort(byCell.begin(), byCell.end(),
                      [&](int a, int b) { return open[size_t(a)] < open[size_t(b)]; });
        } else {
            // Many cells: a pass over a map of the sky is cheaper than a sort.
            std::vector<int> entry(size_t(grid.size()), -1);
            for (size_t i = 0; i < open.size(); ++i)
                entry[size_t(open[i])] = int(i);
            size_t k = 0;
            for (int e : entry)
                if (e >= 0)
                    byCell[k++] = e;
        }
        // Those within reach of a picture's axis lie in one run of cells per band round it.
        std::vector<int> sortedCells(byCell.size());
        for (size_t k = 0; k < byCell.size(); ++k)
            sortedCells[k] = open[size_t(byCell[k])];
        const std::vector<int> begin = bandBegins(grid, sortedCells);
        auto forReach = [&](const Frame &f, double reach, auto visit) {
            if (reach >= 180) {
                for (int i : byCell)
                    visit(size_t(i));
                return;
            }
            grid.forCapRanges(f.axis(), reach, [&](int band, int first, int last) {
                forRun(grid, sortedCells, begin, band, first, last,
                       [&](size_t k) { visit(size_t(byCell[k])); });
            });
        };
        // Distances are kept up to date against the new pictures only: the plan's own do not move.
        for (const Position &p : fix) {
            const Frame f(p.yaw, p.pitch, 0, lens.foh, lens.fov);
            const double largest = *std::max_element(dist.begin(), dist.end());
            const double bound = farBound(f, largest);
            forReach(f, largest + f.capRadiusDeg(), [&](size_t i) {
                if (dot(grid.point(open[i]), f.axis()) > bound)
                    dist[i] = std::min(dist[i], f.distanceDeg(grid.point(open[i])));
            });
        }
        // Cells a picture covers leave the search; the others keep their order.
        std::vector<unsigned char> left(open.size(), 1);
        size_t leftCount = open.size();
        // The farthest cell left, the first in order of those as far: the entries go in blocks,
        // each with the largest distance left in it, kept up to date where an entry changes.
        constexpr size_t kBlock = 256;
        const size_t blocks = (open.size() + kBlock - 1) / kBlock;
        std::vector<double> blockLargest(blocks, -1);
        std::vector<unsigned char> blockStale(blocks, 1);
        auto farthest = [&]() {
            double m = -1;
            size_t block = 0;
            for (size_t b = 0; b < blocks; ++b) {
                if (blockStale[b]) {
                    double most = -1;
                    for (size_t i = b * kBlock, end = std::min(open.size(), i + kBlock); i < end; ++i)
                        if (left[i])
                            most = std::max(most, dist[i]);
                    blockLargest[b] = most;
                    blockStale[b] = 0;
                }
                if (blockLargest[b] > m) {
                    m = blockLargest[b];
                    block = b;
                }
            }
            size_t best = block * kBlock;
            for (size_t i = best, end = std::min(open.size(), best + kBlock); i < end; ++i)
                if (left[i] && dist[i] == m) {
                    best = i;
                    break;
                }
            return best;
        };
        size_t best = farthest();
        double largest = dist[best];
        Vec3 aim = centre;
        if (covered[grid.cellAt(yawOf(centre), pitchOf(centre))] || !fix.isEmpty())
            aim = grid.point(open[best]);
        int added = 0;
        while (leftCount > 0 && added++ < kMaxFixPerGap) {
            const Position pos = writablePosition(yawOf(aim), pitchOf(aim));
            fix.append(pos);
            const Frame f(pos.yaw, pos.pitch, 0, lens.foh, lens.fov);
            mark(f, covered);
            const double bound = farBound(f, largest);
            forReach(f, largest + f.capRadiusDeg(), [&](size_t i) {
                if (!left[i])
                    return;
                const int c = open[i];
                if (covered[c]) {
                    left[i] = 0;
                    --leftCount;
                    blockStale[i / kBlock] = 1;
                    return;
                }
                if (dot(grid.point(c), f.axis()) > bound) {
                    const double reach = dist[i] + f.capRadiusDeg();
                    if (reach >= 180 || dot(grid.point(c), f.axis()) > std::cos(reach * kRad)) {
                        const double d = f.distanceDeg(grid.point(c));
                        if (d < dist[i]) {
                            dist[i] = d;
                            blockStale[i / kBlock] = 1;
                        }
                    }
                }
            });
            if (leftCount > 0) {
                best = farthest();
                largest = dist[best];
                aim = grid.point(open[best]);
            }
        }
        return fix;
    }

    // The pitches the cells span, to their cells' outer edges.
    void pitchRange(const std::vector<int> &cells, double *lo, double *hi) const {
        *lo = 90;
        *hi = -90;
        for (int c : cells) {
            *lo = std::min(*lo, grid.pitch(c));
            *hi = std::max(*hi, grid.pitch(c));
        }
        const double half = grid.stepDeg() / 2;
        *lo = std::max(-90.0, *lo - half);
        *hi = std::min(90.0, *hi + half);
    }

    // Whether the picture sees a cell still open.
    bool seesOpen(const Frame &f, const std::vector<unsigned char> &covered) const {
        bool any = false;
        grid.forCap(f.axis(), f.capRadiusDeg(), f.cosCap(),
                    [&](int c) { any = any || (!covered[c] && f.contains(grid.point(c))); });
        return any;
    }

    // Rows of pictures over the gap's pitches, each picture kept only where it sees open sky.
    QVector<Position> rowsAcross(const std::vector<int> &cells, std::vector<unsigned char> &covered,
                                 const Lens &lens) const {
        QVector<Position> fix;
        double lo = 0, hi = 0;
        pitchRange(cells, &lo, &hi);
        const double rowStep = 0.85 * lens.fov;
        const int rows = std::max(1, int(std::ceil((hi - lo) / rowStep)));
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
                if (!seesOpen(f, covered))
                    continue;
                fix.append(pos);
                mark(f, covered);
            }
        }
        return fix;
    }

    // Rows tiled from the gap's edge farthest from the horizon towards the other (a picture at a
    // pole is a row of one): each row covers whole the band between its top and bottom, taken
    // where its pictures' frames are narrowest (their axes and the seams with their neighbours);
    // the pitches and counts of the rows are the ones of fewest pictures in all, found over tops
    // in small steps. Each picture is kept only where it sees open sky.
    QVector<Position> tileRows(const std::vector<int> &cells, std::vector<unsigned char> &covered,
                               const Lens &lens) const {
        QVector<Position> fix;
        double lo = 0, hi = 0;
        pitchRange(cells, &lo, &hi);
        // Worked in pitches seen from the side the rows begin at: s * pitch.
        const int s = std::abs(hi) >= std::abs(lo) ? 1 : -1;
        const double start = s > 0 ? hi : -lo;
        const double end = s > 0 ? lo : -hi;
        // Rows overlap by this much, so that the cells on their common edge are surely covered.
        constexpr double kSeamMargin = 0.25;
        // Tops are taken in steps of this many degrees, rounded up.
        constexpr double kTopStep = 0.25;
        const int maxCount =
            std::max(1, int(std::ceil(360 / std::max(1.0, std::min(lens.foh, lens.fov) / 2))));
        // Per count and pitch, the band [bottom, upper] that the row covers whole; bottom > upper
        // where it covers none.
        struct Band {
            double bottom = 1, upper = 0;
        };
        // A row's axis lies no more than a degree above the top it reaches.
        const int firstPitch = std::max(-90, int(std::floor(end)) - 1);
        const int lastPitch = std::min(90, int(std::ceil(start)) + 1);
        const double cap = Frame(0, 0, 0, lens.foh, lens.fov).capRadiusDeg();
        const int pitches = lastPitch - firstPitch + 1;
        std::vector<Band> bands(size_t(maxCount) * size_t(pitches));
        // Whole-degree yaws leave some neighbours farther apart than 360 / count: per count, half
        // the widest spacing.
        std::vector<double> seams(size_t(maxCount) + 1, 180);
        for (int count = 2; count <= maxCount; ++count) {
            long widest = 0;
            for (int i = 0; i < count; ++i)
                widest =
                    std::max(widest, std::lround((i + 1) * 360.0 / count) - std::lround(i * 360.0 / count));
            seams[size_t(count)] = widest / 2.0;
        }
        for (int p = firstPitch; p <= lastPitch; ++p) {
            const Frame f(0, s * p, 0, lens.foh, lens.fov);
            // The pitches [bottom, upper] the frame covers along the meridian at a yaw.
            auto span = [&](double yaw, double *bottom, double *upper) {
                double a = 0, b = 0;
                if (!f.meridianSpan(yaw, &a, &b))
                    return false;
                *bottom = s > 0 ? a : -b;
                *upper = s > 0 ? b : -a;
                return true;
            };
            double axisBottom = 0, axisUpper = 0;
            if (!span(0, &axisBottom, &axisUpper))
                continue;
            for (int count = 1; count <= maxCount; ++count) {
                const double seam = seams[size_t(count)];
                double bottom = axisBottom, upper = axisUpper;
                bool ok = true;
                for (double yaw : {seam / 2, seam}) {
                    double a = 0, b = 0;
                    ok = ok && span(yaw, &a, &b);
                    bottom = std::max(bottom, a);
                    upper = std::min(upper, b);
                }
                if (ok)
                    bands[size_t(count - 1) * size_t(pitches) + size_t(p - firstPitch)] = {bottom, upper};
            }
        }
        // Fewest pictures from a top down to the end, by tops in steps: per step the total and
        // the row (count, pitch) that begins it.
        struct Tiling {
            int total = -1;
            int count = 0, pitch = 0;
            double bottom = 0;
        };
        const int steps = int(std::ceil((start - end) / kTopStep)) + 2;
        std::vector<Tiling> plans(static_cast<size_t>(steps));
        auto stepOf = [&](double top) {
            return std::clamp(int(std::ceil((top - end) / kTopStep)), 0, steps - 1);
        };
        auto topOf = [&](int step) { return end + step * kTopStep; };
        constexpr int kNone = 1 << 20;
        // Bottom-up over the steps: a row only moves the top down.
        for (int step = 0; step < steps; ++step) {
            const double top = topOf(step);
            Tiling &best = plans[size_t(step)];
            if (top <= end) {
                best.total = 0;
                continue;
            }
            best.total = kNone;
            for (int count = 1; count <= maxCount; ++count) {
                // The lowest pitch whose band still reaches the top: its band reaches lowest.
                const Band *row = &bands[size_t(count - 1) * size_t(pitches)];
                int pitch = kNone;
                // No frame reaches farther from its axis than its corners.
                const int lowest = std::max(firstPitch, int(std::floor(top - cap)));
                for (int p = std::min(lastPitch, int(std::ceil(top)) + 1); p >= lowest; --p) {
                    const Band &b = row[p - firstPitch];
                    if (b.bottom <= b.upper && b.upper >= top)
                        pitch = p;
                    else if (pitch != kNone)
                        break;
                }
                if (pitch == kNone)
                    continue;
                const double bottom = row[pitch - firstPitch].bottom;
                if (bottom >= top - kSeamMargin)
                    continue;
                const int next = bottom <= end ? 0 : stepOf(bottom + kSeamMargin);
                if (next >= step || plans[size_t(next)].total >= kNone)
                    continue;
                const int total = count + plans[size_t(next)].total;
                if (total < best.total)
                    best = {total, count, pitch, bottom};
            }
        }
        // Per whole degree of yaw, whether open cells lie there in the pitches [a, b].
        auto openYaws = [&](double a, double b) {
            std::vector<unsigned char> at(360, 0);
            for (int c : cells) {
                const double p = s * grid.pitch(c);
                if (!covered[size_t(c)] && p >= a && p <= b)
                    at[size_t(std::clamp(int(std::floor(grid.yaw(c) + 180)), 0, 359))] = 1;
            }
            return at;
        };
        for (int step = stepOf(start);
             step > 0 && plans[size_t(step)].total > 0 && plans[size_t(step)].total < kNone;) {
            const Tiling &row = plans[size_t(step)];
            // The row turned so that its pictures' shares of the circle hold open sky in as few
            // as may be: where the gap is no whole ring, fewer pictures see it.
            int turn = 0;
            if (row.count > 1) {
                const std::vector<unsigned char> at = openYaws(row.bottom, topOf(step));
                int fewest = row.count + 1;
                for (int t = 0; t < std::lround(360.0 / row.count); ++t) {
                    int seen = 0;
                    for (int i = 0; i < row.count; ++i) {
                        const long from = t + std::lround((i - 0.5) * 360.0 / row.count);
                        const long to = t + std::lround((i + 0.5) * 360.0 / row.count);
                        bool any = false;
                        for (long y = from; y < to && !any; ++y)
                            any = at[size_t(((y + 180) % 360 + 360) % 360)] != 0;
                        seen += any;
                    }
                    if (seen < fewest) {
                        fewest = seen;
                        turn = t;
                    }
                }
            }
            for (int i = 0; i < row.count; ++i) {
                const Position pos =
                    writablePosition(double(turn + std::lround(i * 360.0 / row.count)), s * row.pitch);
                const Frame f(pos.yaw, pos.pitch, 0, lens.foh, lens.fov);
                if (!seesOpen(f, covered))
                    continue;
                fix.append(pos);
                mark(f, covered);
            }
            if (row.bottom <= end)
                break;
            step = stepOf(row.bottom + kSeamMargin);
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
        // band by band by bisection.
        open = inCellOrder(grid, std::move(open));
        const std::vector<int> begin = bandBegins(grid, open);
        std::vector<int> seenBy(open.size(), 0);
        std::vector<std::vector<int>> sees(frames.size());
        for (size_t j = 0; j < frames.size(); ++j)
            grid.forCapRanges(frames[j].axis(), frames[j].capRadiusDeg(), [&](int band, int first, int last) {
                forRun(grid, open, begin, band, first, last, [&](size_t i) {
                    if (dot(grid.point(open[i]), frames[j].axis()) >= frames[j].cosCap() - 1e-9 &&
                        frames[j].contains(grid.point(open[i]))) {
                        sees[j].push_back(int(i));
                        ++seenBy[i];
                    }
                });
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

    // Brings every picture above the gimbal's upward reach down to it where, at a yaw near its
    // own, it still sees all the open sky that no other picture sees.
    void lower(const std::vector<int> &cells, const std::vector<unsigned char> &covered, const Lens &lens,
               double reachPitch, QVector<Position> &fix) const {
        const int top = int(std::floor(reachPitch));
        if (top >= 90 || top < -90)
            return;
        std::vector<int> seenBy(size_t(grid.size()), -1); // -1: not open
        for (int c : cells)
            if (!covered[size_t(c)])
                seenBy[size_t(c)] = 0;
        auto seen = [&](const Position &p, auto visit) {
            const Frame f(p.yaw, p.pitch, 0, lens.foh, lens.fov);
            grid.forCap(f.axis(), f.capRadiusDeg(), f.cosCap(), [&](int c) {
                if (seenBy[size_t(c)] >= 0 && f.contains(grid.point(c)))
                    visit(c);
            });
        };
        for (const Position &p : fix)
            seen(p, [&](int c) { ++seenBy[size_t(c)]; });
        for (Position &p : fix) {
            if (p.pitch <= top)
                continue;
            std::vector<int> own;
            seen(p, [&](int c) {
                if (seenBy[size_t(c)] == 1)
                    own.push_back(c);
            });
            for (int d = 0; d <= kLowerYawSearch; ++d) {
                bool moved = false;
                for (int sign : {1, -1}) {
                    const Position q = writablePosition(p.yaw + sign * d, top);
                    const Frame f(q.yaw, q.pitch, 0, lens.foh, lens.fov);
                    bool all = true;
                    for (size_t i = 0; i < own.size() && all; ++i)
                        all = f.contains(grid.point(own[i]));
                    if (!all)
                        continue;
                    seen(p, [&](int c) { --seenBy[size_t(c)]; });
                    seen(q, [&](int c) { ++seenBy[size_t(c)]; });
                    p = q;
                    moved = true;
                    break;
                }
                if (moved)
                    break;
            }
        }
    }
};

// Pictures for all gaps at once, chosen greedily: each next picture is the position of a lattice
// that sees the most open sky still left, so that one picture takes in as many slivers and
// corners of gaps as it can reach. Large gaps are weighed by a sample of their cells first, then
// what the chosen pictures leave is closed cell by cell on a finer lattice.
class GroupCloser {
  public:
    GroupCloser(const SphereGrid &grid, const Lens &lens, double reachPitch)
        : m_grid(grid), m_lens(lens), m_reach(reachPitch) {}

    // Pictures that leave none of `cells` open in `covered`, where they are marked.
    QVector<Position> close(const std::vector<int> &cells, std::vector<unsigned char> &covered,
                            const std::vector<const std::vector<int> *> &gapCells) {
        QVector<Position> fix;
        // First round: the cells of large gaps by a sample two cells apart each way.
        std::vector<int> targets;
        std::vector<int> weights;
        for (const std::vector<int> *g : gapCells) {
            const bool large = g->size() > kLargeGap;
            for (int c : *g) {
                if (covered[size_t(c)])
                    continue;
                const int b = m_grid.bandOf(c);
                if (large && (b % 2 != 0 || (c - m_grid.bandStart(b)) % 2 != 0))
                    continue;
                targets.push_back(c);
                weights.push_back(large ? 4 : 1);
            }
        }
        greedy(targets, weights, covered, kFirstLattice, fix);
        // Then what is left, every cell, on a lattice of whole degrees, until nothing is.
        for (int round = 0; round < kRounds; ++round) {
            targets.clear();
            for (int c : cells)
                if (!covered[size_t(c)])
                    targets.push_back(c);
            if (targets.empty())
                break;
            weights.assign(targets.size(), 1);
            greedy(targets, weights, covered, 1, fix);
        }
        // A lattice point within a cell's reach always sees it; this is only a guard.
        for (int c : cells)
            if (!covered[size_t(c)]) {
                const Position p = writablePosition(m_grid.yaw(c), m_grid.pitch(c));
                fix.append(p);
                markPicture(m_grid, frame(p), covered);
            }
        return fix;
    }

  private:
    static constexpr int kFirstLattice = 2; // degrees
    static constexpr int kRounds = 4;
    static constexpr size_t kMaxGroups = 2000;

    Frame frame(const Position &p) const { return Frame(p.yaw, p.pitch, 0, m_lens.foh, m_lens.fov); }

    // Lattice positions `step` degrees apart, about as far apart in yaw at every pitch.
    std::vector<Position> lattice(int step) const {
        std::vector<Position> out;
        for (int pitch = -90; pitch <= 90; pitch += step) {
            const double c = std::cos(pitch * kRad);
            const int yawStep = c < 1e-9 ? 45 : std::clamp(int(std::lround(step / c)), step, 360);
            for (int yaw = -180; yaw < 180; yaw += yawStep)
                out.push_back({yaw, pitch});
            if (pitch < 90 && pitch + step > 90)
                pitch = 90 - step;
        }
        return out;
    }

    // Per candidate, whether its picture may reach one of the target cells: those that surely
    // reach none are not weighed. The targets are taken in groups of a few bands and about two
    // degrees of yaw, each a centre and a radius.
    std::vector<unsigned char> reachesTargets(const std::vector<Position> &candidates,
                                              const std::vector<int> &targets) const {
        struct Group {
            Vec3 sum;
            Vec3 centre;
            double radius = 0;
        };
        std::map<std::pair<int, int>, Group> byKey;
        auto keyOf = [&](int c) {
            return std::make_pair(m_grid.bandOf(c) / 4, int(std::floor((m_grid.yaw(c) + 180) / 2)));
        };
        for (int c : targets) {
            Group &g = byKey[keyOf(c)];
            g.sum = {g.sum.x + m_grid.point(c).x, g.sum.y + m_grid.point(c).y, g.sum.z + m_grid.point(c).z};
        }
        if (byKey.size() > kMaxGroups)
            return std::vector<unsigned char>(candidates.size(), 1);
        for (auto &[key, g] : byKey)
            g.centre = normalized(g.sum);
        for (int c : targets) {
            Group &g = byKey[keyOf(c)];
            g.radius = std::max(g.radius, angleDeg(g.centre, m_grid.point(c)));
        }
        // A margin far above the rounding and the tolerance of a picture's edge.
        const double cap = Frame(0, 0, 0, m_lens.foh, m_lens.fov).capRadiusDeg() + 0.01;
        std::vector<unsigned char> near(candidates.size(), 0);
        std::vector<const Group *> row;
        int rowPitch = 1000;
        for (size_t k = 0; k < candidates.size(); ++k) {
            const Position &p = candidates[k];
            if (p.pitch != rowPitch) {
                rowPitch = p.pitch;
                row.clear();
                for (const auto &[key, g] : byKey)
                    if (std::abs(pitchOf(g.centre) - rowPitch) <= cap + g.radius)
                        row.push_back(&g);
            }
            const Vec3 axis = direction(p.yaw, p.pitch);
            for (const Group *g : row) {
                const double reach = cap + g->radius;
                if (reach >= 180 || dot(axis, g->centre) >= std::cos(reach * kRad)) {
                    near[k] = 1;
                    break;
                }
            }
        }
        return near;
    }

    void greedy(const std::vector<int> &targetCells, const std::vector<int> &targetWeights,
                std::vector<unsigned char> &covered, int step, QVector<Position> &fix) const {
        if (targetCells.empty())
            return;
        // The targets in cell order, so that a picture finds those round its axis band by band.
        std::vector<int> order(targetCells.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return targetCells[a] < targetCells[b]; });
        std::vector<int> cells(order.size()), weights(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            cells[i] = targetCells[size_t(order[i])];
            weights[i] = targetWeights[size_t(order[i])];
        }
        std::vector<unsigned char> open(cells.size(), 1);
        const std::vector<int> begin = bandBegins(m_grid, cells);
        SphereGrid::CapWidths widths;
        auto forSeen = [&](const Frame &f, auto visit) {
            m_grid.forCapRanges(
                f.axis(), f.capRadiusDeg(),
                [&](int band, int first, int last) {
                    forRun(m_grid, cells, begin, band, first, last, [&](size_t i) {
                        if (open[i] && f.contains(m_grid.point(cells[i])))
                            visit(i);
                    });
                },
                &widths);
        };
        auto gainOf = [&](const Frame &f) {
            int g = 0;
            forSeen(f, [&](size_t i) { g += weights[i]; });
            return g;
        };

        // Candidates with their gains; a gain only shrinks as pictures are chosen, so a candidate
        // is looked at again only when its last gain could still be the best (lazy greedy).
        struct Entry {
            int gain;
            bool reachable;
            int index;
            int stamp;
            bool operator<(const Entry &o) const {
                if (gain != o.gain)
                    return gain < o.gain;
                if (reachable != o.reachable)
                    return !reachable;
                return index > o.index;
            }
        };
        const std::vector<Position> candidates = lattice(step);
        const std::vector<unsigned char> near = reachesTargets(candidates, cells);
        std::priority_queue<Entry> queue;
        for (size_t k = 0; k < candidates.size(); ++k) {
            if (!near[k])
                continue;
            const int g = gainOf(frame(candidates[k]));
            if (g > 0)
                queue.push({g, candidates[k].pitch <= m_reach, int(k), 0});
        }
        int stamp = 0;
        while (!queue.empty()) {
            Entry top = queue.top();
            queue.pop();
            const Frame f = frame(candidates[size_t(top.index)]);
            if (top.stamp != stamp) {
                top.gain = gainOf(f);
                top.stamp = stamp;
                if (top.gain > 0)
                    queue.push(top);
                continue;
            }
            fix.append(candidates[size_t(top.index)]);
            forSeen(f, [&](size_t i) { open[i] = 0; });
            markPicture(m_grid, f, covered);
            ++stamp;
        }
    }

    const SphereGrid &m_grid;
    Lens m_lens;
    double m_reach;
};

} // namespace

} // namespace coverage

namespace coverage {

QVector<QVector<Position>> closeGaps(const SphereGrid &grid,
                                     const std::vector<const std::vector<int> *> &gapCells,
                                     const std::vector<Vec3> &centres, std::vector<unsigned char> &covered,
                                     const Lens &lens, double reachPitch) {
    QVector<QVector<Position>> perGap(int(gapCells.size()));
    std::vector<int> cells;
    std::vector<int> gapOf(size_t(grid.size()), -1);
    for (size_t k = 0; k < gapCells.size(); ++k) {
        for (int c : *gapCells[k])
            if (!covered[size_t(c)]) {
                cells.push_back(c);
                gapOf[size_t(c)] = int(k);
            }
    }
    if (cells.empty())
        return perGap;
    cells = inCellOrder(grid, std::move(cells));
    GapCloser alone{grid, {}};
    // Only the gaps that may be closed by aiming from scratch need the distance to the plan's
    // pictures; in the others, aiming only follows rows, steered by the distance to them.
    std::vector<const std::vector<int> *> holes;
    for (const std::vector<int> *g : gapCells)
        if (worthAiming(grid, *g, lens))
            holes.push_back(g);
    const EdgeDistances edgeDistance = edgeDistances(grid, covered, holes);
    // Two ways, the one with fewer pictures wins. Each large gap on its own (rows across it or
    // pictures aimed at its middle tile it better than a greedy choice does), then every
    // small one and what is left of the large ones together, so that one picture closes
    // several; and every gap on its own.
    std::vector<unsigned char> grouped = covered;
    // Both ways begin alike with the large gaps that come before every small one: they are
    // closed once for both.
    QVector<Position> leading;
    size_t k = 0;
    for (; k < gapCells.size() && gapCells[k]->size() > kLargeGap; ++k)
        leading += alone.closeGap(*gapCells[k], grouped, lens, centres[k], edgeDistance);
    const size_t firstSmall = k;
    std::vector<unsigned char> single;
    if (firstSmall < gapCells.size())
        single = grouped;
    QVector<Position> fix = leading;
    std::vector<const std::vector<int> *> small;
    for (; k < gapCells.size(); ++k) {
        if (gapCells[k]->size() > kLargeGap)
            fix += alone.closeGap(*gapCells[k], grouped, lens, centres[k], edgeDistance);
        else
            small.push_back(gapCells[k]);
    }
    fix += GroupCloser(grid, lens, reachPitch).close(cells, grouped, small);
    alone.prune(cells, covered, lens, fix);
    // Without small gaps both ways close the same gaps one after another alike.
    if (!small.empty()) {
        QVector<Position> byGap = leading;
        for (k = firstSmall; k < gapCells.size(); ++k)
            byGap += alone.closeGap(*gapCells[k], single, lens, centres[k], edgeDistance);
        alone.prune(cells, covered, lens, byGap);
        if (byGap.size() < fix.size())
            fix = byGap;
    }
    alone.lower(cells, covered, lens, reachPitch, fix);
    // Each picture goes with the first gap (the largest) whose open sky it sees.
    for (const Position &p : fix) {
        const Frame f(p.yaw, p.pitch, 0, lens.foh, lens.fov);
        int first = int(gapCells.size());
        grid.forCap(f.axis(), f.capRadiusDeg(), f.cosCap(), [&](int c) {
            if (gapOf[size_t(c)] >= 0 && gapOf[size_t(c)] < first && f.contains(grid.point(c)))
                first = gapOf[size_t(c)];
        });
        perGap[std::min(first, int(perGap.size()) - 1)].append(p);
        markPicture(grid, f, covered);
    }
    for (QVector<Position> &g : perGap)
        std::stable_sort(g.begin(), g.end(), [](const Position &a, const Position &b) {
            return a.pitch != b.pitch ? a.pitch > b.pitch : a.yaw < b.yaw;
        });
    return perGap;
}

} // namespace coverage
