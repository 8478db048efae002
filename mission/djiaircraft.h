#pragma once

#include <QString>
#include <QVector>

// The aircraft a DJI waypoint mission is written for: the values WPML gives it and the app that
// flies it, as each app reads the format in its own dialect.

namespace mission {

// The DJI app whose dialect of WPML a KMZ is written in.
enum class DjiApp {
    Pilot2, // DJI Pilot 2: enterprise aircraft, imports a KMZ
    Fly,    // DJI Fly: consumer aircraft, takes a KMZ copied in place of one of its own
};

// "DJI Pilot 2" or "DJI Fly".
QString djiAppName(DjiApp app);

// The values an aircraft and its camera have in WPML.
struct Aircraft {
    QString name;
    int droneEnum = 0;
    int droneSubEnum = 0;
    int payloadEnum = -1; // -1: no documented value; the file then names none
    QString cameraCode;   // the catalogue camera that is this aircraft's, or empty
    DjiApp app = DjiApp::Fly;
};

// The one table of aircraft whose camera the catalogue has (and the Matrice 30, which it has not).
const QVector<Aircraft> &aircraft();

// The aircraft whose camera the catalogue code names, or nullptr.
const Aircraft *aircraftOfCamera(const QString &code);

// Values the user gives (--drone-enum N[/SUB]) for an aircraft the table does not know.
struct DroneEnum {
    int drone = 0;
    int sub = 0;
};

// The enterprise aircraft DJI documents values for, all flown with DJI Pilot 2.
const QVector<Aircraft> &enterpriseAircraft();

// The documented aircraft with these values (the enterprise ones first), or nullptr.
const Aircraft *aircraftOfValues(const DroneEnum &values);

// The app that flies an aircraft given by its values: DJI Pilot 2 for the documented enterprise
// values, DJI Fly for any other (DJI documents none for its consumer aircraft).
DjiApp appOfValues(const DroneEnum &values);

// Why the plan's camera has no aircraft values (naming the aircraft), or empty when it has some.
QString aircraftProblem(const QString &cameraCode, const QString &cameraName);

} // namespace mission
