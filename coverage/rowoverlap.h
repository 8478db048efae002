#pragma once

// The rows of a plan's pictures and how well neighbouring pictures overlap along and between them.

#include "coverage/coverage.h"
#include "coverage/frame.h"

#include <vector>

namespace coverage {

// The pictures whose pitches lie together.
struct Row {
    double pitch = 0;
    std::vector<int> members; // indices into the distinct pictures
};

// The rows of the pictures, from the top.
std::vector<Row> rowsOf(const std::vector<Frame> &frames);

// Per row: its pitch and size, and its smallest overlaps along its parallel and with the rows
// above and below.
QVector<RowOverlap> rowOverlaps(const std::vector<Frame> &frames, const std::vector<Row> &rows,
                                const Lens &lens);

} // namespace coverage
