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
// Per cell, the distance in degrees from an open cell to the nearest covered cell (180 when none
// is covered); 0 for covered cells. `regions` are the open regions.
std::vector<double> edgeDistances(const SphereGrid &grid, const std::vector<unsigned char> &covered,
                                  const std::vector<std::vector<int>> &regions);

} // namespace coverage
