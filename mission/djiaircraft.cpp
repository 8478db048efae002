/*
 * Maps cameras and WPML values to the aircraft a mission is written for, and to the app that flies
 * it. There are two constant tables: aircraft() serves the lookup by camera code, and
 * enterpriseAircraft() is searched before it in the lookup by values. A caller that gets nullptr
 * for a camera can ask aircraftProblem for the message to show.
 */
#include "mission/djiaircraft.h"

#include "optics/catalogue.h"

namespace mission {

QString djiAppName(DjiApp app) {
    return app == DjiApp::Pilot2 ? QStringLiteral("DJI Pilot 2") : QStringLiteral("DJI Fly");
}

const QVector<Aircraft> &aircraft() {
    // DJI's WPML reference documents the enterprise aircraft; the Mini 4 Pro's values are the ones
    // DJI Fly's own files carry (no camera value among them).
    static const QVector<Aircraft> table = {
        {QStringLiteral("Mavic 3 Enterprise"), 77, 0, 66, QStringLiteral("M3E"), DjiApp::Pilot2},
        {QStringLiteral("Matrice 30"), 67, 0, 52, QString(), DjiApp::Pilot2},
        {QStringLiteral("Mini 4 Pro"), 68, 0, -1, QStringLiteral("MMI4"), DjiApp::Fly},
    };
    return table;
}

const QVector<Aircraft> &enterpriseAircraft() {
    // The Matrice 30 and the Mavic 3 Enterprise stand in aircraft() too. Keep both copies equal:
    // aircraftOfValues returns the row from here, aircraftOfCamera the one from there.
    static const QVector<Aircraft> table = {
        {QStringLiteral("Matrice 30"), 67, 0, 52, QString(), DjiApp::Pilot2},
        {QStringLiteral("Matrice 30T"), 67, 1, 53, QString(), DjiApp::Pilot2},
        {QStringLiteral("Mavic 3 Enterprise"), 77, 0, 66, QStringLiteral("M3E"), DjiApp::Pilot2},
        {QStringLiteral("Mavic 3 Thermal"), 77, 1, 67, QString(), DjiApp::Pilot2},
        {QStringLiteral("Matrice 3D"), 91, 0, -1, QString(), DjiApp::Pilot2},
        {QStringLiteral("Matrice 4E"), 99, 0, 88, QString(), DjiApp::Pilot2},
        {QStringLiteral("Matrice 4T"), 99, 1, 89, QString(), DjiApp::Pilot2},
    };
    return table;
}

// The match is exact, letter case included. Rows with an empty code are skipped, since an empty
// query would otherwise return the Matrice 30.
const Aircraft *aircraftOfCamera(const QString &code) {
    for (const Aircraft &a : aircraft())
        if (!a.cameraCode.isEmpty() && a.cameraCode == code)
            return &a;
    return nullptr;
}

// Drone and sub value must both match. 68/0 is not among the enterprise rows, so the search goes
// on to aircraft() and finds the Mini 4 Pro.
const Aircraft *aircraftOfValues(const DroneEnum &values) {
    for (const QVector<Aircraft> *table : {&enterpriseAircraft(), &aircraft()})
        for (const Aircraft &a : *table)
            if (a.droneEnum == values.drone && a.droneSubEnum == values.sub)
                return &a;
    return nullptr;
}

DjiApp appOfValues(const DroneEnum &values) {
    const Aircraft *known = aircraftOfValues(values);
    return known ? known->app : DjiApp::Fly;
}

QString aircraftProblem(const QString &cameraCode, const QString &cameraName) {
    if (aircraftOfCamera(cameraCode))
        return QString();
    const CameraRecord *camera = cameraByCode(cameraCode);
    // The catalogue's name comes first, then the name the caller gives, then the bare code.
    const QString name = camera ? camera->displayText : cameraName.isEmpty() ? cameraCode : cameraName;
    // The list of known aircraft is fixed text; it has to be changed along with the rows of
    // aircraft().
    return QStringLiteral("the DJI waypoint values of the %1 are not known (known: Mavic 3 Enterprise, "
                          "Matrice 30, Mini 4 Pro)")
        .arg(name.simplified());
}

} // namespace mission
