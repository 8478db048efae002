#include "coverage/coverage.h"

#include "coverage/cellmarking.h"
#include "coverage/frame.h"
#include "coverage/gapfixing.h"
#include "coverage/picturedistance.h"
#include "coverage/rowoverlap.h"
#include "coverage/spheregrid.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace coverage {

namespace {

// A picture this close to a pole is that pole's picture: the plan covers the pole on purpose.
constexpr double kPolePitch = 85.0;

// The pictures' frames; bracketed shots repeat a position, and each position counts once.
std::vector<Frame> distinctFrames(const QVector<Picture> &pictures, const Lens &lens) {
    std::vector<Frame> frames;
    for (const Picture &p : pictures) {
        bool seen = false;
        for (const Frame &f : frames)
            if (f.yawDeg() == p.yaw && f.pitchDeg() == p.pitch)
                seen = true;
        if (!seen)
            frames.emplace_back(p.yaw, p.pitch, p.roll, p.foh > 0 ? p.foh : lens.foh,
                                p.fov > 0 ? p.fov : lens.fov);
    }
    return frames;
}

// What tells an open cap the user chose apart from a gap: the plan has pictures, none of them at
// that pole, and the cap lies beyond the plan's outermost row.
struct PlannedPoles {
    bool anyPicture = false;
    bool zenithPicture = false, nadirPicture = false;
    double rowTop = 90, rowBottom = -90;
};

PlannedPoles plannedPoles(const std::vector<Frame> &frames, const std::vector<Row> &rows) {
    PlannedPoles poles;
    poles.anyPicture = !frames.empty();
    for (const Frame &f : frames) {
        poles.zenithPicture = poles.zenithPicture || f.pitchDeg() >= kPolePitch;
        poles.nadirPicture = poles.nadirPicture || f.pitchDeg() <= -kPolePitch;
    }
    poles.rowTop = rows.empty() ? 90 : rows.front().pitch;
    poles.rowBottom = rows.empty() ? -90 : rows.back().pitch;
    return poles;
}

// An open region's area, the pole it holds and whether it is a cap the user chose.
Region outlineRegion(const SphereGrid &grid, const std::vector<int> &cells, const PlannedPoles &poles) {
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
        r.chosen = !poles.zenithPicture && poles.anyPicture && minPitch >= poles.rowTop;
    else if (r.pole == Pole::Nadir)
        r.chosen = !poles.nadirPicture && poles.anyPicture && maxPitch <= poles.rowBottom;
    return r;
}

// Where the climbs to a region's farthest point start: the exact distance on the region's cells
// (about two degrees apart in a large region), then the best few that lie apart.
std::vector<int> climbStarts(const SphereGrid &grid, const PictureDistance &distance,
                             const std::vector<int> &cells) {
    std::vector<std::pair<double, int>> sampled;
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
    PictureDistance::Nearby nearby;
    for (int i : byCell)
        sampled[size_t(i)].first = distance.distance(grid.point(sampled[size_t(i)].second), &nearby);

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
    return starts;
}

// Sets the region's point farthest from covered sky and its distance there.
void findFarthestPoint(const SphereGrid &grid, const std::vector<Frame> &frames,
                       const std::vector<int> &cells, Region &r) {
    double bestDist = -1;
    Vec3 bestPoint = grid.point(cells.front());
    if (frames.empty()) {
        bestDist = 180;
    } else {
        const PictureDistance distance(frames);
        for (int s : climbStarts(grid, distance, cells)) {
            double d = 0;
            const Vec3 q = distance.farthestNear(grid.point(s), &d);
            if (d > bestDist) {
                bestDist = d;
                bestPoint = q;
            }
        }
    }
    r.radiusDeg = bestDist;
    r.yaw = yawOf(bestPoint);
    r.pitch = pitchOf(bestPoint);
}

// The open regions as the report tells them: the caps the user chose (zenith first) and the gaps
// (largest first), with the cells of each gap in the same order.
struct OpenSky {
    QVector<Region> chosenCaps;
    QVector<Region> gaps;
    std::vector<const std::vector<int> *> gapCells;
};

OpenSky describeRegions(const SphereGrid &grid, const std::vector<Frame> &frames, const PlannedPoles &poles,
                        const std::vector<std::vector<int>> &regions) {
    OpenSky sky;
    std::vector<Region> gaps;
    std::vector<const std::vector<int> *> gapCells;
    for (const auto &cells : regions) {
        Region r = outlineRegion(grid, cells, poles);
        findFarthestPoint(grid, frames, cells, r);
        if (r.chosen) {
            sky.chosenCaps.append(r);
        } else {
            gaps.push_back(r);
            gapCells.push_back(&cells);
        }
    }
    std::sort(sky.chosenCaps.begin(), sky.chosenCaps.end(), [](const Region &a, const Region &b) {
        return a.pole == Pole::Zenith && b.pole != Pole::Zenith;
    });

    std::vector<int> order(gaps.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return gaps[a].radiusDeg > gaps[b].radiusDeg; });
    for (int i : order) {
        sky.gaps.append(gaps[size_t(i)]);
        sky.gapCells.push_back(gapCells[size_t(i)]);
    }
    return sky;
}

// Per cell of the grid: the index of the gap it lies in, or -1.
std::shared_ptr<const QVector<int>> gapIndexOfCells(const SphereGrid &grid,
                                                    const std::vector<const std::vector<int> *> &gapCells) {
    auto gapOfCell = std::make_shared<QVector<int>>(grid.size(), -1);
    for (size_t k = 0; k < gapCells.size(); ++k)
        for (int c : *gapCells[k])
            (*gapOfCell)[c] = int(k);
    return gapOfCell;
}

// The extra pictures that close the gaps, marked in `covered`.
void addFixes(const SphereGrid &grid, const Lens &lens, double reachPitch,
              const std::vector<const std::vector<int> *> &gapCells, std::vector<unsigned char> &covered,
              QVector<Region> &gaps) {
    std::vector<Vec3> centres;
    for (const Region &g : gaps)
        centres.push_back(direction(g.yaw, g.pitch));
    const QVector<QVector<Position>> fix = closeGaps(grid, gapCells, centres, covered, lens, reachPitch);
    for (int k = 0; k < gaps.size(); ++k)
        gaps[k].fix = fix[k];
}

} // namespace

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

    const std::vector<Frame> frames = distinctFrames(pictures, lens);
    std::vector<unsigned char> covered(size_t(grid.size()), 0);
    markPictures(grid, frames, covered);
    report.coveredPercent = coveredShare(grid, covered) * 100;

    const std::vector<Row> rows = rowsOf(frames);
    report.rows = rowOverlaps(frames, rows, lens);

    const std::vector<std::vector<int>> regions = openRegions(grid, covered);
    OpenSky sky = describeRegions(grid, frames, plannedPoles(frames, rows), regions);
    report.chosenCaps = sky.chosenCaps;
    report.gapOfCell = gapIndexOfCells(grid, sky.gapCells);
    if (options.withFixes && lens.foh > 0 && lens.fov > 0)
        addFixes(grid, lens, options.reachPitch, sky.gapCells, covered, sky.gaps);
    report.gaps = sky.gaps;
    return report;
}

} // namespace coverage
