#pragma once

#include "coverage/coverage.h"

#include <QPainterPath>
#include <QSize>

struct AppState;

namespace coverage {

// The gaps of a report as an area on the preview's map of the given size (yaw -180 at the left
// edge, the zenith at the top), in pixels from the map's top-left corner: every pixel whose
// centre lies in a gap, joined into outlines. Chosen caps are not part of it.
QPainterPath gapOutline(const Report &report, const QSize &area);

// The same for the plan in the state; empty when it has no gap or cannot be checked.
QPainterPath planGapOutline(const AppState &s, const QSize &area);

} // namespace coverage
