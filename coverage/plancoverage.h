#pragma once

#include "coverage/coverage.h"

#include <QString>

#include <optional>

struct AppState;

// The coverage check of the plan the state holds, and the extra pictures added to it.
namespace coverage {

// What made the plan in the state, told by its XML text.
enum class PlanKind {
    None,   // no plan: nothing generated yet, or a failed import
    Column, // "up down" plans
    Row,    // "left right" and split plans, the only ones with a flight script of their own
    Preset, // DJI GO4 menu
    Import, // "Create XML from Exif..."
};
PlanKind planKind(const AppState &s);

// The pictures as the XML writes them (yaw, pitch and roll in whole degrees). A roll equal to
// the state's ROLL is the portrait turn, which FOH and FOV already hold, so it counts as 0.
QVector<Picture> writtenPictures(const AppState &s);

// The check of the state's plan with its own lens (FOH, FOV), or nothing with the reason why: no
// plan, or an imported plan whose camera has no catalogue row to take the lens from.
std::optional<Report> checkPlan(const AppState &s, const Options &options = {}, QString *why = nullptr);

// Appends pictures after the plan's own: XML entries (before the closing lines, numbered on),
// CSV lines and flight-script lines where the plan has them, and preview points. Returns how
// many were added.
int appendPictures(AppState &s, const QVector<Position> &extra);

// Checks the plan with fixes and appends them; returns the number of pictures added.
int closeGaps(AppState &s);

// The comment line written before the extra pictures.
inline constexpr char extraPicturesComment[] = "<!-- >>>>>>>> coverage gap pictures >>>>>>>> -->";

} // namespace coverage
