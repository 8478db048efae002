/*
 * Estimates how long a mission stays in the air from a list of steps and a set of rates.
 * stepSeconds gives the time of one step; estimateFlight gathers steps that run together, takes
 * the longest of them and books it through share under the matching field of FlightTime.
 */
#include "mission/flightestimate.h"

#include <algorithm>
#include <cmath>

namespace mission {

namespace {

// A leg from standstill to standstill: accelerate, cruise, brake; a short one never reaches the
// cruise speed.
double legSeconds(double metres, double speed, double acceleration) {
    if (metres <= 0)
        return 0;
    // Speeding up and braking each take speed² / (2 · acceleration) metres, together 12.5 m at 5
    // m/s and 2 m/s². A leg of 8 m stays below that and takes 2 · √4 = 4 s; one of 20 m takes 4 +
    // 2.5 = 6.5 s. Both formulas give 5 s at 12.5 m.
    if (metres <= speed * speed / acceleration)
        return 2 * std::sqrt(metres / acceleration);
    return metres / speed + speed / acceleration;
}

double *share(FlightTime &time, FlightStep::Kind kind) {
    switch (kind) {
    case FlightStep::Kind::Climb:
    case FlightStep::Kind::Descent:
        return &time.climb;
    case FlightStep::Kind::Leg:
        return &time.legs;
    case FlightStep::Kind::Turn:
        return &time.turns;
    case FlightStep::Kind::Tilt:
        return &time.tilts;
    case FlightStep::Kind::Zoom:
        return &time.zooms;
    case FlightStep::Kind::Wait:
        return &time.waits;
    case FlightStep::Kind::Photo:
        break;
    }
    return &time.photos;
}

} // namespace

double stepSeconds(const FlightStep &step, const FlightRates &rates) {
    // A duration set by the file replaces the whole estimate, 0 included; a leg then gets no
    // arrival time on top.
    if (step.seconds >= 0)
        return step.seconds;
    // The direction does not matter: a turn of -90 degrees takes as long as one of 90.
    const double amount = std::fabs(step.amount);
    switch (step.kind) {
    case FlightStep::Kind::Climb:
        return amount / rates.ascentMetresPerSecond;
    case FlightStep::Kind::Descent:
        return amount / rates.descentMetresPerSecond;
    case FlightStep::Kind::Leg:
        return legSeconds(amount, step.speed > 0 ? step.speed : rates.cruiseMetresPerSecond,
                          rates.accelerationMetresPerSecond2) +
               rates.arrivalSeconds;
    case FlightStep::Kind::Turn:
        return amount / rates.yawDegreesPerSecond;
    case FlightStep::Kind::Tilt:
        return amount / rates.gimbalDegreesPerSecond;
    case FlightStep::Kind::Zoom:
        return rates.zoomSeconds;
    case FlightStep::Kind::Wait:
        return amount;
    case FlightStep::Kind::Photo:
        break;
    }
    return rates.photoSeconds;
}

// With the default rates, a turn of 90 degrees (3 s) and a tilt of 90 flagged withPrevious (1.8 s)
// add 3 s to turns and nothing to tilts. On a tie the earlier step keeps the time. The first step
// of the list opens a run even if it is flagged.
FlightTime estimateFlight(const QVector<FlightStep> &steps, const FlightRates &rates) {
    FlightTime time;
    for (int i = 0; i < steps.size();) {
        // The run of steps from i that go together.
        int longest = i;
        double seconds = stepSeconds(steps[i], rates);
        int j = i + 1;
        for (; j < steps.size() && steps[j].withPrevious; ++j) {
            const double s = stepSeconds(steps[j], rates);
            if (s > seconds) {
                seconds = s;
                longest = j;
            }
        }
        *share(time, steps[longest].kind) += seconds;
        i = j;
    }
    return time;
}

} // namespace mission
