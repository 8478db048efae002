#pragma once

#include "base/clock.h"
#include "mission/djiaircraft.h"
#include "mission/missionplace.h"
#include "model/plan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The mission DJI's apps fly: WPML in a KMZ, that is a ZIP archive holding wpmz/template.kml and
// wpmz/waylines.wpml. DJI Pilot 2 and DJI Fly each read the files best in the dialect they write
// themselves, so the KMZ is written in the dialect of the app that flies the aircraft (see
// mission/pilot2wpml.h and mission/flywpml.h). Coordinates are "longitude,latitude" with 7
// decimals, angles have 2 decimals, the hover time in seconds 1 decimal.

struct DjiWaypointMission {
    QByteArray kmz;
    mission::DjiApp app = mission::DjiApp::Fly; // whose dialect the KMZ is in
    QStringList notes;                          // pictures left out, settings to make on the aircraft
    QString error;                              // set when there is no mission: kmz is empty then
};

// The KMZ of the plan's flyable pictures. Without `given`, the plan's camera must be in the table.
// The app is the aircraft's (for given values: DJI Pilot 2 for the documented enterprise ones, else
// DJI Fly) unless `app` names one. The files' creation time is the clock's.
DjiWaypointMission djiWaypointMission(const Plan &plan, const MissionPlace &place,
                                      const std::optional<mission::DroneEnum> &given = std::nullopt,
                                      std::optional<mission::DjiApp> app = std::nullopt,
                                      const Clock &clock = systemClock());

// The two files of the KMZ, for callers that want the XML texts themselves.
struct DjiWaypointFiles {
    QByteArray templateKml;
    QByteArray waylinesWpml;
    mission::DjiApp app = mission::DjiApp::Fly;
    QStringList notes;
    QString error;
};
DjiWaypointFiles djiWaypointFiles(const Plan &plan, const MissionPlace &place,
                                  const std::optional<mission::DroneEnum> &given = std::nullopt,
                                  std::optional<mission::DjiApp> app = std::nullopt,
                                  const Clock &clock = systemClock());
