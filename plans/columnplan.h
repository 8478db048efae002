#pragma once

#include "app/appstate.h"

// The "up down" plan: column by column, each from the highest pitch down. Fills XMLTEXT,
// CSVTEXT, XMLFILE, CSVFILE, SVGFILE and pts; the flight script stays as it was.
// h: pictures per row (columns), v: rows above the nadir.
void Shooting_up_down(AppState &s, int h, int v);
