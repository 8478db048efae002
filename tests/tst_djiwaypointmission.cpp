/*
 * Tests the KMZ archive that djiWaypointMission makes from a plan and a place. missionFiles()
 * unpacks it and parses its two files into Node trees. The structure tests hold those trees
 * against the table in listed(), while fly() walks the waypoints, keeps track of heading, pitch
 * and zoom, and returns the pictures taken. checkMission() joins the steps: it compares the
 * settings of both files and hands the flown pictures to comparePhotos(). QVERIFY leaves just the
 * function or lambda it stands in, so checkMission() asks QTest::currentTestFailed() before it
 * goes on.
 */
#include "base/clock.h"
#include "mission/djiwaypointmission.h"
#include "missionplans.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

#include <zip.h>

#include <cmath>

using mission::DjiApp;

// DJI's KMZ unpacked with libzip, its WPML read with a reader of the test's own, each app's
// dialect held against the lists of what that app writes, and the mission replayed.
class TestDjiWaypointMission : public QObject {
    Q_OBJECT
  private slots:
    void aircraftTable();
    void appOfTheAircraft_data();
    void appOfTheAircraft();
    void fileStructure_data();
    void fileStructure();
    void everyElementIsListed_data();
    void everyElementIsListed();
    void everyPlanReplays_data();
    void everyPlanReplays();
    void placesAtTheEdgesOfTheMap_data();
    void placesAtTheEdgesOfTheMap();
    void turnsTakeTheShorterWay_data();
    void turnsTakeTheShorterWay();
    void flyStartsAWaypointPerHeading();
    void flyHeightsAreWholeMetres_data();
    void flyHeightsAreWholeMetres();
    void onePictureStillMakesTwoWaypoints_data();
    void onePictureStillMakesTwoWaypoints();
    void zoomOnlyForZoomedPictures_data();
    void zoomOnlyForZoomedPictures();
    void givenDroneValues();
    void cameraWithoutAircraftValues_data();
    void cameraWithoutAircraftValues();
    void noMission();
    void creationTimeFromTheClock_data();
    void creationTimeFromTheClock();
    void sameMissionSameBytes_data();
    void sameMissionSameBytes();
};

namespace {

const QString kml = QStringLiteral("http://www.opengis.net/kml/2.2");

// The two dialects differ in their namespace, and parseXml refuses an element from the other one.
// Reading a file therefore also shows which app it was written for.
QString wpmlNamespace(DjiApp app) {
    return app == DjiApp::Pilot2 ? QStringLiteral("http://www.dji.com/wpmz/1.0.6")
                                 : QStringLiteral("http://www.uav.com/wpmz/1.0.2");
}

const char *appLabel(DjiApp app) {
    return app == DjiApp::Pilot2 ? "Pilot 2" : "Fly";
}

// A fixed time, so the times written into the files can be compared exactly.
const Clock epochClock = fixedClock(QDateTime::fromSecsSinceEpoch(1772373909));

// The archive's entries by name.
QMap<QString, QByteArray> unzip(const QByteArray &bytes, QString *error) {
    // On an error the message is set and reading stops. The map then holds the entries read so
    // far, so callers must look at the error and not at the map alone.
    QMap<QString, QByteArray> entries;
    zip_error_t ze;
    zip_error_init(&ze);
    // The 0 tells libzip not to free the buffer. The source reads straight from bytes, which must
    // stay alive until the archive is closed.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &ze);
    // ZIP_CHECKCONS adds consistency checks on the archive's structure, so a damaged directory
    // fails here and not at a later entry.
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr;
    if (!archive) {
        *error = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        // A failed open doesn't take over the source, so it has to be freed here. After a
        // successful open the archive owns it, and zip_close frees it.
        if (source)
            zip_source_free(source);
        return entries;
    }
    zip_error_fini(&ze);
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0) {
            *error = QStringLiteral("entry %1 cannot be read").arg(i);
            break;
        }
        QByteArray data(int(st.size), '\0');
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        // An entry that can't be opened gives -1, which never equals the stated size, so it is
        // reported in the same way as one that ends early.
        const zip_int64_t n = file ? zip_fread(file, data.data(), st.size) : -1;
        if (file)
            zip_fclose(file);
        if (n != zip_int64_t(st.size)) {
            *error = QStringLiteral("entry %1 is cut short").arg(QString::fromUtf8(st.name));
            break;
        }
        entries.insert(QString::fromUtf8(st.name), data);
    }
    zip_close(archive);
    return entries;
}

// An element with its text and children, local names only.
struct Node {
    QString name;
    QString text;
    QVector<Node> children;

    // The first child of that name, or null. The pointer leads into this node's own children, so
    // it is valid while the tree lives and stays unchanged.
    const Node *child(const QString &childName) const {
        for (const Node &c : children)
            if (c.name == childName)
                return &c;
        return nullptr;
    }
    // A missing child and an empty one both give an empty string. Where the difference matters,
    // ask child() instead.
    QString value(const QString &childName) const {
        const Node *c = child(childName);
        return c ? c->text : QString();
    }
    QStringList childNames() const {
        QStringList names;
        for (const Node &c : children)
            names << c.name;
        return names;
    }
    // Looks at direct children, not deeper, and returns them in document order. Like child(), it
    // returns pointers into the tree.
    QVector<const Node *> all(const QString &childName) const {
        QVector<const Node *> found;
        for (const Node &c : children)
            if (c.name == childName)
                found << &c;
        return found;
    }
};

// The root element; every element must be in the KML namespace or in the dialect's WPML one.
Node parseXml(const QByteArray &xml, const QString &wpml, QString *error) {
    QXmlStreamReader r(xml);
    // A stack of the elements now open. Its first entry is a nameless holder for the root, so a
    // closing element always has a parent to go to.
    QVector<Node> open(1);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString ns = r.namespaceUri().toString();
            // Checked at each start tag, so a single element from a wrong namespace rejects the
            // whole file.
            if (ns != kml && ns != wpml) {
                *error = QStringLiteral("element %1 in namespace '%2'").arg(r.name().toString(), ns);
                return Node();
            }
            open.append(Node());
            open.last().name = r.name().toString();
        } else if (r.isCharacters() && !r.isWhitespace()) {
            // Added to and not assigned, because the reader may deliver a text in several pieces.
            // Pure white space is skipped, so indentation never becomes text.
            open.last().text += r.text().toString();
        } else if (r.isEndElement()) {
            // The finished element has to leave the stack first; then last() is its parent and
            // receives it with its children complete.
            const Node done = open.takeLast();
            open.last().children.append(done);
        }
    }
    if (r.hasError()) {
        *error = QStringLiteral("not well-formed XML: ") + r.errorString();
        return Node();
    }
    // Just the holder may be left on the stack, with one child: the root.
    if (open.size() != 1 || open[0].children.size() != 1) {
        *error = QStringLiteral("not one root element");
        return Node();
    }
    return open[0].children[0];
}

// Every element that has children, by a key: its name, or for an action's parameters the
// function's name.
void collect(const Node &node, const Node *parent, QMultiMap<QString, const Node *> *out) {
    // Leaves get no entry of their own. Their names are checked as part of the parent's child
    // list.
    if (node.children.isEmpty())
        return;
    // The parameters of each action sit in an element of the same name, but their content depends
    // on the function. A zoom action's parameters are therefore filed under "zoom", which lets
    // listed() give each function its own pattern.
    const QString key = node.name == QLatin1String("actionActuatorFuncParam") && parent
                            ? parent->value(QStringLiteral("actionActuatorFunc"))
                            : node.name;
    out->insert(key, &node);
    for (const Node &c : node.children)
        collect(c, &node, out);
}

// Whether the names follow the pattern: each item a name, "name?" at most once, "name+" once or
// more in a row.
bool followsPattern(const QStringList &names, const QStringList &pattern) {
    // Reads the names once from left to right and never goes back. {"index", "Placemark",
    // "Placemark"} follows {"index", "Placemark+"}: the last item takes both. Against a plain
    // "Placemark" the second one would be left over and the result false.
    int i = 0;
    // A copy, because the mark at the end is cut off before the name is compared.
    for (QString item : pattern) {
        const bool optional = item.endsWith(QLatin1Char('?'));
        const bool repeated = item.endsWith(QLatin1Char('+'));
        if (optional || repeated)
            item.chop(1);
        int count = 0;
        // Without "+" an item takes at most one name; a repeated name then has to match the next
        // item of the pattern.
        while (i < names.size() && names[i] == item && (count == 0 || repeated)) {
            ++i;
            ++count;
        }
        if (count == 0 && !optional)
            return false;
    }
    // Names left over after the last item are elements the pattern doesn't know, so they fail it.
    return i == names.size();
}

// What each app writes, element by element, in its order.
struct Listed {
    // One row says which children an element may have, and in which order, in one file of one app.
    // The same element can have different rows per app and file.
    DjiApp app;
    QString file;
    QString element; // for an action's parameters: the function
    QStringList children;
};

// The table is built on the first call and kept, so the reference stays valid for the rest of the
// run.
const QVector<Listed> &listed() {
    static const QVector<Listed> table = [] {
        QVector<Listed> t;
        const QString templ = QStringLiteral("template.kml");
        const QString waylines = QStringLiteral("waylines.wpml");
        // The settings both dialects share. Pilot 2 adds payloadInfo at the end, DJI Fly doesn't.
        const QStringList config = {"flyToWaylineMode",
                                    "finishAction",
                                    "exitOnRCLost",
                                    "executeRCLostAction",
                                    "takeOffSecurityHeight",
                                    "globalTransitionalSpeed",
                                    "droneInfo"};
        const QStringList droneInfo = {"droneEnumValue", "droneSubEnumValue"};
        const QStringList turn = {"waypointTurnMode", "waypointTurnDampingDist"};
        // A group needs at least one action. A waypoint without anything to do must leave out the
        // whole group, which is why Placemark has "actionGroup?".
        const QStringList group = {"actionGroupId",   "actionGroupStartIndex", "actionGroupEndIndex",
                                   "actionGroupMode", "actionTrigger",         "action+"};
        const QStringList gimbal = {
            "gimbalHeadingYawBase",   "gimbalRotateMode",       "gimbalPitchRotateEnable",
            "gimbalPitchRotateAngle", "gimbalRollRotateEnable", "gimbalRollRotateAngle",
            "gimbalYawRotateEnable",  "gimbalYawRotateAngle",   "gimbalRotateTimeEnable",
            "gimbalRotateTime",       "payloadPositionIndex"};
        const QStringList gimbalHeading = {"waypointGimbalPitchAngle", "waypointGimbalYawAngle"};
        // What a file with waypoints holds below its Placemarks, in both dialects.
        const auto actions = [&](DjiApp app, const QString &file) {
            t.append({app, file, "Point", {"coordinates"}});
            t.append({app, file, "waypointTurnParam", turn});
            t.append({app, file, "actionGroup", group});
            t.append({app, file, "actionTrigger", {"actionTriggerType"}});
            t.append({app, file, "action", {"actionId", "actionActuatorFunc", "actionActuatorFuncParam"}});
            t.append({app, file, "gimbalRotate", gimbal});
            t.append({app, file, "hover", {"hoverTime"}});
            // The dialects part here. Pilot 2 turns the aircraft with a rotateYaw action, for
            // which DJI Fly has no row. The parameters of zoom and takePhoto differ as well.
            if (app == DjiApp::Pilot2) {
                t.append({app, file, "rotateYaw", {"aircraftHeading", "aircraftPathMode"}});
                t.append({app, file, "zoom", {"focalLength", "isUseFocalFactor", "payloadPositionIndex"}});
                t.append({app, file, "takePhoto", {"payloadPositionIndex", "useGlobalPayloadLensIndex"}});
            } else {
                t.append({app, file, "zoom", {"focalLength", "payloadPositionIndex"}});
                t.append({app,
                          file,
                          "takePhoto",
                          {"payloadPositionIndex", "fileSuffix", "payloadLensIndex",
                           "useGlobalPayloadLensIndex"}});
            }
        };

        const DjiApp p2 = DjiApp::Pilot2;
        // Pilot 2 writes its waypoints into both files, so the rows for points and actions are
        // needed twice.
        for (const QString &file : {templ, waylines}) {
            t.append({p2, file, "kml", {"Document"}});
            t.append({p2, file, "missionConfig", config + QStringList{"payloadInfo"}});
            t.append({p2, file, "droneInfo", droneInfo});
            t.append({p2,
                      file,
                      "payloadInfo",
                      {"payloadEnumValue", "payloadSubEnumValue", "payloadPositionIndex"}});
            actions(p2, file);
        }
        t.append({p2, templ, "Document", {"author", "createTime", "updateTime", "missionConfig", "Folder"}});
        t.append({p2,
                  templ,
                  "Folder",
                  {"templateType", "templateId", "waylineCoordinateSysParam", "autoFlightSpeed",
                   "globalHeight", "caliFlightEnable", "gimbalPitchMode", "globalWaypointHeadingParam",
                   "globalWaypointTurnMode", "globalUseStraightLine", "Placemark+", "payloadParam"}});
        t.append(
            {p2, templ, "waylineCoordinateSysParam", {"coordinateMode", "heightMode", "positioningType"}});
        t.append(
            {p2,
             templ,
             "globalWaypointHeadingParam",
             {"waypointHeadingMode", "waypointHeadingAngle", "waypointPoiPoint", "waypointHeadingPoiIndex"}});
        t.append({p2,
                  templ,
                  "Placemark",
                  {"Point", "index", "ellipsoidHeight", "height", "waypointSpeed", "waypointHeadingParam",
                   "waypointTurnParam", "useGlobalHeight", "useGlobalSpeed", "useGlobalHeadingParam",
                   "useGlobalTurnParam", "useStraightLine", "actionGroup?", "isRisky"}});
        t.append(
            {p2,
             templ,
             "waypointHeadingParam",
             {"waypointHeadingMode", "waypointHeadingAngle", "waypointPoiPoint", "waypointHeadingPathMode"}});
        t.append({p2,
                  templ,
                  "payloadParam",
                  {"payloadPositionIndex", "meteringMode", "dewarpingEnable", "imageFormat"}});
        // The executable file has no author or times; those stand in the template.
        t.append({p2, waylines, "Document", {"missionConfig", "Folder"}});
        t.append({p2,
                  waylines,
                  "Folder",
                  {"templateId", "executeHeightMode", "waylineId", "distance", "duration", "autoFlightSpeed",
                   "Placemark+"}});
        t.append({p2,
                  waylines,
                  "Placemark",
                  {"Point", "index", "executeHeight", "waypointSpeed", "waypointHeadingParam",
                   "waypointTurnParam", "actionGroup?", "waypointGimbalHeadingParam", "waypointWorkType"}});
        // Just the mode is written here, because the aircraft follows the line between waypoints
        // and the rotateYaw actions set the exact headings.
        t.append({p2, waylines, "waypointHeadingParam", {"waypointHeadingMode"}});
        t.append({p2, waylines, "waypointGimbalHeadingParam", gimbalHeading});

        const DjiApp fly = DjiApp::Fly;
        for (const QString &file : {templ, waylines}) {
            t.append({fly, file, "kml", {"Document"}});
            t.append({fly, file, "missionConfig", config});
            t.append({fly, file, "droneInfo", droneInfo});
        }
        // DJI Fly's template ends after the settings. It has no Folder and no waypoints, so its
        // waypoint and action rows are added for waylines.wpml alone.
        t.append({fly, templ, "Document", {"author", "createTime", "updateTime", "missionConfig"}});
        t.append({fly, waylines, "Document", {"missionConfig", "Folder"}});
        t.append({fly,
                  waylines,
                  "Folder",
                  {"templateId", "executeHeightMode", "waylineId", "distance", "duration", "autoFlightSpeed",
                   "Placemark+"}});
        t.append({fly,
                  waylines,
                  "Placemark",
                  {"Point", "index", "executeHeight", "waypointSpeed", "waypointHeadingParam",
                   "waypointTurnParam", "actionGroup?", "waypointGimbalHeadingParam"}});
        // Here the waypoint itself carries the heading, since this dialect has no turning action.
        t.append({fly,
                  waylines,
                  "waypointHeadingParam",
                  {"waypointHeadingMode", "waypointHeadingAngle", "waypointHeadingPathMode"}});
        t.append({fly, waylines, "waypointGimbalHeadingParam", gimbalHeading});
        actions(fly, waylines);
        return t;
    }();
    return table;
}

// The mission's files by name, read for the app whose dialect they are in.
struct Files {
    // The app the mission was made for, which picks the namespace for reading. The raw bytes are
    // kept beside the trees for searches through the whole text.
    DjiApp app = DjiApp::Fly;
    QByteArray templateKml, waylinesWpml;
    Node templ, waylines;
    QStringList notes;
};

Files missionFiles(const Plan &plan, const MissionPlace &place,
                   const std::optional<mission::DroneEnum> &given, std::optional<DjiApp> app,
                   const Clock &clock = epochClock) {
    Files f;
    // Makes a mission, checks that it has no error, unpacks it and reads both files. When
    // something fails, the failure is recorded and the trees may be empty.
    const DjiWaypointMission mission = djiWaypointMission(plan, place, given, app, clock);
    // QVERIFY returns without a value, which this function can't do, so it stands in a lambda. The
    // failure is recorded but doesn't leave missionFiles, hence the plain check that follows.
    [&] { QVERIFY2(mission.error.isEmpty(), qPrintable(mission.error)); }();
    if (!mission.error.isEmpty())
        return f;
    f.app = mission.app;
    f.notes = mission.notes;
    QString error;
    const QMap<QString, QByteArray> entries = unzip(mission.kmz, &error);
    [&] {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // QMap sorts its keys, so this asks for these two names and no others, whatever their
        // order in the archive.
        QCOMPARE(entries.keys(), QStringList({"wpmz/template.kml", "wpmz/waylines.wpml"}));
    }();
    f.templateKml = entries.value(QStringLiteral("wpmz/template.kml"));
    f.waylinesWpml = entries.value(QStringLiteral("wpmz/waylines.wpml"));
    f.templ = parseXml(f.templateKml, wpmlNamespace(f.app), &error);
    // Skipped after a failure, so the message of the first bad file isn't lost.
    if (error.isEmpty())
        f.waylines = parseXml(f.waylinesWpml, wpmlNamespace(f.app), &error);
    [&] { QVERIFY2(error.isEmpty(), qPrintable(error)); }();
    return f;
}

// Null when the file has no Folder, as DJI Fly's template must not. Callers that go straight on
// with the result rely on a file with waypoints.
const Node *folder(const Node &root) {
    const Node *document = root.child(QStringLiteral("Document"));
    return document ? document->child(QStringLiteral("Folder")) : nullptr;
}

// The missionConfig as "name=text" lines, nested elements included.
QStringList flattened(const Node *node) {
    // Each element's line comes before those of its children: droneInfo gives "droneInfo=" and
    // then "droneEnumValue=77". Tests can so look for a nested value without walking the tree.
    QStringList lines;
    if (!node)
        return lines;
    for (const Node &c : node->children) {
        lines << c.name + QLatin1Char('=') + c.text;
        lines << flattened(&c);
    }
    return lines;
}

QStringList config(const Node &root) {
    const Node *document = root.child(QStringLiteral("Document"));
    // A missing part gives an empty list. Two files that both lack their settings would compare as
    // equal, so checkMission first asks for a list that isn't empty.
    return flattened(document ? document->child(QStringLiteral("missionConfig")) : nullptr);
}

// The compass heading (-180..180) of the great circle from a to b as it reaches b.
double arrivalBearing(double lat1, double lon1, double lat2, double lon2) {
    // Works out the bearing from b back to a and turns it round. On the equator with b to the
    // east, the way back is -90; -90 + 540 = 450, and the remainder by 360 is 90, east.
    const double r = M_PI / 180;
    const double dLon = (lon1 - lon2) * r;
    const double back = std::atan2(std::sin(dLon) * std::cos(lat1 * r),
                                   std::cos(lat2 * r) * std::sin(lat1 * r) -
                                       std::sin(lat2 * r) * std::cos(lat1 * r) * std::cos(dLon));
    // 540 is the half turn plus a full one, which keeps the value positive before fmod.
    double bearing = std::fmod(back / r + 540.0, 360.0); // turned round
    return bearing > 180 ? bearing - 360 : bearing;
}

// The signed smallest turn from one heading to another: positive clockwise.
double turnBetween(double from, double to) {
    // From 170 to -170 the difference is -340. That is at or below -180, so 360 is added and the
    // turn is 20 clockwise. A half turn comes out as +180, never -180.
    double d = std::fmod(to - from, 360.0);
    if (d > 180)
        d -= 360;
    if (d <= -180)
        d += 360;
    return d;
}

// Flies the waypoints of one file: checks each waypoint and its actions, and returns the
// pictures taken (heading, pitch, zoom) in the order they are taken. The camera keeps its zoom
// from one picture to the next, as an aircraft's does.
QVector<missionplans::Expected> fly(const Node &root, DjiApp app, const Plan &plan, const MissionPlace &place,
                                    bool isTemplate, QStringList *turns = nullptr) {
    // A failed check ends the walk, and the pictures taken up to there are returned. When turns is
    // given, the direction of each rotateYaw action is added to it.
    QVector<missionplans::Expected> photos;
    const Node *f = folder(root);
    [&] { QVERIFY(f); }();
    if (!f)
        return photos;
    const QVector<const Node *> placemarks = f->all(QStringLiteral("Placemark"));
    // Even a plan with a single picture must give two waypoints.
    [&] { QVERIFY(placemarks.size() >= 2); }();
    const int limit = missionplans::upwardLimit(plan);
    // What the aircraft and camera hold at this moment. It is carried over from waypoint to
    // waypoint, so a picture that lacks an action of its own is taken with the last values. A zoom
    // of 0 means none was ever set.
    double lat = 0, lon = 0, heading = 0, pitch = 0, zoom = 0;
    // A picture taken before heading and pitch are both known would be compared with values nobody
    // set, so takePhoto insists on both flags.
    bool headingKnown = false, pitchSet = false;
    // One lambda holds the whole walk, so any failed check inside the nested loops leaves all of
    // them at once.
    [&] {
        for (int i = 0; i < placemarks.size(); ++i) {
            const Node &p = *placemarks[i];
            // Waypoints must be numbered from 0 without a break, in the order they stand in the
            // file.
            QCOMPARE(p.value(QStringLiteral("index")), QString::number(i));
            const Node *point = p.child(QStringLiteral("Point"));
            QVERIFY(point);
            const QStringList parts = point->value(QStringLiteral("coordinates")).split(QLatin1Char(','));
            // Two numbers, longitude first as in KML. There is no third for the height, which has
            // elements of its own.
            QCOMPARE(parts.size(), 2);
            const double pLon = parts[0].toDouble(), pLat = parts[1].toDouble();
            const double fromPlace = missionplans::metresBetween(pLat, pLon, place.latitude, place.longitude);
            // Waypoints must be apart for there to be a route, yet the pictures should share one
            // viewpoint. So each lies within half a metre of the place, and neighbours are at
            // least 0.6 m from each other.
            QVERIFY2(fromPlace <= 0.5, qPrintable(QString::number(fromPlace)));
            if (i > 0)
                QVERIFY(missionplans::metresBetween(lat, lon, pLat, pLon) >= 0.6);

            if (app == DjiApp::Fly) {
                const QString height = p.value(QStringLiteral("executeHeight"));
                // The text itself must be a whole number: "35.0" has the right value and would
                // pass the comparison below, but fails here.
                QVERIFY2(QRegularExpression(QStringLiteral("^-?[0-9]+$")).match(height).hasMatch(),
                         qPrintable(height));
                // Halves round away from zero: 35.5 is flown at 36.
                QCOMPARE(height.toDouble(), double(std::llround(place.height)));
            } else {
                // Pilot 2 keeps one decimal, so 35.4 stays 35.4.
                const double height = std::round(place.height * 10) / 10;
                // The two files name the height differently, and the template gives it twice; both
                // must agree with the place.
                if (isTemplate) {
                    QCOMPARE(p.value(QStringLiteral("height")).toDouble(), height);
                    QCOMPARE(p.value(QStringLiteral("ellipsoidHeight")).toDouble(), height);
                } else {
                    QCOMPARE(p.value(QStringLiteral("executeHeight")).toDouble(), height);
                }
            }

            const Node *headingParam = p.child(QStringLiteral("waypointHeadingParam"));
            QVERIFY(headingParam);
            const QString mode = headingParam->value(QStringLiteral("waypointHeadingMode"));
            if (app == DjiApp::Fly) {
                // The aircraft turns on the way to the waypoint, the shorter way round.
                QCOMPARE(mode, QStringLiteral("manually"));
                QCOMPARE(headingParam->value(QStringLiteral("waypointHeadingPathMode")),
                         QStringLiteral("followBadArc"));
                heading = headingParam->value(QStringLiteral("waypointHeadingAngle")).toDouble();
                QVERIFY(heading >= -180 && heading <= 180);
                headingKnown = true;
            } else {
                // This dialect writes no heading for the waypoint, so the walk has to work it out
                // from the line just flown.
                QCOMPARE(mode, QStringLiteral("followWayline"));
                if (i > 0) // it faces along the line from the last waypoint
                    heading = arrivalBearing(lat, lon, pLat, pLon);
                // The first waypoint has no line leading to it. Its heading stays unknown until
                // the first rotateYaw action.
                headingKnown = i > 0;
            }
            // Moved on after the heading was worked out, because arrivalBearing still needs the
            // previous position.
            lat = pLat;
            lon = pLon;

            for (const Node *group : p.all(QStringLiteral("actionGroup"))) {
                // Start and end are both this waypoint, so the actions run here and aren't
                // repeated at later ones.
                QCOMPARE(group->value(QStringLiteral("actionGroupStartIndex")), QString::number(i));
                QCOMPARE(group->value(QStringLiteral("actionGroupEndIndex")), QString::number(i));
                QCOMPARE(group->value(QStringLiteral("actionGroupMode")), QStringLiteral("sequence"));
                const Node *trigger = group->child(QStringLiteral("actionTrigger"));
                QVERIFY(trigger);
                QCOMPARE(trigger->value(QStringLiteral("actionTriggerType")), QStringLiteral("reachPoint"));
                for (const Node *action : group->all(QStringLiteral("action"))) {
                    const QString function = action->value(QStringLiteral("actionActuatorFunc"));
                    const Node *param = action->child(QStringLiteral("actionActuatorFuncParam"));
                    QVERIFY(param);
                    // For DJI Fly this condition is false even for rotateYaw, which then falls
                    // through to the failure at the end of the chain.
                    if (function == QLatin1String("rotateYaw") && app == DjiApp::Pilot2) {
                        const double to = param->value(QStringLiteral("aircraftHeading")).toDouble();
                        QVERIFY(to >= -180 && to <= 180);
                        const QString way = param->value(QStringLiteral("aircraftPathMode"));
                        if (turns)
                            *turns << way;
                        // Measured from the heading held before this action, so it must come
                        // before the heading is replaced.
                        const double turn = turnBetween(heading, to);
                        // Written headings have 2 decimals: a turn of about 0 or 180 degrees
                        // is as short either way.
                        if (headingKnown && std::fabs(turn) > 0.02 && std::fabs(turn) < 179.98)
                            QVERIFY2(way == QLatin1String(turn > 0 ? "clockwise" : "counterClockwise"),
                                     qPrintable(QStringLiteral("waypoint %1: %2 from %3 to %4")
                                                    .arg(i)
                                                    .arg(way)
                                                    .arg(heading)
                                                    .arg(to)));
                        heading = to;
                        headingKnown = true;
                    } else if (function == QLatin1String("gimbalRotate")) {
                        // The angle counts as the pitch itself, not as a change to the last one,
                        // which is why it can be stored as it is.
                        QCOMPARE(param->value(QStringLiteral("gimbalRotateMode")),
                                 QStringLiteral("absoluteAngle"));
                        QCOMPARE(param->value(QStringLiteral("gimbalPitchRotateEnable")),
                                 QStringLiteral("1"));
                        pitch = param->value(QStringLiteral("gimbalPitchRotateAngle")).toDouble();
                        // Angles run from straight down to the highest pitch the helper gives for
                        // this plan. A picture beyond that must have been left out of the mission,
                        // not squeezed into the range.
                        QVERIFY2(pitch >= -90 && pitch <= limit, qPrintable(QString::number(pitch)));
                        pitchSet = true;
                    } else if (function == QLatin1String("hover")) {
                        // Where a pause is written, it must last as long as the place asks for.
                        QCOMPARE(param->value(QStringLiteral("hoverTime")).toDouble(), place.settle);
                    } else if (function == QLatin1String("zoom")) {
                        zoom = param->value(QStringLiteral("focalLength")).toDouble();
                    } else if (function == QLatin1String("takePhoto")) {
                        // The picture is recorded with the values held now, whichever waypoint set
                        // them.
                        QVERIFY(headingKnown && pitchSet);
                        photos.append({heading, pitch, zoom});
                    } else {
                        // An unknown action fails the test, so a new kind can't slip in without
                        // the walk learning what it does.
                        QFAIL(qPrintable(QStringLiteral("action %1 is none the %2 mission uses")
                                             .arg(function, QLatin1String(appLabel(app)))));
                    }
                }
            }
        }
    }();
    return photos;
}

// The photos flown are the plan's.
void comparePhotos(const QVector<missionplans::Expected> &photos, const Plan &plan, double facing) {
    // The plan's pictures in the order they should be flown, with the facing taken into account.
    // The sizes are compared first, because the loop reads both lists by the same index.
    const QVector<missionplans::Expected> expected = missionplans::flyable(plan, facing);
    QCOMPARE(photos.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // Headings are written with two decimals, so rounding may shift them by up to 0.005; the
        // 1e-9 allows for binary rounding. headingDifference is used and not a subtraction,
        // because a yaw of 180 can be written as -180.00.
        QVERIFY2(missionplans::headingDifference(photos[i].heading, expected[i].heading) <= 0.005 + 1e-9,
                 qPrintable(QStringLiteral("picture %1: heading %2, planned %3")
                                .arg(i)
                                .arg(photos[i].heading)
                                .arg(expected[i].heading)));
        // Pitch has two decimals as well. It doesn't wrap round, so a plain difference will do.
        QVERIFY(std::fabs(photos[i].pitch - expected[i].pitch) <= 0.005 + 1e-9);
        // The camera keeps a zoom once set: a gap picture of a zoomed plan taken without its
        // own zoom would be taken at the last one, or at none in a reshoot of the gaps alone.
        QVERIFY2(std::fabs(photos[i].zoom - expected[i].zoom) <= 0.05 + 1e-9,
                 qPrintable(QStringLiteral("picture %1: zoom %2, planned %3")
                                .arg(i)
                                .arg(photos[i].zoom)
                                .arg(expected[i].zoom)));
    }
}

// The whole mission checked: both files, their settings and the pictures they take.
void checkMission(const Plan &plan, const MissionPlace &place, const std::optional<mission::DroneEnum> &given,
                  std::optional<DjiApp> app) {
    // given holds drone values for a camera without an aircraft of its own; app forces a dialect.
    // Left empty, the mission chooses for itself.
    const Files f = missionFiles(plan, place, given, app);
    // missionFiles records a failure but still returns, so stopping here keeps the steps below
    // from working on empty trees.
    if (QTest::currentTestFailed())
        return;
    if (app)
        QCOMPARE(f.app, *app);
    QVERIFY(!config(f.waylines).isEmpty());
    // Both files describe the same flight, so their settings must match line by line, nested ones
    // included.
    QCOMPARE(config(f.templ), config(f.waylines));
    const QVector<missionplans::Expected> photos = fly(f.waylines, f.app, plan, place, false);
    if (QTest::currentTestFailed())
        return;
    comparePhotos(photos, plan, place.facing);
    if (QTest::currentTestFailed())
        return;
    // From here on the dialects need different checks: one template has a route of its own, the
    // other must not have one.
    if (f.app == DjiApp::Pilot2) {
        // Pilot 2 rebuilds the route from the template: it must fly the same.
        const QVector<missionplans::Expected> fromTemplate = fly(f.templ, f.app, plan, place, true);
        if (QTest::currentTestFailed())
            return;
        comparePhotos(fromTemplate, plan, place.facing);
    } else {
        QVERIFY(!folder(f.templ));
        // Searched in the raw text, so the word is found wherever it might stand, even outside an
        // action.
        QVERIFY(!f.waylinesWpml.contains("rotateYaw"));
        // DJI Fly's routes end with a waypoint that only arrives.
        const QVector<const Node *> placemarks = folder(f.waylines)->all(QStringLiteral("Placemark"));
        QVERIFY(!placemarks.last()->child(QStringLiteral("actionGroup")));
    }
}

// A plan of pictures at the given yaws, all level.
Plan yawPlan(const QString &camera, const QVector<double> &yaws, const QVector<double> &pitches = {}) {
    Plan plan =
        missionplans::handMade(camera, pitches.isEmpty() ? QVector<double>(yaws.size(), 0.0) : pitches);
    // Yaws are assigned by position, so pitches, when given, must be as many as the yaws. Without
    // pitches, each yaw gets a level picture.
    for (int i = 0; i < yaws.size(); ++i)
        plan.shots[i].yaw = yaws[i];
    return plan;
}

} // namespace

void TestDjiWaypointMission::aircraftTable() {
    const mission::Aircraft *m3e = mission::aircraftOfCamera(QStringLiteral("M3E"));
    QVERIFY(m3e);
    QCOMPARE(m3e->name, QStringLiteral("Mavic 3 Enterprise"));
    // In order: drone value, sub value and the value of the camera. The last is what Pilot 2
    // writes into payloadInfo.
    QCOMPARE(QVector<int>({m3e->droneEnum, m3e->droneSubEnum, m3e->payloadEnum}), QVector<int>({77, 0, 66}));
    QCOMPARE(m3e->app, DjiApp::Pilot2);
    const mission::Aircraft *mini = mission::aircraftOfCamera(QStringLiteral("MMI4"));
    QVERIFY(mini);
    QCOMPARE(QVector<int>({mini->droneEnum, mini->droneSubEnum}), QVector<int>({68, 0}));
    QCOMPARE(mini->app, DjiApp::Fly);
    // Looked up by walking the table by name, with its values and app checked together.
    bool matrice = false;
    for (const mission::Aircraft &a : mission::aircraft())
        matrice = matrice || (a.name == QLatin1String("Matrice 30") && a.droneEnum == 67 &&
                              a.droneSubEnum == 0 && a.payloadEnum == 52 && a.app == DjiApp::Pilot2);
    QVERIFY(matrice);
    // A camera without a matching aircraft gives null, not some default drone.
    QVERIFY(!mission::aircraftOfCamera(QStringLiteral("X3")));
    QVERIFY(!mission::aircraftOfCamera(QString()));
    // DJI's documented enterprise values, each with its camera where DJI names one.
    QStringList documented;
    for (const mission::Aircraft &a : mission::enterpriseAircraft()) {
        QCOMPARE(a.app, DjiApp::Pilot2);
        documented << QStringLiteral("%1/%2 %3").arg(a.droneEnum).arg(a.droneSubEnum).arg(a.payloadEnum);
    }
    // Each entry reads drone/sub camera, so "67/1 53" is drone 67, sub value 1, camera 53. A
    // camera of -1 marks an aircraft listed without one. The comparison also fixes the order and
    // catches an added or lost row.
    QCOMPARE(documented,
             QStringList({"67/0 52", "67/1 53", "77/0 66", "77/1 67", "91/0 -1", "99/0 88", "99/1 89"}));
    QCOMPARE(mission::djiAppName(DjiApp::Pilot2), QStringLiteral("DJI Pilot 2"));
    QCOMPARE(mission::djiAppName(DjiApp::Fly), QStringLiteral("DJI Fly"));
}

void TestDjiWaypointMission::appOfTheAircraft_data() {
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("given"); // N/SUB, or empty
    QTest::addColumn<int>("chosen");    // -1: none, else the app
    QTest::addColumn<int>("app");
    // The apps travel as numbers, which leaves -1 free to say that nothing was chosen.
    const int none = -1, pilot2 = int(DjiApp::Pilot2), fly = int(DjiApp::Fly);
    QTest::newRow("Mavic 3 Enterprise") << "M3E"
                                        << "" << none << pilot2;
    QTest::newRow("Mini 4 Pro") << "MMI4"
                                << "" << none << fly;
    // Camera X3 has no aircraft of its own, so in these rows the given values alone decide on the
    // app.
    for (const char *values : {"67/0", "67/1", "77/0", "77/1", "91/0", "99/0", "99/1"})
        QTest::newRow(qPrintable(QStringLiteral("documented %1").arg(QLatin1String(values))))
            << "X3" << values << none << pilot2;
    // The sub value counts too: 77/0 and 77/1 are on the documented list, 77/2 isn't and goes to
    // DJI Fly.
    for (const char *values : {"68/0", "77/2", "99/2", "0/0", "101/2"})
        QTest::newRow(qPrintable(QStringLiteral("undocumented %1").arg(QLatin1String(values))))
            << "X3" << values << none << fly;
    // A chosen app wins over the aircraft's own, and the rows below show the same for given
    // values.
    QTest::newRow("Mavic 3 Enterprise, DJI Fly chosen") << "M3E"
                                                        << "" << fly << fly;
    QTest::newRow("Mini 4 Pro, DJI Pilot 2 chosen") << "MMI4"
                                                    << "" << pilot2 << pilot2;
    QTest::newRow("68/0, DJI Pilot 2 chosen") << "X3"
                                              << "68/0" << pilot2 << pilot2;
    QTest::newRow("77/0, DJI Fly chosen") << "X3"
                                          << "77/0" << fly << fly;
}

void TestDjiWaypointMission::appOfTheAircraft() {
    QFETCH(QString, camera);
    QFETCH(QString, given);
    QFETCH(int, chosen);
    QFETCH(int, app);
    std::optional<mission::DroneEnum> values;
    // "67/1" is split at the slash into drone 67 and sub value 1.
    if (!given.isEmpty())
        values = mission::DroneEnum{given.section(QLatin1Char('/'), 0, 0).toInt(),
                                    given.section(QLatin1Char('/'), 1, 1).toInt()};
    const std::optional<DjiApp> choice = chosen < 0 ? std::nullopt : std::optional<DjiApp>(DjiApp(chosen));
    // appOfValues is asked without the choice, so it is held against the expected app just where
    // no app was chosen.
    if (values)
        QCOMPARE(mission::appOfValues(*values), chosen < 0 ? DjiApp(app) : mission::appOfValues(*values));
    const Files f =
        missionFiles(missionplans::handMade(camera, {0, -45}), MissionPlace{1, 2, 3, 0, 1}, values, choice);
    QCOMPARE(f.app, DjiApp(app)); // and parseXml held both files to the app's namespace
    // If the setting is missing, value(0) gives an empty string and the comparison below fails,
    // where an index would be out of range.
    const QString droneEnum = config(f.waylines).filter(QStringLiteral("droneEnumValue=")).value(0);
    if (values)
        QCOMPARE(droneEnum, QStringLiteral("droneEnumValue=%1").arg(values->drone));
}

void TestDjiWaypointMission::fileStructure_data() {
    QTest::addColumn<int>("app");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QStringList>("children");
    // Each row of the table becomes a test of its own, so a failure names the app, the file and
    // the element.
    for (const Listed &l : listed())
        QTest::newRow(
            qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(appLabel(l.app)), l.file, l.element)))
            << int(l.app) << l.file << l.element << l.children;
}

// A zoomed plan with a settle time, so that every kind of action is there.
Files sampleFiles(DjiApp app) {
    // The app is passed in, so the same plan gives either dialect although the camera's aircraft
    // belongs to Pilot 2.
    return missionFiles(missionplans::handMade(QStringLiteral("M3E"), {0, -30, -60, -90, 20}, 56),
                        MissionPlace{47.3769, 8.5417, 35, 0, 1.5}, std::nullopt, app);
}

void TestDjiWaypointMission::fileStructure() {
    QFETCH(int, app);
    QFETCH(QString, file);
    QFETCH(QString, element);
    QFETCH(QStringList, children);
    const Files f = sampleFiles(DjiApp(app));
    QMultiMap<QString, const Node *> elements;
    collect(file == QLatin1String("template.kml") ? f.templ : f.waylines, nullptr, &elements);
    const QList<const Node *> found = elements.values(element);
    // An element that never occurs would pass the loop below unchecked, so it has to be found at
    // least once.
    QVERIFY2(!found.isEmpty(), qPrintable(element));
    // Each occurrence is checked, as one waypoint can differ from the next: the last may lack its
    // action group.
    for (const Node *node : found)
        QVERIFY2(followsPattern(node->childNames(), children),
                 qPrintable(node->childNames().join(QLatin1Char(' '))));
}

void TestDjiWaypointMission::everyElementIsListed_data() {
    QTest::addColumn<int>("app");
    QTest::addColumn<QString>("file");
    for (DjiApp app : {DjiApp::Pilot2, DjiApp::Fly})
        for (const char *file : {"template.kml", "waylines.wpml"})
            QTest::newRow(
                qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(appLabel(app)), QLatin1String(file))))
                << int(app) << QString::fromLatin1(file);
}

void TestDjiWaypointMission::everyElementIsListed() {
    QFETCH(int, app);
    QFETCH(QString, file);
    const Files f = sampleFiles(DjiApp(app));
    QMultiMap<QString, const Node *> elements;
    collect(file == QLatin1String("template.kml") ? f.templ : f.waylines, nullptr, &elements);
    // The opposite direction to fileStructure. That test finds what the table lists; this one
    // finds elements with children that the table doesn't list. Together they keep the table and
    // the files in step.
    QStringList known;
    for (const Listed &l : listed())
        if (l.app == DjiApp(app) && l.file == file)
            known << l.element;
    for (const QString &element : elements.uniqueKeys())
        QVERIFY2(known.contains(element), qPrintable(element));
}

void TestDjiWaypointMission::everyPlanReplays_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("facing");
    QTest::addColumn<int>("app");
    // The rows carry the index of a plan, so the plan itself needn't pass through the data table.
    const QVector<missionplans::Case> &cases = missionplans::all();
    // The facing changes with the index: plan 0 faces 0, plan 1 faces 137.5 and plan 2 faces -90,
    // then it starts again. Each plan keeps its facing for both apps.
    for (int i = 0; i < cases.size(); ++i)
        for (DjiApp app : {DjiApp::Pilot2, DjiApp::Fly})
            QTest::newRow(qPrintable(cases[i].name + QStringLiteral(", ") + QLatin1String(appLabel(app))))
                << i
                << (i % 3 == 0   ? 0.0
                    : i % 3 == 1 ? 137.5
                                 : -90.0)
                << int(app);
}

void TestDjiWaypointMission::everyPlanReplays() {
    QFETCH(int, index);
    QFETCH(double, facing);
    QFETCH(int, app);
    const Plan &plan = missionplans::all()[index].plan;
    // A height of 35.4 shows the difference between the apps: Pilot 2 must write 35.4 and DJI Fly
    // 35.
    const MissionPlace place{47.3769, 8.5417, 35.4, facing, 1.5};
    // A camera without a known aircraft can't give a mission by itself, so it borrows the values
    // 77/0. For the others the table is left to decide.
    const std::optional<mission::DroneEnum> given = mission::aircraftOfCamera(plan.options.camera)
                                                        ? std::nullopt
                                                        : std::optional<mission::DroneEnum>({77, 0});
    checkMission(plan, place, given, DjiApp(app));
}

void TestDjiWaypointMission::placesAtTheEdgesOfTheMap_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("app");
    for (DjiApp app : {DjiApp::Pilot2, DjiApp::Fly}) {
        const QString label = QStringLiteral(", ") + QLatin1String(appLabel(app));
        // Waypoints round this place can fall on both sides of the date line, with longitudes near
        // 180 and -180. The walk's bearing uses the sine and cosine of the difference, so the jump
        // doesn't disturb it.
        QTest::newRow(qPrintable("on the date line, east" + label)) << 0.0 << 180.0 << int(app);
        QTest::newRow(qPrintable("on the date line, west" + label)) << -16.5 << -180.0 << int(app);
        // At a pole the meridians meet, so a sideways step of less than a metre can't be made by a
        // small change of longitude.
        QTest::newRow(qPrintable("north pole" + label)) << 90.0 << 0.0 << int(app);
        QTest::newRow(qPrintable("south pole" + label)) << -90.0 << 123.0 << int(app);
        QTest::newRow(qPrintable("height 0 at the origin" + label)) << 0.0 << 0.0 << int(app);
    }
}

void TestDjiWaypointMission::placesAtTheEdgesOfTheMap() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(int, app);
    // The height is 0 just for the place at 0, 0, so that row has latitude, longitude and height
    // all zero. The yaws go past 180 and the pitches from level to straight down and up again.
    checkMission(yawPlan(QStringLiteral("M3E"), {0, 40, 200, 250}, {0, -45, -90, 10}),
                 MissionPlace{latitude, longitude, latitude == 0 && longitude == 0 ? 0.0 : 20.0, 0, 1},
                 std::nullopt, DjiApp(app));
}

void TestDjiWaypointMission::turnsTakeTheShorterWay_data() {
    QTest::addColumn<QVector<double>>("yaws");
    QTest::addColumn<double>("facing");
    QTest::addColumn<QStringList>("ways"); // of the rotateYaw actions, in order
    // The first half of the pictures is taken at the first waypoint, the rest at the second,
    // which the aircraft reaches facing east along the line between them.
    const QString cw = QStringLiteral("clockwise");
    const QString ccw = QStringLiteral("counterClockwise");
    // With five pictures the first waypoint takes three. From 170 to 190 is 20 clockwise. The
    // second is reached facing 90, so 100 is 10 clockwise, and from there 10 is 90
    // counter-clockwise.
    QTest::newRow("clockwise across south")
        << QVector<double>{0, 170, 190, 100, 10} << 0.0 << QStringList{cw, cw, cw, cw, ccw};
    // At the first waypoint -30 to -170 is 140 counter-clockwise. At the second, 90 to 170 is 80
    // clockwise, and 170 to -100 is 90 clockwise across south.
    QTest::newRow("counter-clockwise across south")
        << QVector<double>{0, -30, -170, 170, -100} << 0.0 << QStringList{cw, ccw, ccw, cw, cw};
    // From east, 90, to -100 is 170 degrees clockwise against 190 the other way. Measured from the
    // last picture, at 10, the shorter way would be counter-clockwise.
    QTest::newRow("the second waypoint turns from east")
        << QVector<double>{0, 10, -100, -90} << 0.0 << QStringList{cw, cw, cw, cw};
    // The facing is added to the yaws, so the headings are -90, 180, 10 and -150. From -90 to 180
    // is 90 counter-clockwise, from the arrival at 90 to 10 is 80, and from there to -150 is 160.
    QTest::newRow("facing west") << QVector<double>{0, 270, 100, 300} << -90.0
                                 << QStringList{cw, ccw, ccw, ccw};
}

void TestDjiWaypointMission::turnsTakeTheShorterWay() {
    QFETCH(QVector<double>, yaws);
    QFETCH(double, facing);
    QFETCH(QStringList, ways);
    const Plan plan = yawPlan(QStringLiteral("M3E"), yaws);
    const MissionPlace place{47.3769, 8.5417, 35, facing, 1};
    const Files f = missionFiles(plan, place, std::nullopt, DjiApp::Pilot2);
    // The turns are read from both files, because either can be what the aircraft ends up flying.
    for (const bool isTemplate : {false, true}) {
        QStringList turns;
        // The pictures aren't needed here, just the list of turns. fly() still makes its own
        // checks on each waypoint along the way.
        fly(isTemplate ? f.templ : f.waylines, DjiApp::Pilot2, plan, place, isTemplate, &turns);
        QCOMPARE(turns, ways);
    }
}

void TestDjiWaypointMission::flyStartsAWaypointPerHeading() {
    // A column's pictures share one heading and so one waypoint.
    const Plan plan = yawPlan(QStringLiteral("MMI4"), {0, 0, 0, 90, 90, 180}, {0, -45, -90, 0, -45, 0});
    const MissionPlace place{47.3769, 8.5417, 35, 0, 1};
    const Files f = missionFiles(plan, place, std::nullopt, std::nullopt);
    QCOMPARE(f.app, DjiApp::Fly);
    QStringList headings;
    QVector<int> photos;
    for (const Node *p : folder(f.waylines)->all(QStringLiteral("Placemark"))) {
        headings << p->child(QStringLiteral("waypointHeadingParam"))
                        ->value(QStringLiteral("waypointHeadingAngle"));
        const Node *group = p->child(QStringLiteral("actionGroup"));
        // This counts the actions of the waypoint, not its pictures; a waypoint without a group
        // counts 0.
        photos << (group ? group->all(QStringLiteral("action")).size() : 0);
    }
    // Three headings give three waypoints, and the fourth is the one that just arrives and repeats
    // the last heading. Yaw 180 is written as -180.00.
    QCOMPARE(headings, QStringList({"0.00", "90.00", "-180.00", "-180.00"}));
    // Three pictures with three actions each make 9, then 2 * 3 = 6 and 1 * 3 = 3. The plan isn't
    // zoomed, so there is no fourth action per picture.
    QCOMPARE(photos, QVector<int>({9, 6, 3, 0})); // tilt, hover and photo each
    checkMission(plan, place, std::nullopt, std::nullopt);
    QVERIFY(!f.templateKml.contains("rotateYaw"));
}

void TestDjiWaypointMission::flyHeightsAreWholeMetres_data() {
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("written");
    // A part of the note that must appear; an empty one means that no note about whole metres may
    // be given.
    QTest::addColumn<QString>("note");
    QTest::newRow("whole") << 35.0 << "35"
                           << "";
    QTest::newRow("rounded down") << 35.4 << "35"
                                  << "DJI Fly takes whole metres: the mission flies at 35 m, not 35.4 m";
    QTest::newRow("rounded up") << 35.5 << "36"
                                << "the mission flies at 36 m, not 35.5 m";
    // Rounded to the nearest metre, which below zero means further down: -12.6 becomes -13.
    QTest::newRow("below the take-off point") << -12.6 << "-13"
                                              << "flies at -13 m, not -12.6 m";
}

void TestDjiWaypointMission::flyHeightsAreWholeMetres() {
    QFETCH(double, height);
    QFETCH(QString, written);
    QFETCH(QString, note);
    const Files f = missionFiles(missionplans::handMade(QStringLiteral("MMI4"), {0, -45}),
                                 MissionPlace{1, 2, height, 0, 1}, std::nullopt, std::nullopt);
    // The rounded height must stand at each waypoint, the last one included.
    for (const Node *p : folder(f.waylines)->all(QStringLiteral("Placemark")))
        QCOMPARE(p->value(QStringLiteral("executeHeight")), written);
    // Other notes are allowed, so just those about whole metres are picked out. There must be one
    // of them, not one per waypoint.
    const QStringList notes = f.notes.filter(QStringLiteral("whole metres"));
    if (note.isEmpty())
        QCOMPARE(notes, QStringList());
    else
        QVERIFY2(notes.size() == 1 && notes[0].contains(note), qPrintable(f.notes.join(QLatin1Char('\n'))));
}

void TestDjiWaypointMission::onePictureStillMakesTwoWaypoints_data() {
    QTest::addColumn<int>("app");
    QTest::newRow("Pilot 2") << int(DjiApp::Pilot2);
    QTest::newRow("Fly") << int(DjiApp::Fly);
}

void TestDjiWaypointMission::onePictureStillMakesTwoWaypoints() {
    QFETCH(int, app);
    const Plan plan = missionplans::handMade(QStringLiteral("M3E"), {-90});
    const MissionPlace place{1, 2, 3, 0, 0};
    // checkMission replays the picture; the checks after it look at the shape of the route.
    checkMission(plan, place, std::nullopt, DjiApp(app));
    const Files f = missionFiles(plan, place, std::nullopt, DjiApp(app));
    const QVector<const Node *> placemarks = folder(f.waylines)->all(QStringLiteral("Placemark"));
    // The second waypoint is there to make a route and must have no actions, or the picture would
    // be taken twice.
    QCOMPARE(placemarks.size(), 2);
    QCOMPARE(placemarks[0]->all(QStringLiteral("actionGroup")).size(), 1);
    QCOMPARE(placemarks[1]->all(QStringLiteral("actionGroup")).size(), 0);
}

void TestDjiWaypointMission::zoomOnlyForZoomedPictures_data() {
    QTest::addColumn<int>("app");
    QTest::addColumn<QString>("camera");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("imageFormat"); // Pilot 2's lenses, empty for DJI Fly
    // The expected formats are compared letter for letter. ZOO gains "zoom" beside "wide" once the
    // plan is zoomed, while the M3E rows have the same value with and without zoom.
    QTest::newRow("Pilot 2 zoomed") << int(DjiApp::Pilot2) << "ZOO" << 56.0 << "wide,zoom";
    QTest::newRow("Pilot 2 not zoomed") << int(DjiApp::Pilot2) << "ZOO" << 0.0 << "wide";
    QTest::newRow("Pilot 2 Mavic 3 Enterprise zoomed") << int(DjiApp::Pilot2) << "M3E" << 56.0 << "visable";
    QTest::newRow("Pilot 2 Mavic 3 Enterprise") << int(DjiApp::Pilot2) << "M3E" << 0.0 << "visable";
    QTest::newRow("Fly zoomed") << int(DjiApp::Fly) << "ZOO" << 56.0 << "";
    QTest::newRow("Fly not zoomed") << int(DjiApp::Fly) << "ZOO" << 0.0 << "";
}

void TestDjiWaypointMission::zoomOnlyForZoomedPictures() {
    QFETCH(int, app);
    QFETCH(QString, camera);
    QFETCH(double, zoom);
    QFETCH(QString, imageFormat);
    const Plan plan = missionplans::handMade(camera, {0, -30, -60}, zoom);
    const MissionPlace place{1, 2, 3, 0, 1};
    // ZOO is given the values 99/0, while M3E takes those of its own aircraft.
    const std::optional<mission::DroneEnum> given =
        camera == QLatin1String("M3E") ? std::nullopt : std::optional<mission::DroneEnum>({99, 0});
    checkMission(plan, place, given, DjiApp(app));
    const Files f = missionFiles(plan, place, given, DjiApp(app));
    QMultiMap<QString, const Node *> elements;
    collect(f.waylines, nullptr, &elements);
    // Three pictures must give three zoom actions, one each, even though the camera would keep the
    // first.
    QCOMPARE(elements.values(QStringLiteral("zoom")).size(), zoom > 0 ? 3 : 0);
    for (const Node *param : elements.values(QStringLiteral("zoom")))
        QCOMPARE(param->value(QStringLiteral("focalLength")), QStringLiteral("56.0"));
    // Without a zoom the word may not stand anywhere in either file, which also covers the image
    // format and not just the actions.
    if (zoom == 0)
        QVERIFY(!f.waylinesWpml.contains("zoom") && !f.templateKml.contains("zoom"));
    // Just Pilot 2 is asked, since DJI Fly's template has no Folder and folder() returns null for
    // it.
    if (DjiApp(app) == DjiApp::Pilot2)
        QCOMPARE(folder(f.templ)->child(QStringLiteral("payloadParam"))->value(QStringLiteral("imageFormat")),
                 imageFormat);
}

void TestDjiWaypointMission::givenDroneValues() {
    const Plan plan = missionplans::handMade(QStringLiteral("X3"), {0, -30});
    const MissionPlace place{1, 2, 3, 0, 1};
    // 67/1 is on the documented list, so the app and the camera value 53 follow from it and there
    // is nothing to tell the user.
    const Files matrice = missionFiles(plan, place, mission::DroneEnum{67, 1}, std::nullopt);
    const QStringList values = config(matrice.waylines);
    QVERIFY(values.contains(QStringLiteral("droneEnumValue=67")));
    QVERIFY(values.contains(QStringLiteral("droneSubEnumValue=1")));
    QVERIFY(values.contains(QStringLiteral("payloadEnumValue=53"))); // the Matrice 30T's camera
    QCOMPARE(matrice.notes, QStringList());

    // 101/2 isn't on the list. The mission is still made, for DJI Fly and without any payload
    // settings, and a note says that the app was picked for want of a match.
    const Files other = missionFiles(plan, place, mission::DroneEnum{101, 2}, std::nullopt);
    QCOMPARE(other.app, DjiApp::Fly);
    QVERIFY(config(other.waylines).contains(QStringLiteral("droneEnumValue=101")));
    QVERIFY(config(other.waylines).contains(QStringLiteral("droneSubEnumValue=2")));
    QCOMPARE(config(other.waylines).filter(QStringLiteral("payload")), QStringList());
    QCOMPARE(other.notes.filter(QStringLiteral("no enterprise aircraft with the values 101/2")).size(), 1);
    // Chosen, the app is no guess to tell of; and Pilot 2 names no camera it does not know.
    const Files chosen = missionFiles(plan, place, mission::DroneEnum{101, 2}, DjiApp::Pilot2);
    QCOMPARE(chosen.notes, QStringList());
    QVERIFY(!config(chosen.waylines).filter(QStringLiteral("payloadPositionIndex=")).isEmpty());
    QVERIFY(config(chosen.waylines).filter(QStringLiteral("payloadEnumValue=")).isEmpty());
}

void TestDjiWaypointMission::cameraWithoutAircraftValues_data() {
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("aircraft");
    QTest::newRow("Phantom 3") << "X3"
                               << "Phantom 3 Pro, X3";
    QTest::newRow("Mavic 3") << "HAS2"
                             << "Mavic 3, 3 Pro";
    QTest::newRow("Air 3 tele") << "AI3T"
                                << "Air 3, 3S 70mm";
}

void TestDjiWaypointMission::cameraWithoutAircraftValues() {
    QFETCH(QString, camera);
    QFETCH(QString, aircraft);
    // Tried without an app and with DJI Fly chosen: a chosen app doesn't replace the missing drone
    // values.
    for (const std::optional<DjiApp> app : {std::optional<DjiApp>(), std::optional<DjiApp>(DjiApp::Fly)}) {
        const DjiWaypointMission mission = djiWaypointMission(missionplans::handMade(camera, {0}),
                                                              MissionPlace{1, 2, 3, 0, 1}, std::nullopt, app);
        // The message must name the aircraft as the user knows it, not by the camera's short code.
        QVERIFY2(mission.error.contains(QStringLiteral("of the %1 are not known").arg(aircraft)),
                 qPrintable(mission.error));
        // With an error there must be no archive at all, so half a mission can't be saved by
        // mistake.
        QCOMPARE(mission.kmz, QByteArray());
    }
}

void TestDjiWaypointMission::noMission() {
    // The M3E's gimbal reaches up to 30 degrees, so pictures at 40 and 90 are both out of reach
    // and none is left to fly.
    const DjiWaypointMission high = djiWaypointMission(
        missionplans::handMade(QStringLiteral("M3E"), {40, 90}), MissionPlace{1, 2, 3, 0, 1});
    QVERIFY2(
        high.error.contains(QStringLiteral("no picture of the plan is within the gimbal's reach (-90 to 30")),
        qPrintable(high.error));
    QCOMPARE(high.kmz, QByteArray());
    // The same camera and a pitch within reach, so the gimbal setting is the one thing that stops
    // this mission.
    Plan osmo = missionplans::handMade(QStringLiteral("M3E"), {0});
    osmo.options.gimbal = QStringLiteral("osmo");
    QVERIFY(
        djiWaypointMission(osmo, MissionPlace{1, 2, 3, 0, 1}).error.contains(QStringLiteral("hand-held")));
    // Latitude ends at 90, so 91 must be refused, with the value named in the message.
    const DjiWaypointMission badPlace =
        djiWaypointMission(missionplans::handMade(QStringLiteral("M3E"), {0}), MissionPlace{91, 2, 3, 0, 1});
    QVERIFY(badPlace.error.contains(QStringLiteral("latitude 91")));
}

void TestDjiWaypointMission::creationTimeFromTheClock_data() {
    QTest::addColumn<int>("app");
    QTest::newRow("Pilot 2") << int(DjiApp::Pilot2);
    QTest::newRow("Fly") << int(DjiApp::Fly);
}

void TestDjiWaypointMission::creationTimeFromTheClock() {
    QFETCH(int, app);
    const Plan plan = missionplans::handMade(QStringLiteral("M3E"), {0, -30});
    const MissionPlace place{1, 2, 3, 0, 1};
    const Files f = missionFiles(plan, place, std::nullopt, DjiApp(app), epochClock);
    const Node *document = f.templ.child(QStringLiteral("Document"));
    QVERIFY(document);
    // The clock stands at 1772373909 seconds, and the file counts in milliseconds, so three zeros
    // follow.
    QCOMPARE(document->value(QStringLiteral("createTime")), QStringLiteral("1772373909000")); // milliseconds
    QCOMPARE(document->value(QStringLiteral("updateTime")), QStringLiteral("1772373909000"));
    // A time with 250 milliseconds must come through whole; a writer that worked in full seconds
    // would lose them.
    const Files later = missionFiles(plan, place, std::nullopt, DjiApp(app),
                                     fixedClock(QDateTime::fromMSecsSinceEpoch(1772373909250)));
    QCOMPARE(later.templ.child(QStringLiteral("Document"))->value(QStringLiteral("createTime")),
             QStringLiteral("1772373909250"));
}

void TestDjiWaypointMission::sameMissionSameBytes_data() {
    QTest::addColumn<int>("app");
    QTest::newRow("Pilot 2") << int(DjiApp::Pilot2);
    QTest::newRow("Fly") << int(DjiApp::Fly);
}

void TestDjiWaypointMission::sameMissionSameBytes() {
    QFETCH(int, app);
    const Plan &plan = missionplans::all().last().plan;
    const MissionPlace place{1, 2, 3, 4, 5};
    // The clock is fixed, so the two archives must be equal byte for byte. Anything that changes
    // between two calls, such as an entry dated by the system clock or an unordered container,
    // would break this.
    QCOMPARE(djiWaypointMission(plan, place, mission::DroneEnum{77, 0}, DjiApp(app), epochClock).kmz,
             djiWaypointMission(plan, place, mission::DroneEnum{77, 0}, DjiApp(app), epochClock).kmz);
}

// Nothing here opens a window, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestDjiWaypointMission)
#include "tst_djiwaypointmission.moc"
