#pragma once

#include <QVector>

namespace mission {

// The rates a mission's time in the air is estimated with: the one table of them. Where DJI
// states a figure it is named; the rest are orbisk's own cautious assumptions for a waypoint
// mission of a consumer or enterprise DJI aircraft, to be corrected from flight logs.
struct FlightRates {
    // The aircraft's turn on the spot in a mission (Litchi's rotate action, WPML's rotateYaw or
    // a waypoint's heading). DJI states 100-250 deg/s of maximum angular velocity for stick
    // flight; missions turn far more gently. Assumed.
    double yawDegreesPerSecond = 30;
    // The gimbal's pitch. DJI states a maximum controllable tilt speed of 100 deg/s (Mini 4 Pro,
    // Mavic 3); a mission's gimbalRotate is taken at half of it.
    double gimbalDegreesPerSecond = 50;
    // From the shutter to the next action: DJI's shortest timed-shooting interval for a single
    // JPEG is 2 s on these cameras.
    double photoSeconds = 2;
    // A zoom action's change of focal length. Assumed.
    double zoomSeconds = 1;
    // Between waypoints when the file gives no speed (Litchi's speed 0 is the mission's cruise
    // speed, set in the app): 5 m/s. Assumed.
    double cruiseMetresPerSecond = 5;
    // Speeding up after a waypoint and braking before the next. Assumed, gentler than the
    // aircraft can.
    double accelerationMetresPerSecond2 = 2;
    // Stopping at a waypoint and settling before its actions run (toPointAndStop, Litchi's
    // straight lines). Assumed.
    double arrivalSeconds = 2;
    // Climbing to the first waypoint and coming down from the last. DJI states 5 m/s or more
    // for ascent and descent; take-off and landing are slower. Assumed.
    double ascentMetresPerSecond = 3;
    double descentMetresPerSecond = 3;
};

// One thing the aircraft does, in the order it does it.
struct FlightStep {
    enum class Kind { Climb, Descent, Leg, Turn, Tilt, Zoom, Wait, Photo };
    Kind kind = Kind::Wait;
    double amount = 0;         // metres (Climb, Descent, Leg), degrees (Turn, Tilt), seconds (Wait)
    double speed = 0;          // Leg: metres per second; 0 for the rates' cruise speed
    double seconds = -1;       // a duration the file sets (a gimbal turn's time), or -1
    bool withPrevious = false; // runs with the step before: a parallel action, a turn on a leg
};

// The estimate, and what it is made of.
struct FlightTime {
    double climb = 0; // climbing to the first waypoint and descending from the last
    double legs = 0;  // flying between waypoints, arrival included
    double turns = 0;
    double tilts = 0;
    double zooms = 0;
    double waits = 0;
    double photos = 0;
    double total() const { return climb + legs + turns + tilts + zooms + waits + photos; }
};

// Seconds for one step on its own.
double stepSeconds(const FlightStep &step, const FlightRates &rates = FlightRates());

// The time of the steps, where a step flagged withPrevious runs alongside the ones before it: a
// run of such steps takes as long as its longest, which is counted under that step's kind.
FlightTime estimateFlight(const QVector<FlightStep> &steps, const FlightRates &rates = FlightRates());

} // namespace mission
