#include "mission/djiwaypointmission.h"
#include "missionplans.h"

#include <QXmlStreamReader>
#include <QtTest>

#include <zip.h>

#include <cmath>

// DJI's KMZ unpacked with libzip, its WPML read with a reader of the test's own, and the mission
// replayed.
class TestDjiWaypointMission : public QObject {
    Q_OBJECT
  private slots:
    void aircraftTable();
    void everyPlanReplays_data();
    void everyPlanReplays();
    void placesAtTheEdgesOfTheMap_data();
    void placesAtTheEdgesOfTheMap();
    void onePictureStillMakesTwoWaypoints();
    void zoomOnlyForZoomedPictures();
    void givenDroneValues();
    void cameraWithoutAircraftValues_data();
    void cameraWithoutAircraftValues();
    void noMission();
    void sameMissionSameBytes();
};

namespace {

const QString wpml = QStringLiteral("http://www.dji.com/wpmz/1.0.2");
const QString kml = QStringLiteral("http://www.opengis.net/kml/2.2");

// The archive's entries by name.
QMap<QString, QByteArray> unzip(const QByteArray &bytes, QString *error) {
    QMap<QString, QByteArray> entries;
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &ze);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr;
    if (!archive) {
        *error = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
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

struct Action {
    QString function;
    QMap<QString, QString> params;
};

struct Waypoint {
    double longitude = 0, latitude = 0, height = 0;
    int index = -1;
    QVector<QVector<Action>> groups;
    QVector<QPair<int, int>> groupRanges; // start and end index
};

struct Wayline {
    QMap<QString, QString> config; // missionConfig's values by local name (nested ones too)
    QVector<Waypoint> waypoints;
    QString error;
};

// Reads a template.kml or waylines.wpml; every element of ours must be in the WPML namespace.
Wayline readWpml(const QByteArray &xml) {
    Wayline w;
    QXmlStreamReader r(xml);
    QStringList path;
    Waypoint *point = nullptr;
    QVector<Action> *group = nullptr;
    Action *action = nullptr;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString name = r.name().toString();
            const QString ns = r.namespaceUri().toString();
            if (ns != wpml && ns != kml) {
                w.error = QStringLiteral("element %1 in namespace '%2'").arg(name, ns);
                return w;
            }
            path << name;
            if (name == QLatin1String("Placemark")) {
                w.waypoints.append(Waypoint());
                point = &w.waypoints.last();
            } else if (name == QLatin1String("actionGroup") && point) {
                point->groups.append(QVector<Action>());
                point->groupRanges.append({-1, -1});
                group = &point->groups.last();
            } else if (name == QLatin1String("action") && group) {
                group->append(Action());
                action = &group->last();
            } else if (name == QLatin1String("coordinates") && point) {
                const QStringList parts = r.readElementText().split(QLatin1Char(','));
                path.removeLast();
                if (parts.size() != 2) {
                    w.error = QStringLiteral("coordinates are not longitude,latitude");
                    return w;
                }
                point->longitude = parts[0].toDouble();
                point->latitude = parts[1].toDouble();
            } else if (r.readNext() == QXmlStreamReader::Characters && !r.isWhitespace()) {
                const QString text = r.text().toString();
                if (path.contains(QLatin1String("missionConfig")))
                    w.config.insert(name, text);
                else if (action && path.contains(QLatin1String("actionActuatorFuncParam")))
                    action->params.insert(name, text);
                else if (action && name == QLatin1String("actionActuatorFunc"))
                    action->function = text;
                else if (group && name == QLatin1String("actionGroupStartIndex"))
                    point->groupRanges.last().first = text.toInt();
                else if (group && name == QLatin1String("actionGroupEndIndex"))
                    point->groupRanges.last().second = text.toInt();
                else if (point && !group && name == QLatin1String("index"))
                    point->index = text.toInt();
                else if (point && !group && name == QLatin1String("executeHeight"))
                    point->height = text.toDouble();
            } else if (r.isEndElement()) {
                path.removeLast();
            }
        } else if (r.isEndElement()) {
            const QString name = r.name().toString();
            path.removeLast();
            if (name == QLatin1String("Placemark"))
                point = nullptr;
            else if (name == QLatin1String("actionGroup"))
                group = nullptr;
            else if (name == QLatin1String("action"))
                action = nullptr;
        }
    }
    if (r.hasError())
        w.error = QStringLiteral("not well-formed XML: ") + r.errorString();
    return w;
}

// Checks one of the two files of a mission and replays its photos.
void checkWayline(const Wayline &w, const Plan &plan, const MissionPlace &place, bool isTemplate) {
    QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
    QVERIFY(w.waypoints.size() >= 2);
    const int limit = missionplans::upwardLimit(plan);
    QVector<missionplans::Expected> photos;
    for (int i = 0; i < w.waypoints.size(); ++i) {
        const Waypoint &p = w.waypoints[i];
        QCOMPARE(p.index, i);
        if (!isTemplate)
            QCOMPARE(p.height, std::round(place.height * 10) / 10);
        const double fromPlace =
            missionplans::metresBetween(p.latitude, p.longitude, place.latitude, place.longitude);
        QVERIFY2(fromPlace <= 0.5, qPrintable(QString::number(fromPlace)));
        if (i > 0)
            QVERIFY(missionplans::metresBetween(w.waypoints[i - 1].latitude, w.waypoints[i - 1].longitude,
                                                p.latitude, p.longitude) >= 0.6);
        for (int g = 0; g < p.groups.size(); ++g) {
            QCOMPARE(p.groupRanges[g], qMakePair(i, i));
            bool headingSet = false, pitchSet = false;
            double heading = 0, pitch = 0, zoom = 0;
            int taken = 0;
            for (const Action &a : p.groups[g]) {
                if (a.function == QLatin1String("rotateYaw")) {
                    heading = a.params.value(QStringLiteral("aircraftHeading")).toDouble();
                    QVERIFY(heading >= -180 && heading <= 180);
                    headingSet = true;
                } else if (a.function == QLatin1String("gimbalRotate")) {
                    QCOMPARE(a.params.value(QStringLiteral("gimbalRotateMode")),
                             QStringLiteral("absoluteAngle"));
                    QCOMPARE(a.params.value(QStringLiteral("gimbalPitchRotateEnable")), QStringLiteral("1"));
                    pitch = a.params.value(QStringLiteral("gimbalPitchRotateAngle")).toDouble();
                    QVERIFY2(pitch >= -90 && pitch <= limit, qPrintable(QString::number(pitch)));
                    pitchSet = true;
                } else if (a.function == QLatin1String("hover")) {
                    QCOMPARE(a.params.value(QStringLiteral("hoverTime")).toDouble(), place.settle);
                } else if (a.function == QLatin1String("zoom")) {
                    zoom = a.params.value(QStringLiteral("focalLength")).toDouble();
                } else if (a.function == QLatin1String("takePhoto")) {
                    QVERIFY(headingSet && pitchSet);
                    photos.append({heading, pitch, zoom});
                    ++taken;
                } else {
                    QFAIL(qPrintable(QStringLiteral("action %1 is none the mission uses").arg(a.function)));
                }
            }
            QCOMPARE(taken, 1);
        }
    }
    const QVector<missionplans::Expected> expected = missionplans::flyable(plan, place.facing);
    QCOMPARE(photos.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QVERIFY2(missionplans::headingDifference(photos[i].heading, expected[i].heading) <= 0.005 + 1e-9,
                 qPrintable(QStringLiteral("picture %1: heading %2, planned %3")
                                .arg(i)
                                .arg(photos[i].heading)
                                .arg(expected[i].heading)));
        QVERIFY(std::fabs(photos[i].pitch - expected[i].pitch) <= 0.005 + 1e-9);
        QVERIFY(std::fabs(photos[i].zoom - expected[i].zoom) <= 0.05 + 1e-9);
    }
}

void checkMission(const Plan &plan, const MissionPlace &place,
                  const std::optional<mission::DroneEnum> &given = {}) {
    const DjiWaypointMission mission = djiWaypointMission(plan, place, given);
    QVERIFY2(mission.error.isEmpty(), qPrintable(mission.error));
    QString error;
    const QMap<QString, QByteArray> entries = unzip(mission.kmz, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(entries.keys(), QStringList({"wpmz/template.kml", "wpmz/waylines.wpml"}));
    const Wayline waylines = readWpml(entries.value(QStringLiteral("wpmz/waylines.wpml")));
    checkWayline(waylines, plan, place, false);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(waylines.config.value(QStringLiteral("droneEnumValue")).isEmpty(), false);
    const Wayline templ = readWpml(entries.value(QStringLiteral("wpmz/template.kml")));
    checkWayline(templ, plan, place, true);
    QCOMPARE(templ.config, waylines.config);
}

} // namespace

void TestDjiWaypointMission::aircraftTable() {
    const mission::Aircraft *m3e = mission::aircraftOfCamera(QStringLiteral("M3E"));
    QVERIFY(m3e);
    QCOMPARE(m3e->name, QStringLiteral("Mavic 3 Enterprise"));
    QCOMPARE(QVector<int>({m3e->droneEnum, m3e->droneSubEnum, m3e->payloadEnum}), QVector<int>({77, 0, 66}));
    const mission::Aircraft *mini = mission::aircraftOfCamera(QStringLiteral("MMI4"));
    QVERIFY(mini);
    QCOMPARE(QVector<int>({mini->droneEnum, mini->droneSubEnum}), QVector<int>({68, 0}));
    bool matrice = false;
    for (const mission::Aircraft &a : mission::aircraft())
        matrice = matrice || (a.name == QLatin1String("Matrice 30") && a.droneEnum == 67 &&
                              a.droneSubEnum == 0 && a.payloadEnum == 52);
    QVERIFY(matrice);
    QVERIFY(!mission::aircraftOfCamera(QStringLiteral("X3")));
    QVERIFY(!mission::aircraftOfCamera(QString()));
}

void TestDjiWaypointMission::everyPlanReplays_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("facing");
    const QVector<missionplans::Case> &cases = missionplans::all();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(cases[i].name)) << i << (i % 3 == 0 ? 0.0 : i % 3 == 1 ? 137.5 : -90.0);
}

void TestDjiWaypointMission::everyPlanReplays() {
    QFETCH(int, index);
    QFETCH(double, facing);
    const Plan &plan = missionplans::all()[index].plan;
    const MissionPlace place{47.3769, 8.5417, 35, facing, 1.5};
    if (mission::aircraftOfCamera(plan.options.camera))
        checkMission(plan, place);
    else
        checkMission(plan, place, mission::DroneEnum{77, 0});
}

void TestDjiWaypointMission::placesAtTheEdgesOfTheMap_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::newRow("on the date line, east") << 0.0 << 180.0;
    QTest::newRow("on the date line, west") << -16.5 << -180.0;
    QTest::newRow("north pole") << 90.0 << 0.0;
    QTest::newRow("south pole") << -90.0 << 123.0;
    QTest::newRow("height 0 at the origin") << 0.0 << 0.0;
}

void TestDjiWaypointMission::placesAtTheEdgesOfTheMap() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    checkMission(missionplans::handMade(QStringLiteral("M3E"), {0, -45, -90}),
                 MissionPlace{latitude, longitude, latitude == 0 && longitude == 0 ? 0.0 : 20.0, 0, 1});
}

void TestDjiWaypointMission::onePictureStillMakesTwoWaypoints() {
    const Plan plan = missionplans::handMade(QStringLiteral("M3E"), {-90});
    checkMission(plan, MissionPlace{1, 2, 3, 0, 0});
    const DjiWaypointFiles files = djiWaypointFiles(plan, MissionPlace{1, 2, 3, 0, 0});
    const Wayline w = readWpml(files.waylinesWpml);
    QCOMPARE(w.waypoints.size(), 2);
    QCOMPARE(w.waypoints[0].groups.size(), 1);
    QCOMPARE(w.waypoints[1].groups.size(), 0);
}

void TestDjiWaypointMission::zoomOnlyForZoomedPictures() {
    const Plan zoomed = missionplans::handMade(QStringLiteral("M3E"), {0, -30}, 56);
    const Wayline w = readWpml(djiWaypointFiles(zoomed, MissionPlace{1, 2, 3, 0, 1}).waylinesWpml);
    QVERIFY(w.error.isEmpty());
    QCOMPARE(w.waypoints[0].groups[0].at(3).function, QStringLiteral("zoom"));
    QCOMPARE(w.waypoints[0].groups[0].at(3).params.value(QStringLiteral("focalLength")),
             QStringLiteral("56.0"));
    checkMission(zoomed, MissionPlace{1, 2, 3, 0, 1});

    const Plan plain = missionplans::handMade(QStringLiteral("M3E"), {0, -30});
    const QByteArray xml = djiWaypointFiles(plain, MissionPlace{1, 2, 3, 0, 1}).waylinesWpml;
    QVERIFY(!xml.contains("zoom"));
}

void TestDjiWaypointMission::givenDroneValues() {
    const Plan plan = missionplans::handMade(QStringLiteral("X3"), {0, -30});
    const DjiWaypointFiles files =
        djiWaypointFiles(plan, MissionPlace{1, 2, 3, 0, 1}, mission::DroneEnum{67, 0});
    QVERIFY2(files.error.isEmpty(), qPrintable(files.error));
    const Wayline w = readWpml(files.waylinesWpml);
    QCOMPARE(w.config.value(QStringLiteral("droneEnumValue")), QStringLiteral("67"));
    QCOMPARE(w.config.value(QStringLiteral("droneSubEnumValue")), QStringLiteral("0"));
    QCOMPARE(w.config.value(QStringLiteral("payloadEnumValue")), QStringLiteral("52")); // the table's
    const Wayline other = readWpml(
        djiWaypointFiles(plan, MissionPlace{1, 2, 3, 0, 1}, mission::DroneEnum{101, 2}).waylinesWpml);
    QCOMPARE(other.config.value(QStringLiteral("droneEnumValue")), QStringLiteral("101"));
    QCOMPARE(other.config.value(QStringLiteral("droneSubEnumValue")), QStringLiteral("2"));
    QVERIFY(!other.config.contains(QStringLiteral("payloadEnumValue")));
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
    const DjiWaypointMission mission =
        djiWaypointMission(missionplans::handMade(camera, {0}), MissionPlace{1, 2, 3, 0, 1});
    QVERIFY2(mission.error.contains(QStringLiteral("of the %1 are not known").arg(aircraft)),
             qPrintable(mission.error));
    QCOMPARE(mission.kmz, QByteArray());
}

void TestDjiWaypointMission::noMission() {
    const DjiWaypointMission high = djiWaypointMission(
        missionplans::handMade(QStringLiteral("M3E"), {40, 90}), MissionPlace{1, 2, 3, 0, 1});
    QVERIFY2(
        high.error.contains(QStringLiteral("no picture of the plan is within the gimbal's reach (-90 to 30")),
        qPrintable(high.error));
    QCOMPARE(high.kmz, QByteArray());
    Plan osmo = missionplans::handMade(QStringLiteral("M3E"), {0});
    osmo.options.gimbal = QStringLiteral("osmo");
    QVERIFY(
        djiWaypointMission(osmo, MissionPlace{1, 2, 3, 0, 1}).error.contains(QStringLiteral("hand-held")));
    const DjiWaypointMission badPlace =
        djiWaypointMission(missionplans::handMade(QStringLiteral("M3E"), {0}), MissionPlace{91, 2, 3, 0, 1});
    QVERIFY(badPlace.error.contains(QStringLiteral("latitude 91")));
}

void TestDjiWaypointMission::sameMissionSameBytes() {
    const Plan &plan = missionplans::all().last().plan;
    const MissionPlace place{1, 2, 3, 4, 5};
    QCOMPARE(djiWaypointMission(plan, place, mission::DroneEnum{77, 0}).kmz,
             djiWaypointMission(plan, place, mission::DroneEnum{77, 0}).kmz);
}

QTEST_GUILESS_MAIN(TestDjiWaypointMission)
#include "tst_djiwaypointmission.moc"
