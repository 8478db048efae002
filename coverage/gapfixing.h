#pragma once

// The extra pictures that close a gap of a plan's coverage.

#include "coverage/coverage.h"
#include "coverage/frame.h"

#include <vector>

namespace coverage {

class SphereGrid;

// Pictures in whole degrees that close all the gaps together (`centres`: each gap's point farthest
// from covered sky), per gap (each picture goes with the
// first gap whose open sky it sees); they are marked in `covered`. A picture may close parts of
// several gaps. Pictures above `reachPitch`, the gimbal's upward limit, come down to it where
// they close the same sky from there.
QVector<QVector<Position>> closeGaps(const SphereGrid &grid,
                                     const std::vector<const std::vector<int> *> &gapCells,
                                     const std::vector<Vec3> &centres, std::vector<unsigned char> &covered,
                                     const Lens &lens, double reachPitch);

} // namespace coverage
