/*
 * Turns a mission's pictures into the two documents of a DJI Fly mission, both built in memory.
 * The pictures are first grouped into a route of waypoints, one for each run of equal headings;
 * the route is then written as placemarks whose actions tilt the gimbal and take the photos. Both
 * documents get the same mission settings from one shared constant. The height is rounded once,
 * before anything is written, and a note says so when rounding changed it.
 */
#include "mission/flywpml.h"

#include "base/numbertext.h"

#include <cmath>

namespace mission {

namespace {

const QString flyNamespace = QStringLiteral("http://www.uav.com/wpmz/1.0.2");
constexpr int speed = 1; // metres per second: the waypoints are 0.62 m apart

// The pictures are in the order they are taken. An empty list marks the waypoint that only
// arrives.
struct Waypoint {
    GeoPoint at;
    double heading = 0;
    QVector<Picture> pictures;
};

// A new waypoint for every change of heading as written, then the last one that only arrives.
QVector<Waypoint> waypoints(const WpmlMission &m) {
    const GeoPoint points[2] = {eastOf(m.place, -waypointOffset), eastOf(m.place, waypointOffset)};
    QVector<Waypoint> route;
    for (const Picture &p : m.pictures) {
        // Headings are compared as the two-decimal text that gets written, so 90.001 and 90.004
        // share a waypoint. The comparison is with the last waypoint alone: a heading that comes
        // back later starts a new one, which keeps the pictures in the mission's order.
        if (route.isEmpty() || numtext::fixed(route.last().heading, 2) != numtext::fixed(p.heading, 2))
            route.append({points[route.size() % 2], p.heading, {}});
        route.last().pictures.append(p);
    }
    // Headings 0, 0, 90 make two waypoints at points 0 and 1, so this third one is at point 0
    // again. It repeats the last heading, so the aircraft has no turn to make. last() needs at
    // least one picture in the mission.
    route.append({points[route.size() % 2], route.last().heading, {}});
    return route;
}

// The actions run one after the other: a parallel group, as DJI Fly writes its own, would start
// the photo while the gimbal is still turning and take a column's pictures all at once.
void actionGroup(WpmlWriter &o, const Waypoint &w, int index, double settle) {
    if (w.pictures.isEmpty())
        return;
    o.startActionGroup(index, index, "sequence");
    // One counter serves the whole group; inside the loop it would start again with each picture.
    int id = 0;
    for (const Picture &p : w.pictures) {
        o.gimbalRotate(&id, p.pitch);
        // The hover stands between the tilt and the photo, so the gimbal has come to rest when the
        // picture is taken.
        if (settle > 0)
            o.hover(&id, settle);
        if (p.zoom > 0) {
            o.startAction(&id, "zoom");
            o.text("focalLength", numtext::fixed(p.zoom, 1));
            o.text("payloadPositionIndex", 0);
            o.endAction();
        }
        o.startAction(&id, "takePhoto");
        o.text("payloadPositionIndex", 0);
        o.text("fileSuffix", QString());
        o.text("payloadLensIndex", QStringLiteral("wide"));
        o.text("useGlobalPayloadLensIndex", 0);
        o.endAction();
    }
    o.end();
}

const MissionConfig config = {QStringLiteral("goHome"), false};

QByteArray templateKml(const WpmlMission &m) {
    QByteArray out;
    WpmlWriter o(&out, flyNamespace);
    const QString created = QString::number(m.createTime);
    o.text("author", QStringLiteral("orbisk"));
    o.text("createTime", created);
    o.text("updateTime", created);
    writeMissionConfig(o, m, config);
    o.finish();
    return out;
}

QByteArray waylinesWpml(const QVector<Waypoint> &route, const WpmlMission &m, long long height) {
    QByteArray out;
    WpmlWriter o(&out, flyNamespace);
    writeMissionConfig(o, m, config);
    o.startKml("Folder");
    o.text("templateId", 0);
    // This makes each executeHeight below a height above the take-off point.
    o.text("executeHeightMode", QStringLiteral("relativeToStartPoint"));
    o.text("waylineId", 0);
    o.text("distance", 0); // DJI Fly writes no estimates
    o.text("duration", 0);
    o.text("autoFlightSpeed", speed);
    for (int i = 0; i < route.size(); ++i) {
        const Waypoint &w = route[i];
        o.startKml("Placemark");
        o.point(w.at);
        o.text("index", i);
        o.text("executeHeight", numtext::integer(height));
        o.text("waypointSpeed", speed);
        o.start("waypointHeadingParam");
        o.text("waypointHeadingMode", QStringLiteral("manually"));
        o.text("waypointHeadingAngle", numtext::fixed(w.heading, 2));
        o.text("waypointHeadingPathMode", QStringLiteral("followBadArc")); // the shorter way round
        o.end();
        o.start("waypointTurnParam");
        o.text("waypointTurnMode", QStringLiteral("toPointAndStopWithDiscontinuityCurvature"));
        o.text("waypointTurnDampingDist", 0);
        o.end();
        // The group gets the same index as was written to this Placemark, which ties the actions
        // to their waypoint.
        actionGroup(o, w, i, m.place.settle);
        o.start("waypointGimbalHeadingParam"); // DJI Fly tilts with gimbalRotate only
        o.text("waypointGimbalPitchAngle", 0);
        o.text("waypointGimbalYawAngle", 0);
        o.end();
        o.end();
    }
    o.end(); // Folder
    o.finish();
    return out;
}

} // namespace

WpmlFiles flyWpml(const WpmlMission &m) {
    WpmlFiles files;
    // Halves round away from zero: 30.5 m flies at 31 m. A height of 30.0 compares equal below and
    // gives no note.
    const long long height = std::llround(m.place.height);
    if (double(height) != m.place.height)
        files.notes << QStringLiteral("DJI Fly takes whole metres: the mission flies at %1 m, not %2 m")
                           .arg(numtext::integer(height), numtext::real(m.place.height));
    files.templateKml = templateKml(m);
    files.waylinesWpml = waylinesWpml(waypoints(m), m, height);
    return files;
}

} // namespace mission
