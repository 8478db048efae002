#pragma once

#include "mission/wpmlwriter.h"

namespace mission {

// The mission as DJI Pilot 2 writes it (namespace http://www.dji.com/wpmz/1.0.6). Pilot 2 rebuilds
// the route from template.kml, so the template describes the whole mission: the global values,
// every waypoint with its height, and the lens settings. The pictures are split over two waypoints
// 0.62 m apart on either side of the place, the first half at index 0, the rest at index 1. Each
// waypoint has one action group that holds, for each of its pictures in turn, rotateYaw (the
// compass heading, the shorter way round), gimbalRotate, hover (the settle time, when there is
// one), zoom (only for pictures taken zoomed in) and takePhoto.
WpmlFiles pilot2Wpml(const WpmlMission &m);

} // namespace mission
