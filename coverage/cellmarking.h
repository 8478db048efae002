#pragma once

// The cells of the sphere grid that pictures cover, and the connected parts of the sky they leave
// open. `covered` holds one byte per cell of the grid: 1 where a picture sees it.

#include "coverage/frame.h"

#include <vector>

namespace coverage {

class SphereGrid;

// Marks the cells that one picture covers.
void markPicture(const SphereGrid &grid, const Frame &f, std::vector<unsigned char> &covered);
// Marks the cells that any of the pictures covers.
void markPictures(const SphereGrid &grid, const std::vector<Frame> &frames,
                  std::vector<unsigned char> &covered);
// The share of the sphere that the covered cells stand for, from 0 to 1.
double coveredShare(const SphereGrid &grid, const std::vector<unsigned char> &covered);
// The connected parts of the open cells, each in the order it was spread.
std::vector<std::vector<int>> openRegions(const SphereGrid &grid, const std::vector<unsigned char> &covered);
// The distance in degrees from each cell of some open regions to the nearest covered cell (180
// when none is covered). Kept for the regions' cells only: a map of the whole sky in doubles
// would cost more to set up than the spread itself.
struct EdgeDistances {
    std::vector<int> slot;       // per cell of the grid: its entry in `degrees`, -1 outside the regions
    std::vector<double> degrees; // per cell of the regions
};
// `regions` are open regions, each a whole connected part of the open cells.
EdgeDistances edgeDistances(const SphereGrid &grid, const std::vector<unsigned char> &covered,
                            const std::vector<const std::vector<int> *> &regions);

} // namespace coverage
