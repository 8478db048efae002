#pragma once

#include "coverage/coverage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

struct AppState;

namespace coverage {

// The check as a JSON object: covered_percent, gaps (yaw, pitch, radius_deg, area_percent, fix),
// chosen_caps (pole, area_percent, radius_deg), rows (pitch, pictures, overlap_percent and its
// parts) and asked_overlap_percent. Figures are rounded to two decimals.
QJsonObject toJson(const Report &report);

// The JSON document orbisk-plan writes for the plan in the state: the check with its fixes and
// "checked": true, or "checked": false with the "reason" when the plan cannot be checked. An
// import's check says where its angles of view came from ("angles_from": "catalogue" or
// "images"; "images" too where pictures have angles of their own); with the images' own, "foh"
// and "fov" are the first image's, "focal35_mm" gives the focal length they come from, and where
// the pictures were taken at several, "focal35_mm_pictures" lists them from the shortest.
QByteArray planCoverageJson(const AppState &s);
// The same, and the check itself in `report` (nothing when the plan cannot be checked).
QByteArray planCoverageJson(const AppState &s, std::optional<Report> *report);

} // namespace coverage
