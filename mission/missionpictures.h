#pragma once

#include "mission/missionplace.h"
#include "model/plan.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace mission {

// One picture a mission takes: the aircraft's compass heading and the gimbal's pitch.
struct Picture {
    int shot = 0;       // its index in the plan's shots
    double heading = 0; // degrees clockwise from north, -180..180 (the facing plus the shot's yaw)
    double pitch = 0;   // degrees, -90 straight down up to the gimbal's upward limit
    double zoom = 0;    // 35 mm-equivalent focal length; 0 where the plan has none
};

// The pictures of a plan that an aircraft can fly, in the plan's order, and what was left out.
struct Pictures {
    QVector<Picture> pictures;
    int upwardLimit = 0; // the gimbal's highest pitch, degrees
    QStringList notes;   // what the user should know: pictures left out, AEB to set on the aircraft
    QString error;       // set when there is no mission to fly
};

// The plan with only the shots that close its coverage gaps: a mission that reshoots the gaps.
Plan gapShotsOnly(const Plan &plan);

// The gimbal's upward limit for the plan: the catalogue's value for its camera or the plan's
// own maximum gimbal (the slider, where the user raised it), whichever is higher.
int upwardLimit(const Plan &plan);

// The flyable pictures: pitch within [-90, upwardLimit]. A hand-held gimbal plan (the OSMO box)
// has none, nor has an empty plan. Bracketing is the camera's own setting: one picture per
// position.
Pictures flyablePictures(const Plan &plan, const MissionPlace &place);

} // namespace mission
