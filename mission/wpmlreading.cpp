/*
 * Turns the bytes of a DJI waypoint mission, a KMZ archive or a bare WPML file, into a
 * MissionCheck holding waypoints, photos, timed steps, problems and notes. Each file is parsed
 * into an XML tree and sorted into folder, placemarks and namespaces. The dialect and the aircraft
 * are settled next, because the dialect checks depend on both. The flown file is then replayed
 * waypoint by waypoint, with one Flight carrying heading, tilt and zoom from action to action.
 * Setting check.error ends the reading, while problems and notes pile up beside a result that is
 * still filled in.
 */
#include "mission/wpmlreading.h"

#include "base/numbertext.h"
#include "mission/kmzentries.h"
#include "mission/missionplace.h"
#include "mission/missionreading.h"
#include "mission/xmlelement.h"

#include <QSet>

#include <cmath>
#include <tuple>

namespace mission::reading {

namespace {

const QString kmlNamespace = QStringLiteral("http://www.opengis.net/kml/2.2");
// setDialect compares this string and the next one whole, so a file with another version number in
// its namespace is assigned to neither app, though checkNamespace still accepts its prefix.
const QString pilot2Namespace = QStringLiteral("http://www.dji.com/wpmz/1.0.6");
const QString flyNamespace = QStringLiteral("http://www.uav.com/wpmz/1.0.2");
// Entry names are looked up exactly, letter case and folder included. A near miss counts as absent
// and is merely mentioned in the message.
const QString templateName = QStringLiteral("wpmz/template.kml");
const QString waylinesName = QStringLiteral("wpmz/waylines.wpml");

// The actions replayed at most: a file whose action groups span every waypoint many times over
// would otherwise take minutes.
constexpr int maxReplayedActions = 2000000;

// One parsed file and the parts the checks need. The pointers lead into the tree reached through
// xml, so they are good only while that tree lives. folder stays null and placemarks empty when
// the document has no Folder.
struct WpmlFile {
    QString name;
    XmlDocument xml;
    const XmlElement *document = nullptr;
    const XmlElement *folder = nullptr; // the first wayline
    int folders = 0;
    QVector<const XmlElement *> placemarks;
    QSet<QString> namespaces; // of the elements outside KML
};

// Reads and sorts out one file; on a file that is no KML document, sets `check.error`.
bool readFile(const QString &name, const QByteArray &bytes, WpmlFile &file, MissionCheck &check) {
    // The name is kept because later messages quote it: the archive path for a KMZ entry, "the
    // file" for a bare one.
    file.name = name;
    file.xml = readXml(bytes);
    if (!file.xml.error.isEmpty()) {
        check.error = QStringLiteral("%1: %2").arg(name, file.xml.error);
        return false;
    }
    const XmlElement &root = *file.xml.root;
    file.document = root.child("Document");
    // Both conditions are needed: after a true return the callers use file.document and
    // file.xml.root without testing them.
    if (root.name != QLatin1String("kml") || !file.document) {
        check.error =
            QStringLiteral("%1 is no KML document (its root is <%2>)").arg(name, root.name.left(40));
        return false;
    }
    // The whole tree is walked, not just the waypoints, so a single stray element deep inside an
    // action is enough to add a second namespace.
    root.visit([&file](const XmlElement &e) {
        if (e.ns != kmlNamespace)
            file.namespaces.insert(e.ns);
    });
    const QVector<const XmlElement *> folders = file.document->all("Folder");
    file.folders = folders.size();
    // A document without a Folder is still a success here: a DJI Fly template holds just the
    // settings, and checkDialect judges what a missing route means.
    if (!folders.isEmpty()) {
        file.folder = folders.first();
        file.placemarks = file.folder->all("Placemark");
    }
    return true;
}

// Text that is no whole number counts like a missing element: "1.0" gives the fallback, not 1. A
// null parent is allowed, so callers can pass the result of child() straight on.
int integerOf(const XmlElement *parent, const char *local, int fallback) {
    if (!parent)
        return fallback;
    bool ok = false;
    const int v = parent->childText(local).toInt(&ok);
    return ok ? v : fallback;
}

// With a null parent or a missing child, value is left as it was. Callers rely on this by loading
// a default first, as replay does with the automatic flight speed.
bool numberOf(const XmlElement *parent, const char *local, double *value) {
    return parent && parent->child(local) && readNumber(parent->childText(local), value);
}

// The compass bearing from one point to another, -180..180.
double bearing(const CheckedWaypoint &from, const CheckedWaypoint &to) {
    // The first bearing of the great circle, from degrees turned to radians and back. From 0,0 to
    // a point one degree east on the equator, y is sin(1°) and x is 0, so atan2 gives 90, due
    // east.
    const double r = M_PI / 180;
    const double dLon = (to.longitude - from.longitude) * r;
    const double y = std::sin(dLon) * std::cos(to.latitude * r);
    const double x = std::cos(from.latitude * r) * std::sin(to.latitude * r) -
                     std::sin(from.latitude * r) * std::cos(to.latitude * r) * std::cos(dLon);
    return signedHeading(std::atan2(y, x) / r);
}

// Text other than the two named directions, an empty one included, ends up as the shorter way.
TurnWay turnWay(const QString &mode) {
    if (mode == QLatin1String("clockwise"))
        return TurnWay::Clockwise;
    if (mode == QLatin1String("counterClockwise"))
        return TurnWay::CounterClockwise;
    return TurnWay::Shorter; // followBadArc: the shorter way round
}

// The actions of one actionGroup element and the waypoints it covers, start and end both included.
// replay keeps a group only after checking that range against the number of placemarks.
struct ActionGroup {
    int start = 0;
    int end = 0;
    QString trigger;
    bool parallel = false;
    QVector<const XmlElement *> actions;
};

// The aircraft's state as the mission runs.
struct Flight {
    // Heading and tilt begin as not-a-number, which is why the code tests them with isnan before
    // doing sums with them. A zoom of 0 means that no zoom has been set yet.
    double heading = unknownAngle;
    double tilt = unknownAngle;
    double zoom = 0;
    // Counts actions over the whole mission, not per waypoint, so many small groups reach the
    // limit just as one huge group does.
    int replayed = 0;
};

QString waypointText(int index) {
    return QStringLiteral("waypoint %1").arg(numtext::integer(index));
}

// Translates one action into steps and photos and moves the flight state on. An action that lacks
// a usable value is reported and skipped with the state unchanged, so the next action starts from
// the last good heading, tilt and zoom.
void replayAction(const XmlElement &action, int waypoint, bool withPrevious, Flight &flight,
                  MissionCheck &check) {
    const QString function = action.childText("actionActuatorFunc");
    const XmlElement *param = action.child("actionActuatorFuncParam");
    const QString where = QStringLiteral("%1, %2").arg(waypointText(waypoint), function.left(40));
    // withPrevious is captured by reference, so the first step of an action takes the flag and
    // clears it. An orientedShoot later in a parallel group gives a Turn that runs beside the step
    // before it, then a Tilt and a Photo that wait their turn. Seconds of -1 mean that the file
    // gives no duration.
    const auto step = [&](FlightStep::Kind kind, double amount, double seconds = -1) {
        check.steps.append({kind, amount, 0, seconds, withPrevious});
        withPrevious = false; // the parts of one action follow each other
    };
    // The step holds the signed change, not the new angle: from -30 to -90 it is -60. With the
    // tilt still unknown the target itself is used, as if the gimbal started level. The tilt is
    // updated last because the difference needs the old one.
    const auto tiltTo = [&](double pitch, double seconds) {
        checkTilt(check, pitch, where);
        step(FlightStep::Kind::Tilt, std::isnan(flight.tilt) ? pitch : pitch - flight.tilt, seconds);
        flight.tilt = pitch;
    };
    double value = 0;
    if (function == QLatin1String("rotateYaw")) {
        // numberOf also fails when the action has no parameter element, so this return is what
        // allows param to be dereferenced further down.
        if (!numberOf(param, "aircraftHeading", &value)) {
            addProblem(check, where + QStringLiteral(": no aircraftHeading"));
            return;
        }
        // A heading out of range is reported yet still replayed, and signedHeading normalises it
        // before it is stored, so later turns are counted from a usable value.
        if (value < -180 || value > 180)
            addProblem(check,
                       QStringLiteral("%1: heading %2 is outside -180..180").arg(where, degrees(value)));
        step(FlightStep::Kind::Turn,
             turnDegrees(flight.heading, value, turnWay(param->childText("aircraftPathMode"))));
        flight.heading = signedHeading(value);
    } else if (function == QLatin1String("gimbalRotate") || function == QLatin1String("gimbalEvenlyRotate")) {
        // gimbalRotate moves the pitch only when its enable flag is 1, whereas gimbalEvenlyRotate
        // is taken to tilt without that flag. A gimbalRotate with pitch disabled adds neither a
        // step nor a problem.
        const bool pitchEnabled = function == QLatin1String("gimbalEvenlyRotate") ||
                                  integerOf(param, "gimbalPitchRotateEnable", 0) == 1;
        if (!pitchEnabled)
            return;
        if (!numberOf(param, "gimbalPitchRotateAngle", &value)) {
            addProblem(check, where + QStringLiteral(": no gimbalPitchRotateAngle"));
            return;
        }
        // A relative angle is made absolute before tiltTo sees it, so the tilt limits are checked
        // on the angle reached: -15 relative at a tilt of -30 becomes -45. An unknown tilt counts
        // as 0.
        if (param->childText("gimbalRotateMode") == QLatin1String("relativeAngle"))
            value += std::isnan(flight.tilt) ? 0 : flight.tilt;
        double seconds = -1;
        // The time counts only when its flag is 1. Negative times are raised to 0, since a
        // negative value would otherwise be mistaken for the -1 that means no duration.
        if (integerOf(param, "gimbalRotateTimeEnable", 0) == 1 &&
            numberOf(param, "gimbalRotateTime", &seconds))
            seconds = std::max(0.0, seconds);
        tiltTo(value, seconds);
    } else if (function == QLatin1String("hover")) {
        if (!numberOf(param, "hoverTime", &value) || value < 0) {
            addProblem(check, where + QStringLiteral(": no hoverTime of zero seconds or more"));
            return;
        }
        // For a wait, the amount itself is the number of seconds. The seconds field stays at -1.
        step(FlightStep::Kind::Wait, value);
    } else if (function == QLatin1String("zoom")) {
        if (!numberOf(param, "focalLength", &value) || value <= 0) {
            addProblem(check, where + QStringLiteral(": no focalLength above zero"));
            return;
        }
        // Setting the zoom already in force costs no step. The first zoom action does add one,
        // because the value is above 0 and the initial state is 0.
        if (value != flight.zoom)
            step(FlightStep::Kind::Zoom, 0);
        flight.zoom = value;
    } else if (function == QLatin1String("takePhoto")) {
        // The photo copies the state as it stands now, so the order of actions matters: a
        // rotateYaw placed after takePhoto affects the next picture only. Heading or tilt may
        // still be unknown here.
        check.photos.append({waypoint, flight.heading, flight.tilt, flight.zoom});
        step(FlightStep::Kind::Photo, 0);
    } else if (function == QLatin1String("orientedShoot")) {
        // One action that turns, tilts, zooms and shoots.
        if (numberOf(param, "aircraftHeading", &value)) {
            step(FlightStep::Kind::Turn, turnDegrees(flight.heading, value, TurnWay::Shorter));
            flight.heading = signedHeading(value);
        }
        if (numberOf(param, "gimbalPitchRotateAngle", &value))
            tiltTo(value, -1);
        // The zoom is part of the single shot, so it changes the state for this photo and later
        // ones without a Zoom step of its own.
        if (numberOf(param, "focalLength", &value) && value > 0)
            flight.zoom = value;
        check.photos.append({waypoint, flight.heading, flight.tilt, flight.zoom});
        step(FlightStep::Kind::Photo, 0);
    } else if (function == QLatin1String("panoShot")) {
        addNote(check, QStringLiteral("panoShot actions (the aircraft's own panorama) are not counted"));
    } else if (!function.isEmpty() && function != QLatin1String("customDirName") &&
               function != QLatin1String("startRecord") && function != QLatin1String("stopRecord") &&
               function != QLatin1String("focus")) {
        // Reached by functions this reader does not know. An empty name, customDirName, the two
        // recording actions and focus pass without a note.
        addNote(check, QStringLiteral("the action %1 takes no time in the estimate").arg(function.left(40)));
    }
}

// With onLeg, each action is marked to run beside the step before it, which ties it to the flight
// along the leg. Otherwise a parallel group starts with an action that waits, and those after it
// run alongside.
void replayGroup(const ActionGroup &group, int waypoint, bool onLeg, Flight &flight, MissionCheck &check) {
    for (int i = 0; i < group.actions.size(); ++i) {
        // Stops without an error of its own. The counter stays above the limit, so further groups
        // at this waypoint also return at their first action, and replay then sees the excess and
        // sets the error.
        if (++flight.replayed > maxReplayedActions)
            return;
        replayAction(*group.actions[i], waypoint, onLeg || (group.parallel && i > 0), flight, check);
    }
}

// Checks the dialect of one file and the aircraft it is for.
void checkNamespace(const WpmlFile &file, MissionCheck &check) {
    if (file.namespaces.size() > 1) {
        QStringList names = file.namespaces.values();
        // A QSet has no fixed order, so sorting keeps the message the same from run to run.
        names.sort();
        addProblem(
            check,
            QStringLiteral("%1 mixes namespaces: %2").arg(file.name, names.join(QStringLiteral(", "))));
    }
    // Prefixes are tested rather than full names, which lets other versions of the two namespaces
    // through.
    for (const QString &ns : file.namespaces)
        if (!ns.startsWith(QLatin1String("http://www.dji.com/wpmz/")) &&
            !ns.startsWith(QLatin1String("http://www.uav.com/wpmz/")))
            addProblem(check, QStringLiteral("%1 uses the namespace '%2', which DJI's apps do not read")
                                  .arg(file.name, ns.left(80)));
}

// What an app writes in its own dialect, and what it would stumble over.
void checkDialect(const WpmlFile *templateFile, const WpmlFile *waylines, MissionCheck &check) {
    // A dialect that matched neither namespace leaves both flags false, and then none of the
    // checks in this function apply. setDialect and readConfig must have run before.
    const bool fly = check.dialect == QLatin1String("DJI Fly");
    const bool pilot2 = check.dialect == QLatin1String("DJI Pilot 2");
    if (check.aircraft && !check.aircraft->app.isEmpty() && (fly || pilot2) &&
        check.aircraft->app != check.dialect)
        addProblem(check, QStringLiteral(
                              "a %1 file for the %2, which flies with %3 (whose files use the namespace %4)")
                              .arg(check.dialect, check.aircraft->name, check.aircraft->app,
                                   fly ? pilot2Namespace : flyNamespace));
    if (fly) {
        if (templateFile && (templateFile->folders > 0))
            addProblem(check, QStringLiteral(
                                  "%1 holds waypoints: DJI Fly's template holds only the mission's settings")
                                  .arg(templateName));
        // Either pointer is null when the KMZ lacks that file or when a bare file fills the other
        // role.
        for (const WpmlFile *file : {templateFile, waylines}) {
            if (!file)
                continue;
            // The flags gather over the whole tree, so a file with rotateYaw at 50 waypoints gets
            // one problem rather than 50.
            bool rotateYaw = false;
            bool pitchAngle = false;
            file->xml.root->visit([&](const XmlElement &e) {
                if (e.name == QLatin1String("actionActuatorFunc") && e.text == QLatin1String("rotateYaw"))
                    rotateYaw = true;
                double pitch = 0;
                if (e.name == QLatin1String("waypointGimbalPitchAngle") && readNumber(e.text, &pitch) &&
                    pitch != 0)
                    pitchAngle = true;
            });
            if (rotateYaw)
                addProblem(check, QStringLiteral(
                                      "%1 turns the aircraft with rotateYaw, which DJI Fly does not write: "
                                      "it turns by each waypoint's heading (mode manually)")
                                      .arg(file->name));
            if (pitchAngle)
                addProblem(check,
                           QStringLiteral("%1 tilts by waypointGimbalPitchAngle, which DJI Fly leaves at 0: "
                                          "it tilts with gimbalRotate")
                               .arg(file->name));
        }
    }
    if (pilot2 && templateFile) {
        if (templateFile->placemarks.isEmpty()) {
            addProblem(check, QStringLiteral("%1 holds no waypoints: DJI Pilot 2 rebuilds the route from it")
                                  .arg(templateName));
        } else {
            // Whether the route has a common height to fall back on. It counts for a waypoint only
            // if that waypoint also sets useGlobalHeight to 1.
            const int globalHeight =
                templateFile->folder && templateFile->folder->child("globalHeight") ? 1 : 0;
            for (int i = 0; i < templateFile->placemarks.size(); ++i) {
                const XmlElement *p = templateFile->placemarks[i];
                if (p->child("executeHeight")) {
                    addProblem(check,
                               QStringLiteral("%1, %2: executeHeight, which DJI Pilot 2 writes only in the "
                                              "waylines (its template gives height and ellipsoidHeight)")
                                   .arg(templateName, waypointText(i)));
                    // The loop ends at the first faulty waypoint, since the same mistake usually
                    // repeats at the others and would flood the list.
                    break;
                }
                if (!p->child("height") && !(globalHeight && integerOf(p, "useGlobalHeight", 0) == 1)) {
                    addProblem(check, QStringLiteral("%1, %2: no height").arg(templateName, waypointText(i)));
                    break;
                }
            }
            if (waylines && waylines->placemarks.size() != templateFile->placemarks.size())
                addProblem(check,
                           QStringLiteral("%1 has %2 waypoints, %3 has %4: DJI Pilot 2 flies the template's")
                               .arg(templateName, numtext::integer(templateFile->placemarks.size()),
                                    waylinesName, numtext::integer(waylines->placemarks.size())));
        }
    }
}

// The waypoints, pictures and steps of the flown file.
void replay(const WpmlFile &file, bool isTemplate, MissionCheck &check) {
    if (file.folders > 1)
        addNote(check, QStringLiteral("%1 holds %2 waylines; only the first is read")
                           .arg(file.name, numtext::integer(file.folders)));
    const XmlElement *folder = file.folder;
    if (!folder)
        return;
    // Without autoFlightSpeed this stays 0 and becomes the speed of waypoints that give none
    // themselves.
    double autoSpeed = 0;
    numberOf(folder, "autoFlightSpeed", &autoSpeed);
    double globalHeight = 0;
    const bool hasGlobalHeight = numberOf(folder, "globalHeight", &globalHeight);
    const XmlElement *coordinateSys = folder->child("waylineCoordinateSysParam");
    // A template keeps its height mode inside the coordinate system block, the waylines keep
    // theirs directly in the folder under another name.
    const QString heightMode = isTemplate && coordinateSys ? coordinateSys->childText("heightMode")
                                                           : folder->childText("executeHeightMode");
    // Only these two modes mean something else. A missing or unfamiliar mode is treated as height
    // above the take-off point.
    check.heightsAboveTakeOff = heightMode != QLatin1String("WGS84") && heightMode != QLatin1String("EGM96");
    if (!check.heightsAboveTakeOff)
        addNote(check,
                QStringLiteral("heights are %1 heights, not above the take-off point").arg(heightMode));
    const XmlElement *globalHeading = folder->child("globalWaypointHeadingParam");

    if (file.placemarks.size() > wpmlMaxWaypoints)
        addProblem(check,
                   QStringLiteral("%1 waypoints: DJI's apps take at most %2")
                       .arg(numtext::integer(file.placemarks.size()), numtext::integer(wpmlMaxWaypoints)));

    // Waypoints first, then the action groups by the indexes they name.
    QVector<ActionGroup> groups;
    // speeds and headings get one entry per placemark, as check.waypoints does, and the second
    // pass reads all three with the same index. check.waypoints must therefore be empty on entry,
    // and each placemark must add to all three even when it is faulty.
    QVector<double> speeds;
    QVector<const XmlElement *> headings;
    bool indexesReported = false;
    for (int i = 0; i < file.placemarks.size(); ++i) {
        const XmlElement *p = file.placemarks[i];
        const QString where = waypointText(i);
        bool indexOk = false;
        const int index = p->childText("index").toInt(&indexOk);
        // Reported once, as one gap shifts everything after it: with 0, 2, 3 the second waypoint
        // is named and the third is not. From here on the position in the file counts, not the
        // written index.
        if ((!indexOk || index != i) && !indexesReported) {
            addProblem(check, QStringLiteral("%1: index '%2' where the indexes run from 0 up by one")
                                  .arg(where, p->childText("index").left(20)));
            indexesReported = true;
        }
        CheckedWaypoint point;
        const XmlElement *pointElement = p->child("Point");
        const QString coordinates = pointElement ? pointElement->childText("coordinates") : QString();
        // KML puts longitude first, with an optional altitude third. The altitude is accepted but
        // not read, because the height comes from its own elements.
        const QStringList parts = coordinates.split(QLatin1Char(','));
        double lon = 0, lat = 0;
        if (parts.size() >= 2 && parts.size() <= 3 && readNumber(parts[0], &lon) &&
            readNumber(parts[1], &lat)) {
            point.longitude = lon;
            point.latitude = lat;
            // Legs and bearings are worked out only between placed points. A waypoint with bad
            // coordinates is still appended, so the indexes of the later ones do not shift.
            point.placed = std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
            if (!point.placed)
                addProblem(check, QStringLiteral("%1: coordinates %2 are outside -180..180, -90..90")
                                      .arg(where, coordinates.left(60)));
        } else {
            addProblem(check, QStringLiteral("%1: coordinates '%2' are not longitude,latitude")
                                  .arg(where, coordinates.left(60)));
        }
        double height = 0;
        // The flag alone is not enough: when the folder gives no readable globalHeight, the
        // waypoint's own height is tried instead.
        const bool useGlobal = integerOf(p, "useGlobalHeight", 0) == 1 && hasGlobalHeight;
        const char *heightName =
            isTemplate ? (check.heightsAboveTakeOff ? "height" : "ellipsoidHeight") : "executeHeight";
        // The element expected for this kind of file comes first, then executeHeight, then height,
        // so a file that mixes the names still yields heights as well as a report from the dialect
        // checks.
        if (useGlobal)
            height = globalHeight;
        else if (!numberOf(p, heightName, &height) && !numberOf(p, "executeHeight", &height) &&
                 !numberOf(p, "height", &height))
            addProblem(check, QStringLiteral("%1: no height").arg(where));
        point.height = height;

        // The waypoint's speed replaces the automatic one unless it asks for the global speed. If
        // the element is missing, the automatic speed stays.
        double speed = autoSpeed;
        if (integerOf(p, "useGlobalSpeed", 0) != 1)
            numberOf(p, "waypointSpeed", &speed);
        speeds << speed;
        const XmlElement *heading = p->child("waypointHeadingParam");
        // The global block may be absent too. The stored pointer is then null, and the second pass
        // leaves the aircraft's heading alone at that waypoint.
        if (!heading || integerOf(p, "useGlobalHeadingParam", 0) == 1)
            heading = globalHeading;
        headings << heading;
        for (const XmlElement *g : p->all("actionGroup")) {
            ActionGroup group;
            // A group without a start index belongs to the waypoint it is written in, and one
            // without an end index covers just its start.
            group.start = integerOf(g, "actionGroupStartIndex", i);
            group.end = integerOf(g, "actionGroupEndIndex", group.start);
            const XmlElement *trigger = g->child("actionTrigger");
            group.trigger = trigger ? trigger->childText("actionTriggerType") : QString();
            group.parallel = g->childText("actionGroupMode") == QLatin1String("parallel");
            group.actions = g->all("action");
            // A group that fails is reported and dropped, because its range is used below to index
            // groupsAt. With 5 waypoints the last valid end is 4.
            if (group.start < 0 || group.end < group.start || group.end >= file.placemarks.size())
                addProblem(check,
                           QStringLiteral("%1: an action group for waypoints %2..%3, which the mission lacks")
                               .arg(where, numtext::integer(group.start), numtext::integer(group.end)));
            else
                groups << group;
        }
        check.waypoints << point;
    }

    // Each waypoint's groups in the file's order; a file whose groups span the waypoints many times
    // over is refused rather than replayed for minutes.
    const QString tooMany =
        QStringLiteral("the action groups repeat their actions more than %1 times: not read")
            .arg(numtext::integer(maxReplayedActions));
    QVector<QVector<int>> groupsAt(check.waypoints.size());
    // Counts pairs of group and waypoint, which can explode before any action is replayed: 1000
    // groups that each span 3000 waypoints make 3,000,000. The later counter covers actions
    // instead, so both limits are needed.
    qint64 incidences = 0;
    for (int g = 0; g < groups.size(); ++g)
        for (int i = groups[g].start; i <= groups[g].end; ++i) {
            if (++incidences > maxReplayedActions) {
                check.error = tooMany;
                return;
            }
            groupsAt[i] << g;
        }

    // The second pass follows the order of the flight: the leg, the turn made on the way, the
    // actions tied to that leg, then those at the waypoint. The order of the steps matters because
    // withPrevious refers to the step just before.
    Flight flight;
    for (int i = 0; i < check.waypoints.size(); ++i) {
        const CheckedWaypoint &point = check.waypoints[i];
        const QString where = waypointText(i);
        const bool onLeg = i > 0;
        if (i > 0) {
            const CheckedWaypoint &from = check.waypoints[i - 1];
            // The length includes the climb: 30 m across and 40 m up make a leg of 50 m. It is
            // flown at the speed of the waypoint it ends at.
            if (from.placed && point.placed)
                check.steps.append(
                    {FlightStep::Kind::Leg,
                     std::hypot(distance({from.latitude, from.longitude}, {point.latitude, point.longitude}),
                                point.height - from.height),
                     speeds[i], -1, false});
        }
        // The heading the aircraft arrives with, turned on the way.
        if (const XmlElement *heading = headings[i]) {
            const QString mode = heading->childText("waypointHeadingMode");
            // Stays unknown for other modes and for points that give no direction, and then the
            // aircraft keeps the heading it has.
            double target = unknownAngle;
            double angle = 0;
            if (mode == QLatin1String("manually") || mode == QLatin1String("smoothTransition")) {
                if (numberOf(heading, "waypointHeadingAngle", &angle)) {
                    if (angle < -180 || angle > 180)
                        addProblem(
                            check,
                            QStringLiteral("%1: heading %2 is outside -180..180").arg(where, degrees(angle)));
                    target = angle;
                } else {
                    addProblem(
                        check,
                        QStringLiteral("%1: heading mode %2 without waypointHeadingAngle").arg(where, mode));
                }
            } else if (mode == QLatin1String("followWayline")) {
                // The first waypoint looks ahead along the leg from 0 to 1, while a later one uses
                // the leg it arrives by, so waypoint 3 takes 2 to 3. A lone waypoint, or two at
                // the same spot, has no direction to face.
                const int from = i > 0 ? i - 1 : i;
                const int to = i > 0 ? i : i + 1;
                if (to < check.waypoints.size() && check.waypoints[from].placed &&
                    check.waypoints[to].placed &&
                    distance({check.waypoints[from].latitude, check.waypoints[from].longitude},
                             {check.waypoints[to].latitude, check.waypoints[to].longitude}) > 0)
                    target = bearing(check.waypoints[from], check.waypoints[to]);
            } else if (mode == QLatin1String("towardPOI")) {
                // The point of interest is read with latitude first, the reverse of the
                // coordinates in a Point.
                const QStringList poi = heading->childText("waypointPoiPoint").split(QLatin1Char(','));
                CheckedWaypoint at;
                if (poi.size() >= 2 && readNumber(poi[0], &at.latitude) &&
                    readNumber(poi[1], &at.longitude) && point.placed)
                    target = bearing(point, at);
                addNote(check,
                        QStringLiteral("waypoints that face a point of interest aim the camera at it: the "
                                       "app sets their tilt"));
            }
            if (!std::isnan(target)) {
                const double turn = turnDegrees(flight.heading, target,
                                                turnWay(heading->childText("waypointHeadingPathMode")));
                if (turn > 0)
                    check.steps.append({FlightStep::Kind::Turn, turn, 0, -1, onLeg});
                // Stored even when no turn was needed, and before the actions below, whose turns
                // are counted from this heading.
                flight.heading = signedHeading(target);
            }
        }
        // The gimbal's even turn along the leg just flown.
        if (i > 0)
            for (int g : groupsAt[i - 1])
                if (groups[g].trigger == QLatin1String("betweenAdjacentPoints"))
                    replayGroup(groups[g], i, true, flight, check);
        // Groups for the space between waypoints were replayed above from the list of the previous
        // waypoint, so they are passed over here. A group over waypoints 0 to 2 of three thus runs
        // on two legs, and its photos belong to the waypoint each leg ends at.
        for (int g : groupsAt[i]) {
            const ActionGroup &group = groups[g];
            // The total takes in every group that covers the waypoint, including those whose
            // trigger keeps them out of the replay.
            check.waypoints[i].actions += group.actions.size();
            // A group without a trigger is treated as one that runs on arrival.
            if (group.trigger == QLatin1String("reachPoint") || group.trigger.isEmpty())
                replayGroup(group, i, false, flight, check);
            else if (group.trigger != QLatin1String("betweenAdjacentPoints"))
                addNote(
                    check,
                    QStringLiteral("actions triggered by %1 are not counted").arg(group.trigger.left(40)));
        }
        // Checked once per waypoint, since replayGroup can only stop early. The steps and photos
        // gathered so far remain in check, so a caller has to look at the error first.
        if (flight.replayed > maxReplayedActions) {
            check.error = tooMany;
            return;
        }
    }
}

// Must follow a successful readFile, which guarantees the document. Both numbers are set before
// chooseAircraft is called with the check.
void readConfig(const WpmlFile &file, MissionCheck &check, const QString &aircraftHint) {
    const XmlElement *config = file.document->child("missionConfig");
    const XmlElement *drone = config ? config->child("droneInfo") : nullptr;
    check.droneEnum = integerOf(drone, "droneEnumValue", -1);
    // A main number without a sub number means sub 0: 77 alone reads as 77 and 0. With neither
    // present both are -1.
    check.droneSubEnum = integerOf(drone, "droneSubEnumValue", check.droneEnum >= 0 ? 0 : -1);
    chooseAircraft(check, aircraftHint);
}

void setDialect(const WpmlFile &file, MissionCheck &check) {
    QString ns;
    for (const QString &each : file.namespaces)
        if (ns.isEmpty() || each.startsWith(QLatin1String("http://www.")))
            ns = each;
    if (ns == pilot2Namespace) {
        check.dialect = QStringLiteral("DJI Pilot 2");
        check.app = check.dialect;
    } else if (ns == flyNamespace) {
        check.dialect = QStringLiteral("DJI Fly");
        check.app = check.dialect;
    } else {
        // The raw namespace serves as the dialect so that a report can still show it. check.app is
        // left untouched, as no app is known to write it.
        check.dialect = ns.isEmpty() ? QStringLiteral("WPML without a namespace") : ns;
    }
}

} // namespace

// The second signature is the end record with which an empty archive begins. Such a file still
// counts as a zip and is then refused for what it lacks.
bool looksLikeZip(const QByteArray &bytes) {
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}

// Looks for a first character of < after an optional UTF-8 byte order mark and white space. More
// than 256 bytes of leading blanks, or UTF-16 text, gives false, and HTML passes, so this is a
// quick sorting test rather than proof of a mission.
bool looksLikeXml(const QByteArray &bytes) {
    QByteArray start = bytes.left(256);
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    return start.trimmed().startsWith('<');
}

void readKmz(const QByteArray &bytes, MissionCheck &check, const QString &aircraftHint) {
    const KmzEntries archive(bytes, maxMissionBytes);
    if (!archive.error().isEmpty()) {
        check.error = archive.error();
        return;
    }
    const QStringList names = archive.names();
    // Builds a hint for a file in the wrong place by comparing the last part of the path without
    // regard to case. An entry mission/wpmz/template.kml gives " (there is
    // mission/wpmz/template.kml)", and no match gives an empty string that vanishes from the
    // message.
    const auto elsewhere = [&names](const QString &wanted) {
        const QString file = wanted.section(QLatin1Char('/'), -1);
        for (const QString &name : names)
            if (name.section(QLatin1Char('/'), -1).compare(file, Qt::CaseInsensitive) == 0)
                return QStringLiteral(" (there is %1)").arg(name.left(80));
        return QString();
    };
    const bool hasTemplate = names.contains(templateName);
    const bool hasWaylines = names.contains(waylinesName);
    if (!hasTemplate && !hasWaylines) {
        check.error = QStringLiteral("the archive holds neither %1 nor %2%3: no DJI waypoint mission")
                          .arg(templateName, waylinesName, elsewhere(waylinesName));
        return;
    }
    WpmlFile templateFile, waylines;
    QString error;
    // The tuples carry pointers, so readFile fills the two objects declared above. The template is
    // read first, and a failure in either file ends the whole reading, even if the other one is
    // usable.
    for (const auto &[name, present, file] : {std::make_tuple(templateName, hasTemplate, &templateFile),
                                              std::make_tuple(waylinesName, hasWaylines, &waylines)}) {
        if (!present)
            continue;
        const QByteArray data = archive.read(name, &error);
        if (!error.isEmpty()) {
            check.error = error;
            return;
        }
        if (!readFile(name, data, *file, check))
            return;
    }
    // The waylines are preferred because they are what the aircraft flies. The template stands in
    // when they are missing, and the absence is still reported as a problem.
    const WpmlFile &flown = hasWaylines ? waylines : templateFile;
    setDialect(flown, check);
    readConfig(flown, check, aircraftHint);
    if (!hasTemplate)
        addProblem(check, QStringLiteral("the KMZ holds no %1%2: the apps refuse it")
                              .arg(templateName, elsewhere(templateName)));
    if (!hasWaylines)
        addProblem(check, QStringLiteral("the KMZ holds no %1%2: the aircraft flies the waylines")
                              .arg(waylinesName, elsewhere(waylinesName)));
    for (const WpmlFile *file : {hasTemplate ? &templateFile : nullptr, hasWaylines ? &waylines : nullptr})
        if (file)
            checkNamespace(*file, check);
    if (hasTemplate && hasWaylines && templateFile.namespaces != waylines.namespaces)
        addProblem(check,
                   QStringLiteral("%1 and %2 use different namespaces").arg(templateName, waylinesName));
    checkDialect(hasTemplate ? &templateFile : nullptr, hasWaylines ? &waylines : nullptr, check);
    // The second argument tells replay which file it has, as that decides where it looks for the
    // height mode and the heights.
    replay(flown, !hasWaylines, check);
}

void readBareWpml(const QByteArray &bytes, MissionCheck &check, const QString &aircraftHint) {
    WpmlFile file;
    if (!readFile(QStringLiteral("the file"), bytes, file, check))
        return;
    // No element outside KML means an ordinary map file, so this is an error instead of a list of
    // problems about missing mission parts.
    if (file.namespaces.isEmpty()) {
        check.error = QStringLiteral("a KML file without WPML: no DJI waypoint mission");
        return;
    }
    // A template names its height "height", the waylines "executeHeight".
    bool executeHeight = false;
    file.xml.root->visit([&executeHeight](const XmlElement &e) {
        executeHeight = executeHeight || e.name == QLatin1String("executeHeight");
    });
    setDialect(file, check);
    readConfig(file, check, aircraftHint);
    addProblem(check, QStringLiteral("a bare WPML file: the apps import a KMZ holding %1 and %2")
                          .arg(templateName, waylinesName));
    checkNamespace(file, check);
    // The file takes one of the two places and the other stays null, so just the checks for its
    // own kind are made and the waypoint counts are not compared.
    checkDialect(executeHeight ? nullptr : &file, executeHeight ? &file : nullptr, check);
    replay(file, !executeHeight, check);
}

} // namespace mission::reading
