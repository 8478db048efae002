#pragma once

#include "mission/wpmlwriter.h"

namespace mission {

// The mission as DJI Fly writes it (namespace http://www.uav.com/wpmz/1.0.2). Its template.kml
// holds only the mission's settings; the route is in waylines.wpml. DJI Fly turns the aircraft
// with each waypoint's own heading, not with rotateYaw, so every change of heading starts a new
// waypoint: the aircraft turns the shorter way round on the way to it. Pictures at the same
// heading (a column's pitches) share their waypoint. The waypoints alternate between two points
// 0.62 m apart on either side of the place, and a last one, with no action, ends the route as
// DJI Fly's own routes end. Heights are whole metres, as DJI Fly writes them.
WpmlFiles flyWpml(const WpmlMission &m);

} // namespace mission
