#pragma once

// What the mission tests share: the plans every mission is made of, and what the aircraft should
// shoot for each, worked out here without the mission room's own code.

#include "model/plan.h"

#include <QString>
#include <QVector>

namespace missionplans {

struct Case {
    QString name;
    Plan plan;
};

// Every camera with every app (zenith 0 and 9, AEB on the 9s), the presets with 9 zenith
// pictures, plans with coverage fixes added, and the largest plans (over 300 pictures).
const QVector<Case> &all();

// A plan of `count` row pictures at the given pitch, for the odd cases.
Plan handMade(const QString &camera, const QVector<double> &pitches, double zoom = 0);

// A picture the aircraft takes: its compass heading (-180..180) and gimbal pitch.
struct Expected {
    double heading = 0;
    double pitch = 0;
    double zoom = 0;
};

// The plan's pictures whose pitch is within [-90, the camera's upward limit], in the plan's order,
// with the facing added to the yaw; the later exposures of an imported bracket are the first's.
QVector<Expected> flyable(const Plan &plan, double facing);

// The gimbal's upward limit: the catalogue's or the plan's raised one.
int upwardLimit(const Plan &plan);

// The smallest turn from one heading to another, degrees (0..180).
double headingDifference(double a, double b);

// Metres between two points on a sphere of the Earth's mean radius.
double metresBetween(double lat1, double lon1, double lat2, double lon2);

} // namespace missionplans
