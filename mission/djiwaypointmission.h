#pragma once

#include "mission/missionplace.h"
#include "model/plan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The mission DJI's apps fly: WPML (namespace http://www.dji.com/wpmz/1.0.2) in a KMZ, that is a
// ZIP archive holding wpmz/template.kml and wpmz/waylines.wpml. Coordinates are "longitude,latitude"
// with 7 decimals, heights in metres above the take-off point with 1 decimal, angles with 2
// decimals, the hover time in seconds with 1 decimal. The pictures are split over two waypoints
// 0.62 m apart on either side of the place (the first half at index 0, the rest at index 1); each
// picture is one action group triggered on reaching its waypoint: rotateYaw (the compass heading,
// -180..180, the shorter way round), gimbalRotate (absolute pitch), hover (the settle time, when
// there is one), zoom (focal length, only for pictures taken zoomed in) and takePhoto.

namespace mission {

// The values an aircraft and its camera have in WPML.
struct Aircraft {
    QString name;
    int droneEnum = 0;
    int droneSubEnum = 0;
    int payloadEnum = -1; // -1: no documented value; the file then names none
    QString cameraCode;   // the catalogue camera that is this aircraft's, or empty
};

// The one table of known aircraft.
const QVector<Aircraft> &aircraft();

// The aircraft whose camera the catalogue code names, or nullptr.
const Aircraft *aircraftOfCamera(const QString &code);

// Values the user gives (--drone-enum N[/SUB]) for an aircraft the table does not know.
struct DroneEnum {
    int drone = 0;
    int sub = 0;
};

// Why the plan's camera has no aircraft values (naming the aircraft), or empty when it has some.
QString aircraftProblem(const QString &cameraCode, const QString &cameraName);

} // namespace mission

struct DjiWaypointMission {
    QByteArray kmz;
    QStringList notes; // pictures left out, settings to make on the aircraft
    QString error;     // set when there is no mission: kmz is empty then
};

// The KMZ of the plan's flyable pictures. Without `given`, the plan's camera must be in the table.
DjiWaypointMission djiWaypointMission(const Plan &plan, const MissionPlace &place,
                                      const std::optional<mission::DroneEnum> &given = std::nullopt);

// The two files of the KMZ, for callers that want the XML texts themselves.
struct DjiWaypointFiles {
    QByteArray templateKml;
    QByteArray waylinesWpml;
    QStringList notes;
    QString error;
};
DjiWaypointFiles djiWaypointFiles(const Plan &plan, const MissionPlace &place,
                                  const std::optional<mission::DroneEnum> &given = std::nullopt);
