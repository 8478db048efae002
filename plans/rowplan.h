#pragma once

#include "app/appstate.h"

// The "left right" plan: row by row in a serpentine, fewer pictures towards the poles, with the
// DroneScript flight script. Fills XMLTEXT, CSVTEXT, JAVTEXT, their default files, SVGFILE and pts.
// h: pictures per row at the horizon, v: rows above the nadir. Drone gimbal only.
void Shooting_left_right(AppState &s, int h, int v);
