#pragma once

// The extra pictures that close a gap of a plan's coverage.

#include "coverage/cellmarking.h"
#include "coverage/coverage.h"
#include "coverage/frame.h"

#include <vector>

namespace coverage {

class SphereGrid;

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
QVector<Position> closeGap(const SphereGrid &grid, const std::vector<int> &cells,
                           std::vector<unsigned char> &covered, const Lens &lens, const Vec3 &centre,
                           const EdgeDistances &edgeDistance);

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
