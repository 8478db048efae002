/*
 * Holds one table of aircraft with their gimbal range, stated flight time and mission app, and
 * finds rows in it by WPML values or by camera code. The table is built on the first call of
 * aircraftLimits and stays unchanged afterwards. While it is built, the camera catalogue replaces
 * the upward tilt of the rows whose camera it knows, so the number written in such a row is only a
 * fallback. Both lookups return a pointer into that table, or nullptr.
 */
#include "mission/aircraftlimits.h"

#include "optics/catalogue.h"

namespace mission {

namespace {

// makeTable copies these two strings. They are initialised at program start, so aircraftLimits
// must not be called from a static initialiser in another source file, where they could still be
// empty.
const QString pilot2 = QStringLiteral("DJI Pilot 2");
const QString fly = QStringLiteral("DJI Fly");

// The flight times are the makers' published specifications (the product pages' "Max Flight
// Time"); where an aircraft has several batteries or versions, the smaller figure.
QVector<AircraftLimits> makeTable() {
    // The text is read as Latin-1, so the notes below should stay plain ASCII.
    const auto spec = [](const char *text) {
        return QStringLiteral("DJI specifications: ") + QLatin1String(text);
    };
    // The values are positional and follow the order of the fields in AircraftLimits: name, drone
    // value, sub value, camera codes, lowest tilt, highest tilt, minutes, source, app. A field
    // inserted in the middle of the struct shifts every row. The minutes are the stated ones;
    // usableMinutes takes the share off later, so the 45 of the Mavic 3 Enterprise gives 36
    // minutes to plan with.
    QVector<AircraftLimits> table = {
        {QStringLiteral("Phantom 3 Professional"),
         -1,
         -1,
         {QStringLiteral("X3")},
         -90,
         30,
         23,
         spec("approx. 23 min"),
         QString()},
        {QStringLiteral("Phantom 4 Pro"),
         -1,
         -1,
         {QStringLiteral("X4S")},
         -90,
         30,
         30,
         spec("approx. 30 min"),
         QString()},
        {QStringLiteral("Inspire 1 Pro"),
         -1,
         -1,
         {QStringLiteral("X5")},
         -90,
         30,
         15,
         spec("approx. 15 min with the Zenmuse X5"),
         QString()},
        {QStringLiteral("Inspire 2 (Zenmuse X5S)"),
         -1,
         -1,
         {QStringLiteral("X5S")},
         -90,
         30,
         25,
         spec("approx. 25 min with the Zenmuse X5S"),
         QString()},
        {QStringLiteral("Inspire 2 (Zenmuse X7)"),
         -1,
         -1,
         {QStringLiteral("X7")},
         -90,
         30,
         23,
         spec("approx. 23 min with the Zenmuse X7"),
         QString()},
        {QStringLiteral("Mavic Pro"),
         -1,
         -1,
         {QStringLiteral("MAV")},
         -90,
         30,
         27,
         spec("27 min"),
         QString()},
        {QStringLiteral("Mavic Air"),
         -1,
         -1,
         {QStringLiteral("AIR")},
         -90,
         30,
         21,
         spec("21 min"),
         QString()},
        {QStringLiteral("Mavic 2 Pro"),
         -1,
         -1,
         {QStringLiteral("HAS")},
         -90,
         30,
         31,
         spec("31 min"),
         QString()},
        {QStringLiteral("Mavic 2 Zoom"),
         -1,
         -1,
         {QStringLiteral("ZOO")},
         -90,
         30,
         31,
         spec("31 min"),
         QString()},
        {QStringLiteral("Spark"), -1, -1, {QStringLiteral("SPA")}, -90, 30, 16, spec("16 min"), QString()},
        {QStringLiteral("Mavic Mini"),
         -1,
         -1,
         {QStringLiteral("MMI")},
         -90,
         30,
         30,
         spec("30 min (Mini 2: 31 min)"),
         QString()},
        {QStringLiteral("Mavic Air 2"),
         -1,
         -1,
         {QStringLiteral("AI2")},
         -90,
         30,
         34,
         spec("34 min"),
         QString()},
        {QStringLiteral("Air 2S"), -1, -1, {QStringLiteral("AIS")}, -90, 30, 31, spec("31 min"), QString()},
        {QStringLiteral("Mavic 3"),
         -1,
         -1,
         {QStringLiteral("HAS2")},
         -90,
         30,
         43,
         spec("43 min (Mavic 3 Pro; Mavic 3: 46 min)"),
         fly},
        {QStringLiteral("Mini 3 Pro"),
         -1,
         -1,
         {QStringLiteral("MMI3")},
         -90,
         60,
         34,
         spec("34 min with the standard battery"),
         fly},
        {QStringLiteral("Mini 4 Pro"),
         68,
         0,
         {QStringLiteral("MMI4")},
         -90,
         60,
         34,
         spec("34 min with the standard battery (Mini 5 Pro: 36 min)"),
         fly},
        {QStringLiteral("Air 3"),
         -1,
         -1,
         {QStringLiteral("AI3"), QStringLiteral("AI3T")},
         -90,
         30,
         45,
         spec("45 min (Air 3S; Air 3: 46 min)"),
         fly},
        {QStringLiteral("Mavic 4 Pro"),
         -1,
         -1,
         {QStringLiteral("M4P"), QStringLiteral("M4PT")},
         -90,
         70,
         51,
         spec("51 min"),
         fly},
        {QStringLiteral("Mavic 3 Enterprise"),
         77,
         0,
         {QStringLiteral("M3E")},
         -90,
         30,
         45,
         spec("45 min"),
         pilot2},
        {QStringLiteral("Mavic 3 Thermal"), 77, 1, {}, -90, 30, 45, spec("45 min"), pilot2},
        {QStringLiteral("Matrice 30"), 67, 0, {}, -90, 30, 41, spec("41 min"), pilot2},
        {QStringLiteral("Matrice 30T"), 67, 1, {}, -90, 30, 41, spec("41 min"), pilot2},
        {QStringLiteral("Matrice 3D"), 91, 0, {}, -90, 35, 50, spec("50 min"), pilot2},
        {QStringLiteral("Matrice 4E"), 99, 0, {}, -90, 35, 49, spec("49 min"), pilot2},
        {QStringLiteral("Matrice 4T"), 99, 1, {}, -90, 35, 49, spec("49 min"), pilot2},
    };
    // The upward limit the writers leave pictures out by is the catalogue's; the check uses the same.
    for (AircraftLimits &a : table)
        for (const QString &code : a.cameraCodes)
            if (const CameraRecord *camera = cameraByCode(code))
                a.tiltMax = camera->maxGimbal;
    // Rows without a camera code, such as the Matrice 30 or the Matrice 4E, keep the tiltMax
    // written above, as do rows whose codes the catalogue lacks. Where a row has two codes, as the
    // Air 3 does, the last one found decides.
    return table;
}

} // namespace

const QVector<AircraftLimits> &aircraftLimits() {
    // A local static is built once, on first use, even when several threads call at the same time.
    // As the table is const and never resized, pointers to its rows stay valid while the program
    // runs.
    static const QVector<AircraftLimits> table = makeTable();
    return table;
}

// Both values must match: 77/1 finds the Mavic 3 Thermal, while 77/2 finds nothing. The test for a
// value of at least 0 skips rows that have none; without it, a query for -1/-1 would return the
// first such row, the Phantom 3 Professional.
const AircraftLimits *aircraftOfDrone(int droneEnum, int droneSubEnum) {
    for (const AircraftLimits &a : aircraftLimits())
        if (a.droneEnum >= 0 && a.droneEnum == droneEnum && a.droneSubEnum == droneSubEnum)
            return &a;
    return nullptr;
}

// Compares without regard to letter case, so "m3e" finds the Mavic 3 Enterprise. Rows with an
// empty code list, such as the Matrice 30, can only be found through aircraftOfDrone.
const AircraftLimits *aircraftOfCameraCode(const QString &code) {
    for (const AircraftLimits &a : aircraftLimits())
        for (const QString &each : a.cameraCodes)
            if (each.compare(code, Qt::CaseInsensitive) == 0)
                return &a;
    return nullptr;
}

} // namespace mission
