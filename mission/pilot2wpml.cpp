#include "mission/pilot2wpml.h"

#include "base/numbertext.h"

namespace mission {

namespace {

const QString pilot2Namespace = QStringLiteral("http://www.dji.com/wpmz/1.0.6");
constexpr int speed = 1; // metres per second: the waypoints are 0.62 m apart
const QString turnMode = QStringLiteral("toPointAndStopWithDiscontinuityCurvature");

struct Stop {
    GeoPoint at;
    QVector<Picture> pictures;
};

// The lenses photos use, as payloadParam names them: Pilot 2 calls the Mavic 3 Enterprise's
// visible camera "visable".
QString imageFormat(const WpmlMission &m) {
    if (m.drone.drone == 77 && m.drone.sub == 0)
        return QStringLiteral("visable");
    for (const Picture &p : m.pictures)
        if (p.zoom > 0)
            return QStringLiteral("wide,zoom");
    return QStringLiteral("wide");
}

void takePicture(WpmlWriter &o, int *id, const Picture &p, double turn, double settle) {
    o.startAction(id, "rotateYaw");
    o.text("aircraftHeading", numtext::fixed(p.heading, 2));
    o.text("aircraftPathMode", turn < 0 ? QStringLiteral("counterClockwise") : QStringLiteral("clockwise"));
    o.endAction();
    o.gimbalRotate(id, p.pitch);
    if (settle > 0)
        o.hover(id, settle);
    if (p.zoom > 0) {
        o.startAction(id, "zoom");
        o.text("focalLength", numtext::fixed(p.zoom, 1));
        o.text("isUseFocalFactor", 0);
        o.text("payloadPositionIndex", 0);
        o.endAction();
    }
    o.startAction(id, "takePhoto");
    o.text("payloadPositionIndex", 0);
    o.text("useGlobalPayloadLensIndex", 1); // the lens comes from payloadParam
    o.endAction();
}

// One group holds every picture of the waypoint. The aircraft follows the line between the
// waypoints, so it reaches the second one facing along that line: each turn is counted from the
// heading the aircraft has, to make it the shorter way round.
void actionGroup(WpmlWriter &o, const QVector<Stop> &stops, int index, const WpmlMission &m) {
    const Stop &stop = stops[index];
    if (stop.pictures.isEmpty())
        return;
    o.startActionGroup(index, index, "sequence");
    double heading =
        index == 0 ? stop.pictures.first().heading : arrivalHeading(stops[index - 1].at, stop.at);
    int id = 0;
    for (const Picture &p : stop.pictures) {
        takePicture(o, &id, p, signedHeading(p.heading - heading), m.place.settle);
        heading = p.heading;
    }
    o.end();
}

// Between the waypoints the aircraft faces along the line; the template names the full set.
void headingParam(WpmlWriter &o, bool full) {
    o.start("waypointHeadingParam");
    o.text("waypointHeadingMode", QStringLiteral("followWayline"));
    if (full) {
        o.text("waypointHeadingAngle", 0);
        o.text("waypointPoiPoint", QStringLiteral("0.000000,0.000000,0.000000"));
        o.text("waypointHeadingPathMode", QStringLiteral("followBadArc"));
    }
    o.end();
}

void turnParam(WpmlWriter &o) {
    o.start("waypointTurnParam");
    o.text("waypointTurnMode", turnMode);
    o.text("waypointTurnDampingDist", 0);
    o.end();
}

QByteArray templateKml(const QVector<Stop> &stops, const WpmlMission &m) {
    QByteArray out;
    WpmlWriter o(&out, pilot2Namespace);
    const QString created = QString::number(m.createTime);
    const QString height = numtext::fixed(m.place.height, 1);
    o.text("author", QStringLiteral("orbisk"));
    o.text("createTime", created);
    o.text("updateTime", created);
    writeMissionConfig(o, m, {QStringLiteral("noAction"), true});
    o.startKml("Folder");
    o.text("templateType", QStringLiteral("waypoint"));
    o.text("templateId", 0);
    o.start("waylineCoordinateSysParam");
    o.text("coordinateMode", QStringLiteral("WGS84"));
    o.text("heightMode", QStringLiteral("relativeToStartPoint"));
    o.text("positioningType", QStringLiteral("GPS"));
    o.end();
    o.text("autoFlightSpeed", speed);
    o.text("globalHeight", height);
    o.text("caliFlightEnable", 0);
    o.text("gimbalPitchMode", QStringLiteral("manual")); // the gimbalRotate actions tilt
    o.start("globalWaypointHeadingParam");
    o.text("waypointHeadingMode", QStringLiteral("followWayline"));
    o.text("waypointHeadingAngle", 0);
    o.text("waypointPoiPoint", QStringLiteral("0.000000,0.000000,0.000000"));
    o.text("waypointHeadingPoiIndex", 0);
    o.end();
    o.text("globalWaypointTurnMode", turnMode);
    o.text("globalUseStraightLine", 1);
    for (int i = 0; i < stops.size(); ++i) {
        o.startKml("Placemark");
        o.point(stops[i].at);
        o.text("index", i);
        // Heights above the take-off point; Pilot 2 writes the same value in both.
        o.text("ellipsoidHeight", height);
        o.text("height", height);
        o.text("waypointSpeed", speed);
        headingParam(o, true);
        turnParam(o);
        o.text("useGlobalHeight", 1);
        o.text("useGlobalSpeed", 1);
        o.text("useGlobalHeadingParam", 1);
        o.text("useGlobalTurnParam", 1);
        o.text("useStraightLine", 1);
        actionGroup(o, stops, i, m);
        o.text("isRisky", 0);
        o.end();
    }
    o.start("payloadParam");
    o.text("payloadPositionIndex", 0);
    o.text("meteringMode", QStringLiteral("average"));
    o.text("dewarpingEnable", 0);
    o.text("imageFormat", imageFormat(m));
    o.end();
    o.end(); // Folder
    o.finish();
    return out;
}

QByteArray waylinesWpml(const QVector<Stop> &stops, const WpmlMission &m) {
    // The app's estimates: the legs at the flight speed and the waits, a lower bound of the time
    // (the turns and the gimbal's moves are not counted).
    double distance = 0;
    for (int i = 1; i < stops.size(); ++i)
        distance += mission::distance(stops[i - 1].at, stops[i].at);
    const double duration = distance / speed + m.pictures.size() * m.place.settle;

    QByteArray out;
    WpmlWriter o(&out, pilot2Namespace);
    writeMissionConfig(o, m, {QStringLiteral("noAction"), true});
    o.startKml("Folder");
    o.text("templateId", 0);
    o.text("executeHeightMode", QStringLiteral("relativeToStartPoint"));
    o.text("waylineId", 0);
    o.text("distance", numtext::fixed(distance, 2));
    o.text("duration", numtext::fixed(duration, 1));
    o.text("autoFlightSpeed", speed);
    for (int i = 0; i < stops.size(); ++i) {
        o.startKml("Placemark");
        o.point(stops[i].at);
        o.text("index", i);
        o.text("executeHeight", numtext::fixed(m.place.height, 1));
        o.text("waypointSpeed", speed);
        headingParam(o, false);
        turnParam(o);
        actionGroup(o, stops, i, m);
        o.start("waypointGimbalHeadingParam"); // the tilt comes from the actions
        o.text("waypointGimbalPitchAngle", 0);
        o.text("waypointGimbalYawAngle", 0);
        o.end();
        o.text("waypointWorkType", 0);
        o.end();
    }
    o.end(); // Folder
    o.finish();
    return out;
}

} // namespace

WpmlFiles pilot2Wpml(const WpmlMission &m) {
    QVector<Stop> stops(2);
    stops[0].at = eastOf(m.place, -waypointOffset);
    stops[1].at = eastOf(m.place, waypointOffset);
    const int firstHalf = (m.pictures.size() + 1) / 2;
    for (int i = 0; i < m.pictures.size(); ++i)
        stops[i < firstHalf ? 0 : 1].pictures.append(m.pictures[i]);
    WpmlFiles files;
    files.templateKml = templateKml(stops, m);
    files.waylinesWpml = waylinesWpml(stops, m);
    return files;
}

} // namespace mission
