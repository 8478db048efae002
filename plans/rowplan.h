#pragma once

#include "model/appstate.h"

// The "left right" plan: row by row in a serpentine, fewer pictures towards the poles, with the
// rows the DroneScript flight script flies. h: pictures per row at the horizon, v: rows above the
// nadir. Drone gimbal only. Reads the clock for every exposure.
Plan Shooting_left_right(const AppState &s, int h, int v);

// Default path of the row plan's files without extension (reads the clock).
QString rowPlanFileBase(const AppState &s, int h, int v);
