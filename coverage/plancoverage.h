#pragma once

#include "coverage/coverage.h"
#include "model/appstate.h"

#include <QString>

#include <optional>

// The coverage check of a plan, and the extra pictures added to it.
namespace coverage {

// The pictures as the XML writes them (yaw, pitch and roll in whole degrees, one per written
// entry). A roll equal to the plan's ROLL is the portrait turn, which FOH and FOV already hold,
// so it counts as 0. A picture of an import that takes its images' angles (Plan::imageAngles)
// has its own (Shot::angles) as foh and fov.
QVector<Picture> writtenPictures(const Plan &plan);

// The check of a plan with the lens the preview draws it with (FOH, FOV and the asked overlap of
// `lens`), or nothing with the reason why: no plan, or an imported plan whose camera has no
// catalogue row to take the lens from and whose images give none. An import that takes its
// images' angles is checked with them (the first image's as the check's lens, each picture with
// its own frame) and says so (AnglesFrom::Images).
std::optional<Report> checkPlan(const Plan &plan, const Optics &lens, const Options &options = {},
                                QString *why = nullptr);

// Appends pictures after the plan's own, numbered on, behind a comment mark; each exposure reads
// `clock`. Returns how many were added.
int appendPictures(Plan &plan, const QVector<Position> &extra, const Clock &clock);

// Checks the state's plan with fixes and appends them to it, and to the CSV's and the flight
// script's plan where it is theirs; returns the number of pictures added.
int closeGaps(AppState &s);

} // namespace coverage
