#pragma once

#include "model/appstate.h"

// The "up down" plan: column by column, each from the highest pitch down. h: pictures per row
// (columns), v: rows above the nadir. Reads the clock for every exposure.
Plan Shooting_up_down(const AppState &s, int h, int v);

// Default path of the column plan's files without extension (reads the clock).
QString columnPlanFileBase(const AppState &s, int h, int v);
