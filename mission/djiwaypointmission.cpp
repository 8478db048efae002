/*
 * Turns a plan into DJI mission files: it settles the aircraft, the app dialect and the flyable
 * pictures, then hands them to the WPML writer of that app. djiWaypointMission packs the two
 * resulting texts into a KMZ. Errors travel as text in the result, and the first one ends the
 * work, so callers must check error before using the files.
 */
#include "mission/djiwaypointmission.h"

#include "mission/flywpml.h"
#include "mission/kmzarchive.h"
#include "mission/missionpictures.h"
#include "mission/pilot2wpml.h"

DjiWaypointFiles djiWaypointFiles(const Plan &plan, const MissionPlace &place,
                                  const std::optional<mission::DroneEnum> &given,
                                  std::optional<mission::DjiApp> app, const Clock &clock) {
    DjiWaypointFiles result;
    const QString problem = mission::placeProblem(place);
    if (!problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    mission::WpmlMission m;
    m.place = place;
    const mission::Aircraft *known = nullptr;
    // Values given by the caller win over the plan's camera. Unknown ones are no error here: known
    // stays null and the mission is still written. A camera without a row in the table does end
    // the work.
    if (given) {
        m.drone = *given;
        known = mission::aircraftOfValues(*given);
    } else {
        known = mission::aircraftOfCamera(plan.options.camera);
        if (!known) {
            result.error = mission::aircraftProblem(plan.options.camera, plan.model);
            return result;
        }
        m.drone = {known->droneEnum, known->droneSubEnum};
    }
    m.payload = known ? known->payloadEnum : -1;
    // An explicit app comes first, then the aircraft's own, then DJI Fly. It changes only the
    // dialect: 77/0 with DJI Fly asked for still carries the payload value 66.
    m.app = app ? *app : known ? known->app : mission::DjiApp::Fly;
    const mission::Pictures flyable = mission::flyablePictures(plan, place);
    if (!flyable.error.isEmpty()) {
        result.error = flyable.error;
        return result;
    }
    m.pictures = flyable.pictures;
    m.createTime = clock().toMSecsSinceEpoch();
    // This assigns the list, so it must come before the notes appended below.
    result.notes = flyable.notes;
    if (!known && !app)
        result.notes << QStringLiteral("DJI documents no enterprise aircraft with the values %1/%2: the KMZ "
                                       "is written as DJI Fly writes its missions")
                            .arg(m.drone.drone)
                            .arg(m.drone.sub);

    const mission::WpmlFiles files =
        m.app == mission::DjiApp::Pilot2 ? mission::pilot2Wpml(m) : mission::flyWpml(m);
    result.templateKml = files.templateKml;
    result.waylinesWpml = files.waylinesWpml;
    result.app = m.app;
    result.notes << files.notes;
    return result;
}

DjiWaypointMission djiWaypointMission(const Plan &plan, const MissionPlace &place,
                                      const std::optional<mission::DroneEnum> &given,
                                      std::optional<mission::DjiApp> app, const Clock &clock) {
    DjiWaypointMission result;
    const DjiWaypointFiles files = djiWaypointFiles(plan, place, given, app, clock);
    // The notes are copied before the archive is made, so they are still in the result when
    // kmzArchive fails and sets the error.
    result.notes = files.notes;
    result.error = files.error;
    if (!result.error.isEmpty())
        return result;
    result.app = files.app;
    result.kmz = mission::kmzArchive({{QByteArrayLiteral("wpmz/template.kml"), files.templateKml},
                                      {QByteArrayLiteral("wpmz/waylines.wpml"), files.waylinesWpml}},
                                     &result.error);
    return result;
}
