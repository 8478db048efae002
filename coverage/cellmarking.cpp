#include "coverage/cellmarking.h"

#include "coverage/checkgeometry.h"
#include "coverage/spheregrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace coverage {

void markPicture(const SphereGrid &grid, const Frame &f, std::vector<unsigned char> &covered) {
    grid.forCap(f.axis(), f.capRadiusDeg(), f.cosCap(), [&](int c) {
        if (!covered[c] && f.contains(grid.point(c)))
            covered[c] = 1;
    });
}

// Overlapping pictures would test the same cells again and again; instead each band keeps, for
// every cell, a link to the next cell still open (with path halving), so that a picture only
// visits open cells.
void markPictures(const SphereGrid &grid, const std::vector<Frame> &frames,
                  std::vector<unsigned char> &covered) {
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
        grid.forInnerCapRanges(
            f.axis(), f.innerRadiusDeg(),
            [&](int band, int first, int last) {
                const int base = grid.bandStart(band) + band;
                for (int slot = find(base + first); slot <= base + last; slot = find(slot + 1)) {
                    covered[slot - band] = 1;
                    next[slot] = slot + 1;
                }
            },
            &innerWidths);
    }
    for (const Frame &f : frames) {
        grid.forCapRanges(
            f.axis(), f.capRadiusDeg(),
            [&](int band, int first, int last) {
                const int base = grid.bandStart(band) + band;
                for (int slot = find(base + first); slot <= base + last; slot = find(slot + 1)) {
                    const int c = slot - band;
                    if (f.contains(grid.point(c))) {
                        covered[c] = 1;
                        next[slot] = slot + 1;
                    }
                }
            },
            &outerWidths);
    }
}

double coveredShare(const SphereGrid &grid, const std::vector<unsigned char> &covered) {
    double share = 0;
    for (int b = 0; b < grid.bands(); ++b) {
        const double cellShare = grid.cellShare(b);
        const int end = grid.bandStart(b) + grid.bandCount(b);
        for (int c = grid.bandStart(b); c < end; ++c)
            if (covered[c])
                share += cellShare;
    }
    return share;
}

std::vector<std::vector<int>> openRegions(const SphereGrid &grid, const std::vector<unsigned char> &covered) {
    const int n = grid.size();
    std::vector<int> region(n, -1);
    std::vector<std::vector<int>> regions;
    for (int c = 0; c < n; ++c) {
        // Most of the sky is covered: skip to the next open cell at once.
        const void *open = std::memchr(covered.data() + c, 0, size_t(n - c));
        if (!open)
            break;
        c = int(static_cast<const unsigned char *>(open) - covered.data());
        if (region[c] >= 0)
            continue;
        const int id = int(regions.size());
        regions.emplace_back();
        std::vector<int> &cells = regions.back();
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
    return regions;
}

// Spread from the edges inwards with the nearest covered cell handed on (close to exact on a fine
// grid), nearest first. The cells wait in buckets of chord length to their covered cell, a small
// part of a cell wide: cheaper than a heap, and the order within a bucket hardly matters.
EdgeDistances edgeDistances(const SphereGrid &grid, const std::vector<unsigned char> &covered,
                            const std::vector<const std::vector<int> *> &regions) {
    EdgeDistances out;
    out.slot.assign(size_t(grid.size()), -1);
    std::vector<int> cellOf;
    for (const std::vector<int> *cells : regions)
        for (int c : *cells)
            if (out.slot[size_t(c)] < 0) {
                out.slot[size_t(c)] = int(cellOf.size());
                cellOf.push_back(c);
            }
    const size_t m = cellOf.size();
    std::vector<double> nearDot(m, -2);
    std::vector<int> seed(m, -1); // the nearest covered cell
    const double width = grid.stepDeg() * kRad / 16;
    std::vector<std::vector<int>> buckets(size_t(std::ceil(2 / width)) + 2);
    auto bucketOf = [&](double d) { return size_t(std::sqrt(std::max(0.0, 2 * (1 - d))) / width); };
    for (size_t k = 0; k < m; ++k) {
        const int c = cellOf[k];
        grid.forNeighbours(c, [&](int nb) {
            if (covered[size_t(nb)]) {
                const double d = dot(grid.point(c), grid.point(nb));
                if (d > nearDot[k]) {
                    nearDot[k] = d;
                    seed[k] = nb;
                }
            }
        });
    }
    for (size_t k = 0; k < m; ++k)
        if (seed[k] >= 0)
            buckets[bucketOf(nearDot[k])].push_back(int(k));
    for (size_t b = 0; b < buckets.size(); ++b) {
        // Cells may join the bucket while it is worked through.
        for (size_t i = 0; i < buckets[b].size(); ++i) {
            const size_t k = size_t(buckets[b][i]);
            if (bucketOf(nearDot[k]) != b)
                continue;
            const Vec3 &s = grid.point(seed[k]);
            grid.forNeighbours(cellOf[k], [&](int nb) {
                const int j = out.slot[size_t(nb)];
                if (covered[size_t(nb)] || j < 0)
                    return;
                const double nd = dot(grid.point(nb), s);
                if (nd > nearDot[size_t(j)] + 1e-15) {
                    nearDot[size_t(j)] = nd;
                    seed[size_t(j)] = seed[k];
                    buckets[std::max(b, bucketOf(nd))].push_back(j);
                }
            });
        }
        std::vector<int>().swap(buckets[b]);
    }
    out.degrees.resize(m);
    for (size_t k = 0; k < m; ++k)
        out.degrees[k] = covered[size_t(cellOf[k])] ? 0
                         : nearDot[k] <= -1         ? 180
                                                    : std::acos(std::min(nearDot[k], 1.0)) / kRad;
    return out;
}

} // namespace coverage
