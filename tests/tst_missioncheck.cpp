/*
 * Tests how mission files are read back, judged and timed. Small builders put together Litchi CSVs
 * and KMZ archives as text and bytes, and mission::checkMission turns them into a MissionCheck
 * whose photos, steps, problems and time the tests compare with values worked out here. Our own
 * writers' output goes through the same check against the plans in missionplans. A file with a
 * fault has to be refused with a message that names it, and still give a report and a summary. The
 * rest hands estimateFlight and aboutDuration their input directly. The tests share nothing but
 * the constants and builders of the unnamed namespace.
 */
#include "mission/djiwaypointmission.h"
#include "mission/litchimission.h"
#include "mission/missioncheck.h"
#include "mission/missionreport.h"
#include "missionplans.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Lets a list of flight steps travel in a QVariant, which is how Qt Test carries a data column
// from stepTimes_data to QFETCH. It has to stand outside any namespace and ahead of its first use.
Q_DECLARE_METATYPE(QVector<mission::FlightStep>)

// Missions read back as their app and aircraft take them: ours, hand-made ones with one fault
// each, and the time in the air.
class TestMissionCheck : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test pairs a slot with the slot of the same name plus _data and runs it once for each row
    // made there. Rename both together: a test parted from its rows has nothing to fetch.
    void ourLitchiMissionsReadBack_data();
    void ourLitchiMissionsReadBack();
    void ourKmzMissionsReadBack_data();
    void ourKmzMissionsReadBack();
    void handMadeDialectsReadBack_data();
    void handMadeDialectsReadBack();
    void imperialHeightsAreMetres();
    void faultsAreNamed_data();
    void faultsAreNamed();
    void filesThatAreNoFiles_data();
    void filesThatAreNoFiles();
    void turnsAsTheFileSays_data();
    void turnsAsTheFileSays();
    void stepTimes_data();
    void stepTimes();
    void smallMissionTimeByHand();
    void longMissionOutlastsTheBattery();
    void durations_data();
    void durations();
    void reportNamesWhatTheAircraftDoes();
};

namespace {

// The builders lay out their waypoints from this point, and the tests of our own missions pass its
// facing on for the expected headings. smallMissionTimeByHand works out its leg from the same
// latitude and longitude.
const MissionPlace place{47.3769, 8.5417, 40, 30, 1};

// ---- Litchi CSVs, written here from the column layout Litchi documents.

struct LitchiRow {
    // Litchi rows move only along the meridian and share one longitude, so the distance between
    // two rows is simply the difference of their north values.
    double north = 0; // metres north of the place
    double altitude = 40;
    double heading = 0;
    QVector<QPair<int, double>> actions;
    int gimbalMode = 0;
    double pitch = 0;
    // Written as it stands, so that a row can hold text that is no number or a latitude out of
    // range. While it is empty, the latitude comes from north.
    QString latitude;          // in place of the number, when set
    int rotationDirection = 0; // 0 clockwise, 1 counter-clockwise
};

// The unit only labels the altitude, curve size and POI altitude columns; speed stays in m/s. With
// 15 slots the header has 8 + 2 * 15 + 8 = 46 columns, the count that the column faults quote.
QByteArray litchiHeader(int slotCount, const char *unit = "m") {
    QByteArray h = QByteArray("latitude,longitude,altitude(") + unit + "),heading(deg),curvesize(" + unit +
                   "),rotationdir,gimbalmode,gimbalpitchangle";
    for (int i = 1; i <= slotCount; ++i)
        h += ",actiontype" + QByteArray::number(i) + ",actionparam" + QByteArray::number(i);
    return h + ",altitudemode,speed(m/s),poi_latitude,poi_longitude,poi_altitude(" + unit +
           "),poi_altitudemode,photo_timeinterval,photo_distinterval\n";
}

// The slot count has to reach both the header and the rows, or their field counts part. The unit
// goes to the header alone: an altitude of 600 is written as 600 whether the header says m or ft.
QByteArray litchiCsv(const QVector<LitchiRow> &rows, int slotCount = 15, const char *unit = "m") {
    QByteArray csv = litchiHeader(slotCount, unit);
    for (const LitchiRow &r : rows) {
        // A degree of latitude is taken as 111195 m, so 2 m north adds about 0.000018 degrees.
        // Eight decimals resolve about a millimetre, which cases like waypoints 0.3 m apart need.
        const QByteArray lat = r.latitude.isEmpty()
                                   ? QByteArray::number(place.latitude + r.north / 111195.0, 'f', 8)
                                   : r.latitude.toUtf8();
        // QByteArray::number writes a double with six significant digits by default, so 40000
        // stays 40000 while 1e300 becomes 1e+300. The fixed 0 after the heading is the curve size.
        QByteArray row = lat + ',' + QByteArray::number(place.longitude, 'f', 7) + ',' +
                         QByteArray::number(r.altitude) + ',' + QByteArray::number(r.heading) + ",0," +
                         QByteArray::number(r.rotationDirection) + ',' + QByteArray::number(r.gimbalMode) +
                         ',' + QByteArray::number(r.pitch);
        // Unused slots are filled with -1,0 so that each row has as many fields as the header.
        // Actions beyond the slot count are left out, so a test for too many actions has to raise
        // the count too.
        for (int i = 0; i < slotCount; ++i)
            row += i < r.actions.size() ? ',' + QByteArray::number(r.actions[i].first) + ',' +
                                              QByteArray::number(r.actions[i].second)
                                        : QByteArray(",-1,0");
        csv += row + ",0,0,0,0,0,0,-1,-1\n";
    }
    return csv;
}

// Action types as the CSV numbers them. The parameter's meaning follows the type: milliseconds for
// a stay, degrees for rotate and tilt, and 0 for a photo. The enum is unscoped so that its values
// convert to the int of an action pair.
enum { Stay = 0, Photo = 1, Rotate = 4, Tilt = 5 };

LitchiRow litchiRow(double north, double altitude, double heading,
                    const QVector<QPair<int, double>> &actions) {
    LitchiRow row;
    row.north = north;
    row.altitude = altitude;
    row.heading = heading;
    row.actions = actions;
    return row;
}

// Two waypoints 2 m apart, a picture at each.
QVector<LitchiRow> twoPictures() {
    // The first waypoint faces 0 and turns to 90 before its picture, and the second faces 90
    // already, so the pictures read back as 90/-30 and 90/-60. The fault rows overwrite actions by
    // position (0 rotate, 1 tilt, 2 stay), so keep this order.
    return {litchiRow(0, 40, 0, {{Rotate, 90}, {Tilt, -30}, {Stay, 1500}, {Photo, 0}}),
            litchiRow(2, 40, 90, {{Tilt, -60}, {Photo, 0}})};
}

// Every line cut to its first `count` fields.
QByteArray cutColumns(const QByteArray &csv, int count, bool header) {
    QList<QByteArray> lines = csv.split('\n');
    for (int i = header ? 0 : 1; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            lines[i] = lines[i].split(',').mid(0, count).join(',');
    return lines.join('\n');
}

// ---- KMZs, written here from DJI's WPML as each app writes it.

const QString pilot2Ns = QStringLiteral("http://www.dji.com/wpmz/1.0.6");
// The namespace decides the dialect the check reports, not the aircraft number: a file in the
// Pilot 2 namespace for drone 68 is expected to be called a DJI Pilot 2 file for the wrong
// aircraft.
const QString flyNs = QStringLiteral("http://www.uav.com/wpmz/1.0.2");

// Both strings go in through one arg call, which fills the places in a single pass, so a percent
// sign inside the parameters would not be taken for a place to fill.
QString action(const QString &function, const QString &params) {
    return QStringLiteral("<wpml:action><wpml:actionId>0</wpml:actionId><wpml:actionActuatorFunc>%1"
                          "</wpml:actionActuatorFunc><wpml:actionActuatorFuncParam>%2"
                          "</wpml:actionActuatorFuncParam></wpml:action>")
        .arg(function, params);
}
QString gimbal(double pitch) {
    return action(QStringLiteral("gimbalRotate"),
                  QStringLiteral("<wpml:gimbalRotateMode>absoluteAngle</wpml:gimbalRotateMode>"
                                 "<wpml:gimbalPitchRotateEnable>1</wpml:gimbalPitchRotateEnable>"
                                 "<wpml:gimbalPitchRotateAngle>%1</wpml:gimbalPitchRotateAngle>")
                      .arg(pitch));
}
// The way round matters to the time in the air: from heading 0 to -90 is a turn of 270 degrees
// clockwise and 90 counter-clockwise, as turnsAsTheFileSays expects.
QString rotateYaw(double heading, const QString &way = QStringLiteral("clockwise")) {
    return action(QStringLiteral("rotateYaw"),
                  QStringLiteral("<wpml:aircraftHeading>%1</wpml:aircraftHeading>"
                                 "<wpml:aircraftPathMode>%2</wpml:aircraftPathMode>")
                      .arg(heading)
                      .arg(way));
}
// WPML hovers are in seconds, where a Litchi stay is in milliseconds.
QString hover(double seconds) {
    return action(QStringLiteral("hover"),
                  QStringLiteral("<wpml:hoverTime>%1</wpml:hoverTime>").arg(seconds));
}
// The focal length in millimetres comes back as the zoom of the pictures after it. A picture with
// no zoom action before it reads back as zoom 0.
QString zoom(double mm) {
    return action(QStringLiteral("zoom"), QStringLiteral("<wpml:focalLength>%1</wpml:focalLength>").arg(mm));
}
QString photo() {
    return action(QStringLiteral("takePhoto"),
                  QStringLiteral("<wpml:payloadPositionIndex>0</wpml:payloadPositionIndex>"));
}

struct WpmlPoint {
    // The braced lists in flyPoints and pilot2Points fill these fields by position, so a new field
    // belongs at the end and the order must stay.
    double east = 0; // metres east of the place
    double height = 40;
    // Left empty, the placemark says followWayline and gives no angle, so that headings come from
    // rotateYaw actions alone.
    QString heading; // the waypointHeadingParam's content
    QString actions; // one action group's actions, or empty
    // The waylines use executeHeight, while a Pilot 2 template uses height. pilot2Kmz swaps the
    // tag between its two documents.
    QString heightTag = QStringLiteral("executeHeight");
    QString mode = QStringLiteral("sequence");
};

QString placemark(int index, const WpmlPoint &p) {
    QString groups;
    // A waypoint without actions gets no action group at all, rather than an empty one. The group
    // made here starts and ends at its own waypoint, because the index fills all the places marked
    // %1.
    if (!p.actions.isEmpty())
        groups =
            QStringLiteral("<wpml:actionGroup><wpml:actionGroupId>%1</wpml:actionGroupId>"
                           "<wpml:actionGroupStartIndex>%1</wpml:actionGroupStartIndex>"
                           "<wpml:actionGroupEndIndex>%1</wpml:actionGroupEndIndex>"
                           "<wpml:actionGroupMode>%2</wpml:actionGroupMode><wpml:actionTrigger>"
                           "<wpml:actionTriggerType>reachPoint</wpml:actionTriggerType></wpml:actionTrigger>"
                           "%3</wpml:actionGroup>")
                .arg(index)
                .arg(p.mode, p.actions);
    // Metres east shrink with the cosine of the latitude. At 47.3769 degrees a degree of longitude
    // is about 75300 m, so 1 m east adds about 0.0000133 degrees.
    const double longitude = place.longitude + p.east / (111195.0 * std::cos(place.latitude * M_PI / 180));
    // Each arg call fills the lowest numbered places left, so the order of the calls is the order
    // of the numbers; the height tag fills both its opening and its closing tag. The heading and
    // the groups go in last and together, so no later call can touch what they contain.
    return QStringLiteral(
               "<Placemark><Point><coordinates>%1,%2</coordinates></Point><wpml:index>%3</wpml:index>"
               "<wpml:%4>%5</wpml:%4><wpml:waypointSpeed>2</wpml:waypointSpeed>"
               "<wpml:waypointHeadingParam>%6</wpml:waypointHeadingParam>%7</Placemark>")
        .arg(QString::number(longitude, 'f', 8), QString::number(place.latitude, 'f', 8))
        .arg(index)
        .arg(p.heightTag)
        .arg(p.height)
        .arg(p.heading.isEmpty()
                 ? QStringLiteral("<wpml:waypointHeadingMode>followWayline</wpml:waypointHeadingMode>")
                 : p.heading,
             groups);
}

QByteArray wpmlDocument(const QString &ns, int drone, int sub, const QVector<WpmlPoint> &points,
                        bool folder = true) {
    QString body = QStringLiteral("<wpml:missionConfig><wpml:finishAction>goHome</wpml:finishAction>"
                                  "<wpml:droneInfo><wpml:droneEnumValue>%1</wpml:droneEnumValue>"
                                  "<wpml:droneSubEnumValue>%2</wpml:droneSubEnumValue></wpml:droneInfo>"
                                  "</wpml:missionConfig>")
                       .arg(drone)
                       .arg(sub);
    if (folder) {
        body += QStringLiteral("<Folder><wpml:templateId>0</wpml:templateId>"
                               "<wpml:executeHeightMode>relativeToStartPoint</wpml:executeHeightMode>"
                               "<wpml:autoFlightSpeed>2</wpml:autoFlightSpeed>");
        // Waypoint indexes start at 0 and rise by one. The check refuses other numbering, as the
        // case that changes index 1 to 5 shows.
        for (int i = 0; i < points.size(); ++i)
            body += placemark(i, points[i]);
        body += QStringLiteral("</Folder>");
    }
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
               "xmlns:wpml=\"%1\"><Document>%2</Document></kml>\n")
        .arg(ns, body)
        .toUtf8();
}

// Puts the heading on the waypoint itself rather than in an action. Here the aircraft is expected
// to turn the shorter way: from 0 to -90 is 90 degrees.
QString manually(double heading) {
    return QStringLiteral("<wpml:waypointHeadingMode>manually</wpml:waypointHeadingMode>"
                          "<wpml:waypointHeadingAngle>%1</wpml:waypointHeadingAngle>"
                          "<wpml:waypointHeadingPathMode>followBadArc</wpml:waypointHeadingPathMode>")
        .arg(heading);
}

// DJI Fly's way: each heading its own waypoint, gimbal, hover, zoom and photo in parallel groups.
QVector<WpmlPoint> flyPoints() {
    // Three waypoints but two pictures: the last one has a heading and no actions. The zoom stands
    // only at waypoint 1, so the pictures read back with zooms 0 and 48. Tests change these points
    // by index and count on there being three.
    return {{0, 40, manually(0), gimbal(-30) + hover(1) + photo(), QStringLiteral("executeHeight"),
             QStringLiteral("parallel")},
            {1, 40, manually(120), gimbal(-30) + hover(1) + zoom(48) + photo(),
             QStringLiteral("executeHeight"), QStringLiteral("parallel")},
            {2, 40, manually(-120), QString(), QStringLiteral("executeHeight"), QStringLiteral("parallel")}};
}

// DJI Pilot 2's way: one sequence group per waypoint that turns, tilts, hovers and shoots.
QVector<WpmlPoint> pilot2Points(const QString &heightTag) {
    // Three pictures from two waypoints, at 10/-20, 100/-20 and -170/-90. The second turns without
    // a new tilt, so reading it back right needs the tilt of the first to carry over.
    const QString sequence = QStringLiteral("sequence");
    return {{0, 40, QString(), rotateYaw(10) + gimbal(-20) + hover(1) + photo() + rotateYaw(100) + photo(),
             heightTag, sequence},
            {1, 40, QString(), rotateYaw(-170) + gimbal(-90) + photo(), heightTag, sequence}};
}

// Builds the archive in memory with libzip: an empty buffer source is opened as an archive,
// entries are added, closing writes the archive into the buffer, and the bytes are read back from
// it.
QByteArray zipOf(const QVector<QPair<QByteArray, QByteArray>> &entries) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &ze);
    zip_error_fini(&ze);
    // The archive owns the source it was opened from and drops it on closing. The extra reference
    // keeps the buffer alive to be read afterwards, and zip_source_free at the end gives it back.
    zip_source_keep(buffer);
    for (const auto &entry : entries) {
        // libzip does not copy these bytes, and the last argument of 0 leaves them for the caller
        // to free. They are read only when the archive is closed, so the entries have to outlive
        // zip_close.
        zip_source_t *data =
            zip_source_buffer(archive, entry.second.constData(), zip_uint64_t(entry.second.size()), 0);
        zip_file_add(archive, entry.first.constData(), data, ZIP_FL_ENC_UTF_8);
    }
    // Packing and writing happen here. Until this call the buffer holds no archive, so the size
    // can be asked for only afterwards.
    zip_close(archive);
    QByteArray bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(int(st.size));
        zip_source_read(buffer, bytes.data(), st.size);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

// An empty document leaves its entry out altogether, which is how the case of the missing template
// is made. The template goes in first.
QByteArray kmz(const QByteArray &templateKml, const QByteArray &waylines) {
    QVector<QPair<QByteArray, QByteArray>> entries;
    if (!templateKml.isEmpty())
        entries.append({"wpmz/template.kml", templateKml});
    if (!waylines.isEmpty())
        entries.append({"wpmz/waylines.wpml", waylines});
    return zipOf(entries);
}

QByteArray flyKmz(const QVector<WpmlPoint> &points = flyPoints(), bool templateWaypoints = false) {
    // Drone 68 with sub-number 0 reads back as the Mini 4 Pro. The template normally has no
    // folder, because waypoints in a DJI Fly template are themselves a fault that a test asks for
    // with templateWaypoints.
    return kmz(wpmlDocument(flyNs, 68, 0, points, templateWaypoints), wpmlDocument(flyNs, 68, 0, points));
}

QByteArray pilot2Kmz(QVector<WpmlPoint> points) {
    // The waylines have to be built before the loop below, which changes the height tag of the
    // same points for the template. The points are taken by value so that the caller's stay as
    // they were.
    const QByteArray waylines = wpmlDocument(pilot2Ns, 77, 0, points);
    for (WpmlPoint &p : points)
        p.heightTag = QStringLiteral("height");
    return kmz(wpmlDocument(pilot2Ns, 77, 0, points), waylines);
}

// The two parameters exist for fault cases: another height tag in the template only, or an
// aircraft that does not belong to Pilot 2. With neither given, the file is a sound one for drone
// 77, the Mavic 3 Enterprise.
QByteArray pilot2Kmz(const QString &templateHeight = QStringLiteral("height"), int drone = 77) {
    return kmz(wpmlDocument(pilot2Ns, drone, 0, pilot2Points(templateHeight)),
               wpmlDocument(pilot2Ns, drone, 0, pilot2Points(QStringLiteral("executeHeight"))));
}

// A fault may stand in the single error or among the problems. Joining both lets a test look for
// its words without knowing which, and gives a failed test its full message.
QString everything(const mission::MissionCheck &check) {
    return (QStringList(check.error) + check.problems).join(QLatin1Char('\n'));
}

} // namespace

void TestMissionCheck::ourLitchiMissionsReadBack_data() {
    QTest::addColumn<int>("index");
    // The rows carry an index into this list rather than the plan, so the plan type need not be
    // known to Qt's meta types. Indexes 0, 9, 18 and so on are taken, and beyond those the plans
    // picked by name.
    const QVector<missionplans::Case> &cases = missionplans::all();
    // A spread of cameras and apps, the presets' and gap-fix plans among them, and the largest.
    for (int i = 0; i < cases.size(); ++i)
        if (i % 9 == 0 || cases[i].name.contains(QLatin1String("largest")) ||
            cases[i].name.contains(QLatin1String("gap fixes")))
            QTest::newRow(qPrintable(cases[i].name)) << i;
}

void TestMissionCheck::ourLitchiMissionsReadBack() {
    QFETCH(int, index);
    const Plan &plan = missionplans::all()[index].plan;
    const LitchiMission written = litchiMission(plan, place);
    // A plan that the writer declines has no file to read back, so its row is skipped with the
    // writer's reason instead of failing.
    if (!written.error.isEmpty())
        QSKIP(qPrintable(written.error));
    // The camera goes along as a hint because the CSV has no column for the aircraft; without it
    // the check reports none, as the hand-made Litchi rows expect.
    const mission::MissionCheck check = mission::checkMission(written.csv, plan.options.camera);
    QVERIFY2(check.flyable(), qPrintable(everything(check)));
    QCOMPARE(check.dialect, QStringLiteral("Litchi"));
    const QVector<missionplans::Expected> expected = missionplans::flyable(plan, place.facing);
    // The counts are compared first because QCOMPARE leaves the test on failure, so the loop
    // cannot read past the end of a shorter list of pictures.
    QCOMPARE(check.photos.size(), expected.size());
    // Rounding to a whole degree moves an angle by at most half a degree: 33.4 may come back as
    // 33. The extra 1e-9 only absorbs floating-point error at exactly one half.
    for (int i = 0; i < expected.size(); ++i) {
        // Litchi's actions take whole degrees.
        QVERIFY2(missionplans::headingDifference(check.photos[i].heading, expected[i].heading) <= 0.5 + 1e-9,
                 qPrintable(QStringLiteral("picture %1: heading %2, planned %3")
                                .arg(i)
                                .arg(check.photos[i].heading)
                                .arg(expected[i].heading)));
        QVERIFY(std::fabs(check.photos[i].tilt - expected[i].pitch) <= 0.5 + 1e-9);
        QCOMPARE(check.photos[i].zoom, 0.0);
    }
    QVERIFY(check.time.total() > 0);
}

void TestMissionCheck::ourKmzMissionsReadBack_data() {
    QTest::addColumn<int>("index");
    // With -1 the writer is given no aircraft and chooses for itself. The X4S rows pass 67, which
    // has to read back as the Matrice 30.
    QTest::addColumn<int>("drone"); // given values for a camera without, or -1
    QTest::addColumn<QString>("aircraft");
    const QVector<missionplans::Case> &cases = missionplans::all();
    for (int i = 0; i < cases.size(); ++i) {
        const QString camera = cases[i].plan.options.camera;
        // Plans with cameras that match none of these branches get no row here, nor do the X4S
        // plans with preset in their name.
        if (camera == QLatin1String("M3E"))
            QTest::newRow(qPrintable(cases[i].name)) << i << -1 << QStringLiteral("Mavic 3 Enterprise");
        else if (camera == QLatin1String("MMI4"))
            QTest::newRow(qPrintable(cases[i].name)) << i << -1 << QStringLiteral("Mini 4 Pro");
        else if (camera == QLatin1String("X4S") && !cases[i].name.contains(QLatin1String("preset")))
            QTest::newRow(qPrintable(cases[i].name + QStringLiteral(" as a Matrice 30")))
                << i << 67 << QStringLiteral("Matrice 30");
    }
}

void TestMissionCheck::ourKmzMissionsReadBack() {
    QFETCH(int, index);
    QFETCH(int, drone);
    QFETCH(QString, aircraft);
    const Plan &plan = missionplans::all()[index].plan;
    const DjiWaypointMission written = drone < 0
                                           ? djiWaypointMission(plan, place)
                                           : djiWaypointMission(plan, place, mission::DroneEnum{drone, 0});
    if (!written.error.isEmpty())
        QSKIP(qPrintable(written.error));
    // No hint is passed, unlike for Litchi: the KMZ names its aircraft by number, and the check
    // has to find it from that alone.
    const mission::MissionCheck check = mission::checkMission(written.kmz);
    QVERIFY2(check.flyable(), qPrintable(everything(check)));
    // QVERIFY returns from the test on failure, so this has to come before the aircraft's name is
    // read through the pointer.
    QVERIFY(check.aircraft);
    QCOMPARE(check.aircraft->name, aircraft);
    // Each aircraft's file in its app's dialect.
    QCOMPARE(check.dialect, aircraft == QLatin1String("Mini 4 Pro") ? QStringLiteral("DJI Fly")
                                                                    : QStringLiteral("DJI Pilot 2"));
    const QVector<missionplans::Expected> expected = missionplans::flyable(plan, place.facing);
    QCOMPARE(check.photos.size(), expected.size());
    // The limits are half a hundredth of a degree for angles and half a tenth for zoom, room for
    // rounding to two decimals and to one. They are much tighter than for Litchi, so a rounding to
    // whole degrees would show up here.
    for (int i = 0; i < expected.size(); ++i) {
        QVERIFY(missionplans::headingDifference(check.photos[i].heading, expected[i].heading) <=
                0.005 + 1e-9);
        QVERIFY(std::fabs(check.photos[i].tilt - expected[i].pitch) <= 0.005 + 1e-9);
        QVERIFY(std::fabs(check.photos[i].zoom - expected[i].zoom) <= 0.05 + 1e-9);
    }
}

void TestMissionCheck::handMadeDialectsReadBack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("dialect");
    QTest::addColumn<QString>("aircraft");
    QTest::addColumn<QVector<double>>("headings");
    QTest::addColumn<QVector<double>>("tilts");
    QTest::addColumn<QVector<double>>("zooms");
    QTest::newRow("DJI Fly: headings of the waypoints")
        << flyKmz() << "DJI Fly"
        << "Mini 4 Pro" << QVector<double>{0, 120} << QVector<double>{-30, -30} << QVector<double>{0, 48};
    QTest::newRow("DJI Pilot 2: headings of rotateYaw")
        << pilot2Kmz() << "DJI Pilot 2"
        << "Mavic 3 Enterprise" << QVector<double>{10, 100, -170} << QVector<double>{-20, -20, -90}
        << QVector<double>{0, 0, 0};
    // The aircraft is empty because a CSV checked without a hint does not say what flies it. The
    // first heading is 90, from the rotate action, and not the 0 of the waypoint's own column.
    QTest::newRow("Litchi") << litchiCsv(twoPictures()) << "Litchi" << QString() << QVector<double>{90, 90}
                            << QVector<double>{-30, -60} << QVector<double>{0, 0};
    // Left in place, the byte order mark would become part of the first column's name and the
    // carriage return part of the last one's, and the header would no longer match.
    QTest::newRow("Litchi with a byte order mark and CRLF line ends")
        << QByteArray("\xEF\xBB\xBF") + litchiCsv(twoPictures()).replace("\n", "\r\n") << "Litchi"
        << QString() << QVector<double>{90, 90} << QVector<double>{-30, -60} << QVector<double>{0, 0};
}

void TestMissionCheck::handMadeDialectsReadBack() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, dialect);
    QFETCH(QString, aircraft);
    QFETCH(QVector<double>, headings);
    QFETCH(QVector<double>, tilts);
    QFETCH(QVector<double>, zooms);
    const mission::MissionCheck check = mission::checkMission(bytes);
    QVERIFY2(check.flyable(), qPrintable(everything(check)));
    QCOMPARE(check.dialect, dialect);
    // A missing aircraft is compared as an empty name, so the same line serves the files that name
    // one and those that don't.
    QCOMPARE(check.aircraft ? check.aircraft->name : QString(), aircraft);
    // Collecting the values and comparing whole lists checks the number and order of the pictures
    // along with their angles and zooms.
    QVector<double> readHeadings, readTilts, readZooms;
    for (const mission::CheckedPhoto &p : check.photos) {
        readHeadings << p.heading;
        readTilts << p.tilt;
        readZooms << p.zoom;
    }
    QCOMPARE(readHeadings, headings);
    QCOMPARE(readTilts, tilts);
    QCOMPARE(readZooms, zooms);
}

void TestMissionCheck::imperialHeightsAreMetres() {
    // 600 ft is 182.88 m: within Litchi's range, where 600 m is not.
    QVector<LitchiRow> rows = twoPictures();
    rows[0].altitude = rows[1].altitude = 600;
    const mission::MissionCheck feet = mission::checkMission(litchiCsv(rows, 15, "ft"));
    QVERIFY2(feet.flyable(), qPrintable(everything(feet)));
    // Checked before the first waypoint is read, since a failure here ends the test.
    QCOMPARE(feet.waypoints.size(), 2);
    QCOMPARE(feet.waypoints[0].height, 600 * 0.3048);
    // The same numbers under a header in metres must fail, which shows that the unit is read from
    // the header: 600 m is above the limit of 500 m.
    QVERIFY(!mission::checkMission(litchiCsv(rows)).flyable());
}

void TestMissionCheck::faultsAreNamed_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The camera passed to checkMission, empty in all but one row. It decides which gimbal range
    // applies.
    QTest::addColumn<QString>("hint");
    // A piece of the message, not the whole of it. It has to be found somewhere in the error or
    // the problems, so a changed wording there has to be followed here.
    QTest::addColumn<QString>("named");

    // The cases start again from fresh points, so that an earlier case's fault does not leak into
    // the next. The three latitude cases share one set because each overwrites the same field.
    QVector<LitchiRow> rows = twoPictures();
    rows[1].north = 0.3;
    QTest::newRow("two waypoints 0.3 m apart")
        << litchiCsv(rows) << QString() << "waypoints 1 and 2 are 0.3 m apart";
    rows = twoPictures();
    rows[1].north = 2500;
    QTest::newRow("two waypoints 2.5 km apart") << litchiCsv(rows) << QString() << "takes at most 2000 m";
    rows = twoPictures();
    // The slot count of 16 is needed as well, or litchiCsv would leave out the last action and
    // write a row of 15, which is allowed.
    rows[1].actions = QVector<QPair<int, double>>(16, {Photo, 0});
    QTest::newRow("16 actions") << litchiCsv(rows, 16) << QString() << "waypoint 2 has 16 actions";
    rows = twoPictures();
    rows[0].actions[1] = {Tilt, 80};
    QTest::newRow("tilt +80") << litchiCsv(rows) << QString()
                              << "tilt 80.0 degrees is outside the gimbal's range -90..30";
    // The same file with a camera hint: 80 is outside the wider range too, but the message now has
    // to quote that aircraft's limits, -90..60 instead of -90..30.
    QTest::newRow("tilt +80 on a Mini 4 Pro") << litchiCsv(rows) << "MMI4"
                                              << "outside the gimbal's range -90..60 (the Mini 4 Pro's)";
    rows = twoPictures();
    // This tilt comes from the waypoint's own gimbal columns and not from a tilt action, so it
    // checks the other way a tilt can enter the file.
    rows[0].gimbalMode = 2;
    rows[0].pitch = -100;
    QTest::newRow("gimbal pitch -100") << litchiCsv(rows) << QString() << "tilt -100.0 degrees";
    rows = twoPictures();
    rows[0].actions[0] = {Rotate, 200};
    QTest::newRow("rotate 200") << litchiCsv(rows) << QString() << "rotate to 200 is outside -180..180";
    rows = twoPictures();
    rows[0].actions[2] = {Stay, 40000};
    QTest::newRow("stay of 40 s") << litchiCsv(rows) << QString()
                                  << "a stay of 40000 ms is outside 0..32000 ms";
    rows = twoPictures();
    rows[0].actions[2] = {9, 0};
    QTest::newRow("action type 9") << litchiCsv(rows) << QString() << "'9' is not an action Litchi knows";
    rows = twoPictures();
    rows[1].altitude = 600;
    QTest::newRow("height 600") << litchiCsv(rows) << QString()
                                << "waypoint 2: height 600.0 m is outside -200..500 m";
    rows = twoPictures();
    // Far beyond any integer type, so a check that converted before testing the range would go
    // wrong here. The message has to give the height as 1e+300 and not as some three hundred
    // digits.
    rows[1].altitude = 1e300;
    rows[1].actions[0] = {Stay, 1e300};
    QTest::newRow("astronomical height and stay")
        << litchiCsv(rows) << QString() << "waypoint 2: height 1e+300 m is outside";
    rows = twoPictures();
    rows.removeLast();
    QTest::newRow("one waypoint") << litchiCsv(rows) << QString() << "1 waypoint: a mission needs at least 2";
    rows = twoPictures();
    rows[0].latitude = QStringLiteral("north");
    QTest::newRow("latitude not a number")
        << litchiCsv(rows) << QString() << "latitude 'north' is not a number";
    rows[0].latitude = QStringLiteral("91.5");
    QTest::newRow("latitude out of range")
        << litchiCsv(rows) << QString() << "latitude 91.5 is outside -90..90";
    rows[0].latitude = QStringLiteral("nan");
    QTest::newRow("latitude nan") << litchiCsv(rows) << QString() << "latitude 'nan' is not a number";
    QTest::newRow("CSV with 40 columns")
        << cutColumns(litchiCsv(twoPictures()), 40, true) << QString()
        << "the CSV's columns are not Litchi's: 40 columns where Litchi writes 46";
    // Only the rows are cut here, so the header passes and the mismatch has to be found line by
    // line.
    QTest::newRow("CSV rows of 40 fields") << cutColumns(litchiCsv(twoPictures()), 40, false) << QString()
                                           << "line 2 of the CSV has 40 fields where its header has 46";
    // The column count stays 46, so the count alone cannot catch this; the names have to be
    // compared.
    QByteArray renamed = litchiCsv(twoPictures());
    renamed.replace("gimbalpitchangle", "gimbalpitch");
    QTest::newRow("CSV with a column of another name")
        << renamed << QString() << "missing gimbalpitchangle; unknown gimbalpitch";

    // Large but simple input: 100000 commas make 100001 empty fields, and the answer has to be a
    // count rather than the fields themselves.
    QTest::newRow("a row of a hundred thousand commas")
        << litchiHeader(15) + QByteArray(100000, ',') << QString()
        << "line 2 of the CSV has 100001 fields where its header has 46";
    QTest::newRow("a header of five thousand columns")
        << QByteArray("latitude") + QByteArray(4999, ',') << QString()
        << "the CSV's columns are not Litchi's: 5000 columns";
    // Blank lines are not rows: the file has to end up with 0 waypoints, not with a million rows
    // of the wrong length.
    QTest::newRow("a header and a million line ends")
        << litchiHeader(15) + QByteArray(1000000, '\n') << QString()
        << "0 waypoints: a mission needs at least 2";

    QVector<WpmlPoint> fly = flyPoints();
    // rotateYaw is valid WPML and passes in a Pilot 2 file. The fault is the action in this
    // dialect, which puts headings on the waypoints.
    fly[1].actions = rotateYaw(90) + photo();
    QTest::newRow("rotateYaw in a uav.com file")
        << flyKmz(fly) << QString() << "rotateYaw, which DJI Fly does not write";
    QTest::newRow("DJI Fly template with waypoints")
        << flyKmz(flyPoints(), true) << QString() << "wpmz/template.kml holds waypoints";
    QTest::newRow("executeHeight in a Pilot 2 template")
        << pilot2Kmz(QStringLiteral("executeHeight")) << QString()
        << "wpmz/template.kml, waypoint 0: executeHeight, which DJI Pilot 2 writes only in the waylines";
    QTest::newRow("Pilot 2 file for a DJI Fly aircraft")
        << pilot2Kmz(QStringLiteral("height"), 68) << QString()
        << "a DJI Pilot 2 file for the Mini 4 Pro, which flies with DJI Fly";
    fly = flyPoints();
    // 45 degrees would be within the Mini 4 Pro's range of -90..60, so the points are written for
    // drone 77 in the Pilot 2 namespace, where the range ends at 30.
    fly[0].actions = gimbal(45) + photo();
    QTest::newRow("tilt +45 on a Mavic 3 Enterprise")
        << kmz(wpmlDocument(pilot2Ns, 77, 0, fly), wpmlDocument(pilot2Ns, 77, 0, fly)) << QString()
        << "tilt 45.0 degrees is outside the gimbal's range -90..30 (the Mavic 3 Enterprise's)";
    fly = flyPoints();
    fly[2].height = 600;
    QTest::newRow("height 600 in the waylines") << flyKmz(fly) << QString() << "waypoint 2: height 600.0 m";
    fly = flyPoints();
    // WPML waypoints are named by their index from 0, so this pair is 0 and 1, where the Litchi
    // messages call the first two 1 and 2.
    fly[1].east = 0.2;
    QTest::newRow("two WPML waypoints 0.2 m apart")
        << flyKmz(fly) << QString() << "waypoints 0 and 1 are 0.2 m apart";
    fly = flyPoints();
    fly.resize(1);
    QTest::newRow("one WPML waypoint")
        << flyKmz(fly) << QString() << "1 waypoint: a mission needs at least 2";
    fly = flyPoints();
    // WPML headings are held to -180..180, while a Litchi waypoint may say 270, as the turn cases
    // do.
    fly[1].heading = manually(270);
    QTest::newRow("WPML heading 270")
        << flyKmz(fly) << QString() << "waypoint 1: heading 270.0 is outside -180..180";
    QTest::newRow("missing template.kml") << kmz(QByteArray(), wpmlDocument(flyNs, 68, 0, flyPoints()))
                                          << QString() << "the KMZ holds no wpmz/template.kml";
    // The right names without the folder in front. The message mentions the file it did find,
    // which points the reader to the misplaced folder.
    QTest::newRow("files outside wpmz/")
        << zipOf({{"template.kml", wpmlDocument(flyNs, 68, 0, {}, false)},
                  {"waylines.wpml", wpmlDocument(flyNs, 68, 0, flyPoints())}})
        << QString() << "holds neither wpmz/template.kml nor wpmz/waylines.wpml (there is waylines.wpml)";
    QTest::newRow("a namespace of no DJI app")
        << kmz(wpmlDocument(QStringLiteral("urn:example:wpml"), 68, 0, {}, false),
               wpmlDocument(QStringLiteral("urn:example:wpml"), 68, 0, flyPoints()))
        << QString() << "uses the namespace 'urn:example:wpml', which DJI's apps do not read";
    QByteArray waylines = wpmlDocument(flyNs, 68, 0, flyPoints());
    // Changed in the finished text because placemark numbers waypoints by position and cannot
    // write a wrong index.
    waylines.replace("<wpml:index>1</wpml:index>", "<wpml:index>5</wpml:index>");
    QTest::newRow("indexes that do not rise by one")
        << kmz(wpmlDocument(flyNs, 68, 0, {}, false), waylines) << QString() << "waypoint 1: index '5'";
    // 1001 waypoints and 2000 groups each over all of them: two million replays and more.
    QVector<WpmlPoint> many(1001);
    // One metre apart, a spacing that flyPoints also uses, so that the distance between waypoints
    // is not what gets the file refused.
    for (int i = 0; i < many.size(); ++i)
        many[i].east = i;
    QString spanning;
    // Each group covers waypoints 0 to 1000, which is 1001 replays, so 2000 groups make 2002000,
    // just over the limit of 2000000. The groups need no actions in them to reach it.
    for (int g = 0; g < 2000; ++g)
        spanning +=
            QStringLiteral("<wpml:actionGroup><wpml:actionGroupStartIndex>0</wpml:actionGroupStartIndex>"
                           "<wpml:actionGroupEndIndex>1000</wpml:actionGroupEndIndex></wpml:actionGroup>");
    waylines = wpmlDocument(flyNs, 68, 0, many);
    // Replacing zero bytes inserts: all the groups land before the first closing Placemark tag,
    // inside waypoint 0.
    waylines.replace(waylines.indexOf("</Placemark>"), 0, spanning.toUtf8());
    QTest::newRow("action groups spanning every waypoint thousands of times")
        << kmz(wpmlDocument(flyNs, 68, 0, {}, false), waylines) << QString()
        << "the action groups repeat their actions more than 2000000 times: not read";
    waylines = wpmlDocument(flyNs, 68, 0, flyPoints());
    waylines.replace("</Document>", "</Folder>");
    QTest::newRow("malformed XML") << kmz(wpmlDocument(flyNs, 68, 0, {}, false), waylines) << QString()
                                   << "wpmz/waylines.wpml: malformed XML at line 2";
    QTest::newRow("no KML") << kmz("<a/>", "<b/>") << QString()
                            << "wpmz/template.kml is no KML document (its root is <a>)";
    QTest::newRow("bare waylines.wpml")
        << wpmlDocument(flyNs, 68, 0, flyPoints()) << QString() << "a bare WPML file: the apps import a KMZ";
    // A ZIP keeps its directory at the end, so the first half of the file has entries but nothing
    // that lists them.
    const QByteArray whole = flyKmz();
    QTest::newRow("broken ZIP") << whole.left(whole.size() / 2) << QString() << "not a readable ZIP archive";
    // A byte of the waylines' packed data changed: its local header names it, its data follows.
    QByteArray damaged = whole;
    // The first match is the entry's local header, since the directory that repeats the name comes
    // after all entries. The 20 bytes more lead past the name and into the packed data.
    const int data = damaged.indexOf("wpmz/waylines.wpml") + int(strlen("wpmz/waylines.wpml")) + 20;
    // XOR with a value other than zero always changes the byte. The directory and the sizes stay
    // right, so the archive still opens and the damage shows only when the entry is unpacked.
    damaged[data] = char(damaged[data] ^ 0x55);
    QTest::newRow("damaged ZIP entry") << damaged << QString() << "wpmz/waylines.wpml is damaged";
    // 65 MiB of spaces pack down to very little, so the limit has to be on the unpacked size and
    // not on the size of the file.
    QTest::newRow("ZIP bomb") << kmz(QByteArray(65 * 1024 * 1024, ' '),
                                     wpmlDocument(flyNs, 68, 0, flyPoints()))
                              << QString() << "wpmz/template.kml unpacks to more than 64 MiB: not read";
    QTest::newRow("zeros") << QByteArray(4096, '\0') << QString() << "neither a Litchi CSV nor a KMZ";
    QTest::newRow("empty") << QByteArray() << QString() << "the file is empty";
    QTest::newRow("text") << QByteArray("hello, world\n") << QString() << "neither a Litchi CSV nor a KMZ";
}

void TestMissionCheck::faultsAreNamed() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, hint);
    QFETCH(QString, named);
    const mission::MissionCheck check = mission::checkMission(bytes, hint);
    // Being refused is not enough: the next check makes sure that it was for the fault planted,
    // and not for some other slip in the hand-made file.
    QVERIFY(!check.flyable());
    QVERIFY2(everything(check).contains(named), qPrintable(everything(check)));
    // Something to show a person, whatever the fault.
    QVERIFY(!mission::missionReport(check).isEmpty());
    QVERIFY(!mission::flightSummary(check).isEmpty());
}

void TestMissionCheck::filesThatAreNoFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named");
    // Opening a named pipe for reading waits until somebody writes to it, so the kind of file has
    // to be settled first or the test would hang.
    QTest::newRow("named pipe") << "fifo"
                                << "not a regular file";
    QTest::newRow("folder") << "folder"
                            << "not a regular file";
    // Reading /dev/zero to its end never finishes, so this too has to be turned down by kind.
    QTest::newRow("device") << "device"
                            << "not a regular file";
    QTest::newRow("missing") << "missing"
                             << "cannot read";
    QTest::newRow("name not valid UTF-8") << "latin1"
                                          << "cannot read";
    // The one row with an ordinary file. It has to get past the checks of the path and be refused
    // for its content, with the same words as the zeros given as bytes.
    QTest::newRow("regular file of zeros") << "zeros"
                                           << "neither a Litchi CSV nor a KMZ";
}

void TestMissionCheck::filesThatAreNoFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, named);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The common path for the kinds made inside the folder. No branch below handles the missing
    // kind, so for it nothing is ever created here.
    QString path = dir.filePath(QStringLiteral("m.kmz"));
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("m.kmz")));
    } else if (kind == QLatin1String("device")) {
        path = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("latin1")) {
        // A name of raw bytes that no UTF-8 file name reads back to.
        const QByteArray raw = QFile::encodeName(dir.path()) + "/m\xe9.csv";
        // Created through the system call so that the raw byte 0xE9 reaches the file system
        // unchanged.
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        // Where file names are UTF-8, the lone byte cannot be decoded and is lost in the QString.
        // Encoding it again names a file that does not exist, hence the expected "cannot read".
        path = QFile::decodeName(raw);
    } else if (kind == QLatin1String("zeros")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, '\0'));
    }
    const mission::MissionCheck check = mission::checkMissionFile(path);
    // Done before the checks, because a failed QVERIFY returns at once and would leave the file,
    // and with it the temporary folder, behind.
    if (kind == QLatin1String("latin1"))
        ::unlink((QFile::encodeName(dir.path()) + "/m\xe9.csv").constData()); // QTemporaryDir cannot name it
    QVERIFY(!check.flyable());
    QVERIFY2(check.error.contains(named), qPrintable(check.error));
}

void TestMissionCheck::turnsAsTheFileSays_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVector<double>>("turns"); // degrees, in the order flown
    // From 0 to -90 the shorter way is 90 degrees. Waypoint 2 asks for 270, which is the same
    // direction as -90, so no second turn may appear.
    QTest::newRow("Litchi's rotate, the shorter way")
        << litchiCsv({litchiRow(0, 40, 0, {{Rotate, -90}, {Photo, 0}}), litchiRow(2, 40, 270, {{Photo, 0}})})
        << QVector<double>{90};
    // Here the turn comes from the waypoint's heading and follows the rotation direction column:
    // from 0 to 270 is 270 degrees clockwise and 90 the other way.
    QVector<LitchiRow> rows = {litchiRow(0, 40, 0, {{Photo, 0}}), litchiRow(2, 40, 270, {{Photo, 0}})};
    QTest::newRow("Litchi's waypoint heading, clockwise") << litchiCsv(rows) << QVector<double>{270};
    rows[1].rotationDirection = 1;
    QTest::newRow("Litchi's waypoint heading, counter-clockwise") << litchiCsv(rows) << QVector<double>{90};
    QVector<WpmlPoint> points = flyPoints();
    points[0].actions = rotateYaw(-90) + photo();
    // The next waypoint faces where rotateYaw leaves off, so that only the action's turn is
    // counted. The third point is dropped below because its heading of -120 would add another.
    points[1].heading = manually(-90);
    points[1].actions = photo();
    points.resize(2);
    QTest::newRow("rotateYaw clockwise") << pilot2Kmz(points) << QVector<double>{270};
    points[0].actions = rotateYaw(-90, QStringLiteral("counterClockwise")) + photo();
    QTest::newRow("rotateYaw counter-clockwise") << pilot2Kmz(points) << QVector<double>{90};
    // With the action gone, the heading of waypoint 1 causes the turn, and it takes the shorter
    // way whatever the earlier rows said about rotateYaw.
    points[0].actions = photo();
    QTest::newRow("a waypoint's heading, the shorter way") << pilot2Kmz(points) << QVector<double>{90};
}

void TestMissionCheck::turnsAsTheFileSays() {
    QFETCH(QByteArray, bytes);
    QFETCH(QVector<double>, turns);
    const mission::MissionCheck check = mission::checkMission(bytes);
    QVERIFY2(check.flyable(), qPrintable(everything(check)));
    // The amounts are sizes without a sign: a clockwise and a counter-clockwise turn both count
    // up. Comparing the whole list also catches a turn too many.
    QVector<double> flown;
    for (const mission::FlightStep &step : check.steps)
        if (step.kind == mission::FlightStep::Kind::Turn)
            flown << step.amount;
    QCOMPARE(flown, turns);
}

void TestMissionCheck::stepTimes_data() {
    using mission::FlightStep;
    QTest::addColumn<QVector<FlightStep>>("steps");
    QTest::addColumn<double>("seconds");
    // The same default rates that estimateFlight uses when given none. Most expected times are
    // built from them and follow a change of rate, but the long and short legs below hold figures
    // worked out for 2 m/s^2.
    const mission::FlightRates r;
    // 20 m at 5 m/s: 2.5 s speeding up over 6.25 m, 1.5 s at speed, 2.5 s braking.
    QTest::newRow("long leg") << QVector<FlightStep>{{FlightStep::Kind::Leg, 20, 5, -1, false}}
                              << 2.5 + 1.5 + 2.5 + r.arrivalSeconds;
    // 2 m never reaches 5 m/s: 1 s speeding up to 2 m/s, 1 s braking.
    QTest::newRow("short leg") << QVector<FlightStep>{{FlightStep::Kind::Leg, 2, 5, -1, false}}
                               << 2.0 + r.arrivalSeconds;
    // A speed of 0 stands for the cruise speed. Speeding up and braking cost v/a more than flying
    // the whole leg at speed: with 5 m/s and 2 m/s^2, 100 m take 20 + 2.5 s, plus the arrival.
    QTest::newRow("leg at the cruise speed")
        << QVector<FlightStep>{{FlightStep::Kind::Leg, 100, 0, -1, false}}
        << 100 / r.cruiseMetresPerSecond + r.cruiseMetresPerSecond / r.accelerationMetresPerSecond2 +
               r.arrivalSeconds;
    // The amount is how far to move and may be negative: a tilt of -45 takes as long as one of 45.
    QTest::newRow("turn and tilt in sequence")
        << QVector<FlightStep>{{FlightStep::Kind::Turn, 90, 0, -1, false},
                               {FlightStep::Kind::Tilt, -45, 0, -1, false}}
        << 90 / r.yawDegreesPerSecond + 45 / r.gimbalDegreesPerSecond;
    // The last field set to true runs a step alongside the one before it, so the pair takes as
    // long as the slower of the two instead of their sum.
    QTest::newRow("turn and tilt together")
        << QVector<FlightStep>{{FlightStep::Kind::Turn, 90, 0, -1, false},
                               {FlightStep::Kind::Tilt, -45, 0, -1, true}}
        << std::max(90 / r.yawDegreesPerSecond, 45 / r.gimbalDegreesPerSecond);
    // The fourth field is a duration given by the file, which overrides the gimbal's own rate; -1
    // in the other rows means that there is none.
    QTest::newRow("tilt in the file's time")
        << QVector<FlightStep>{{FlightStep::Kind::Tilt, 90, 0, 4, false}} << 4.0;
    QTest::newRow("wait, zoom and photo") << QVector<FlightStep>{{FlightStep::Kind::Wait, 1.5, 0, -1, false},
                                                                 {FlightStep::Kind::Zoom, 0, 0, -1, false},
                                                                 {FlightStep::Kind::Photo, 0, 0, -1, false}}
                                          << 1.5 + r.zoomSeconds + r.photoSeconds;
    QTest::newRow("climb and descent") << QVector<FlightStep>{{FlightStep::Kind::Climb, 30, 0, -1, false},
                                                              {FlightStep::Kind::Descent, 30, 0, -1, false}}
                                       << 30 / r.ascentMetresPerSecond + 30 / r.descentMetresPerSecond;
}

void TestMissionCheck::stepTimes() {
    QFETCH(QVector<mission::FlightStep>, steps);
    QFETCH(double, seconds);
    // Only rounding in the sums is allowed for, as both sides are built from the same rates.
    QVERIFY(std::fabs(mission::estimateFlight(steps).total() - seconds) < 1e-9);
}

void TestMissionCheck::smallMissionTimeByHand() {
    // Waypoint 1 at 20 m faces north, turns to 90 (90 degrees), tilts to -30 from level, stays
    // 1.5 s and shoots; the aircraft flies 11.1 m north to waypoint 2, which faces 90 already,
    // and shoots again; then it comes down.
    const QVector<LitchiRow> rows = {
        litchiRow(0, 20, 0, {{Rotate, 90}, {Tilt, -30}, {Stay, 1500}, {Photo, 0}}),
        litchiRow(11.1195, 20, 90, {{Photo, 0}})};
    const QByteArray csv = litchiCsv(rows);
    const mission::MissionCheck check = mission::checkMission(csv);
    QVERIFY2(check.flyable(), qPrintable(everything(check)));
    const mission::FlightRates r;
    // Measured from the coordinates by the helper the plans use, then held against the 11.1195 m
    // intended, so that an error in the degrees-to-metres factor shows here and not as an odd
    // time.
    const double leg = missionplans::metresBetween(place.latitude, place.longitude,
                                                   place.latitude + 11.1195 / 111195.0, place.longitude);
    QVERIFY(std::fabs(leg - 11.1195) < 0.01);
    // 11.1 m at 5 m/s with 2 m/s^2 never reaches full speed: half the leg speeding up, half braking.
    QVERIFY(leg < r.cruiseMetresPerSecond * r.cruiseMetresPerSecond / r.accelerationMetresPerSecond2);
    // In the order flown: climb, turn, tilt, stay, picture, leg, arrival, picture, descent. The
    // leg has two halves of sqrt(leg / a) each: with 11.12 m and 2 m/s^2 that is 2 * 2.36 = 4.72
    // s.
    const double byHand = 20 / r.ascentMetresPerSecond + 90 / r.yawDegreesPerSecond +
                          30 / r.gimbalDegreesPerSecond + 1.5 + r.photoSeconds +
                          2 * std::sqrt(leg / r.accelerationMetresPerSecond2) + r.arrivalSeconds +
                          r.photoSeconds + 20 / r.descentMetresPerSecond;
    // Looser than in stepTimes, because the check works from coordinates rounded when the CSV was
    // written.
    QVERIFY2(std::fabs(check.time.total() - byHand) < 0.01,
             qPrintable(QStringLiteral("%1 s, by hand %2 s").arg(check.time.total()).arg(byHand)));
    QCOMPARE(mission::flightSummary(check), QStringLiteral("2 waypoints, 2 pictures, about 30 s in the air"));
}

void TestMissionCheck::longMissionOutlastsTheBattery() {
    // Four waypoints, each with 14 stays of 30 s and a photo: 28 minutes of waiting alone, longer
    // than a Mini 4 Pro's usual 27 (80 % of 34).
    QVector<LitchiRow> rows;
    for (int i = 0; i < 4; ++i) {
        // The waypoints alternate between 0 and 1 m north, so neighbours lie apart and the legs
        // add next to nothing to the waiting.
        LitchiRow row = litchiRow(i % 2 * 1.0, 40, 0, {});
        // 14 stays and the photo fill the 15 slots exactly, and 30000 ms keeps within the 32000 ms
        // allowed for one stay. Four waypoints give 4 * 14 * 30 = 1680 s, or 28 minutes.
        row.actions = QVector<QPair<int, double>>(14, {Stay, 30000});
        row.actions.append({Photo, 0});
        rows << row;
    }
    const QByteArray csv = litchiCsv(rows);
    const mission::MissionCheck mini = mission::checkMission(csv, QStringLiteral("MMI4"));
    QVERIFY2(mini.flyable(), qPrintable(everything(mini)));
    // A long flight is a warning and no fault: the mission stays flyable, and the advice appears
    // in the summary and the report.
    QVERIFY(mini.longerThanUsual());
    QVERIFY2(mission::flightSummary(mini).endsWith(
                 QLatin1String("; longer than the Mini 4 Pro's usual flight of about 27 min")),
             qPrintable(mission::flightSummary(mini)));
    QVERIFY(mission::missionReport(mini)
                .join(QLatin1Char('\n'))
                .contains(QLatin1String("plan a second battery")));
    // The Mavic 4 Pro's 51 minutes hold it; an aircraft not known gets no warning.
    QVERIFY(!mission::checkMission(csv, QStringLiteral("M4P")).longerThanUsual());
    QVERIFY(!mission::checkMission(csv).longerThanUsual());
}

void TestMissionCheck::durations_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << 0.0 << "about 0 s";
    // The durations are picked a little off the round figure, to show rounding: 43 s becomes 45,
    // and 459 s, which is 7 min 39 s, becomes 7 min 40 s.
    QTest::newRow("under a minute") << 43.0 << "about 45 s";
    QTest::newRow("minutes and seconds") << 459.0 << "about 7 min 40 s";
    // 121 s rounds to two full minutes, and the part for the seconds has to disappear rather than
    // read 0 s.
    QTest::newRow("whole minutes") << 121.0 << "about 2 min";
    QTest::newRow("hours") << 3902.0 << "about 1 h 5 min";
}

void TestMissionCheck::durations() {
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(mission::aboutDuration(seconds), text);
}

void TestMissionCheck::reportNamesWhatTheAircraftDoes() {
    const QStringList report = mission::missionReport(mission::checkMission(flyKmz()));
    const QString text = report.join(QLatin1Char('\n'));
    // Looked for as separate pieces, so lines may be added or moved without breaking the test. The
    // time stops short of its figure, which keeps it independent of the flight rates. The picture
    // line pins down the second picture of flyPoints, at waypoint index 1.
    for (const char *expected :
         {"Dialect: DJI Fly", "App: DJI Fly", "Aircraft: Mini 4 Pro (WPML 68/0), usual flight about 27 min",
          "Gimbal tilt range checked: -90..60 degrees (the Mini 4 Pro's)", "Waypoints: 3", "Pictures: 2",
          "  2 at waypoint 1: heading 120.0, tilt -30.0, zoom 48.0 mm", "Time in the air: about",
          "No problem found."})
        QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(expected + QStringLiteral("\n") + text));
}

// Supplies a main with a QCoreApplication only, so the tests run without a display. The moc
// include that follows is needed because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestMissionCheck)
#include "tst_missioncheck.moc"
