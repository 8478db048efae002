/*
 * Turns plans into Litchi missions, reads the CSV back and compares the pictures it would take
 * with the planned ones. checkMission is the core: litchiMission writes the CSV, readCsv parses it
 * into Rows, replay runs the actions of each Row to get headings and pitches, and
 * missionplans::flyable gives the pictures these are measured against. Several tests send plans,
 * places and settle times through it; others look at the rows, notes or error of a mission
 * directly. Faults travel as text, in readCsv's error argument and in Replay::error, and the tests
 * turn them into failures.
 */
#include "mission/litchimission.h"
#include "missionplans.h"

#include <QtTest>

#include <cmath>

// Litchi's CSV read back with a reader of the test's own, and the mission replayed.
class TestLitchiMission : public QObject {
    Q_OBJECT
  private slots:
    void headerIsLitchisMetricOne();
    void plansHoldWhatTheirNamesSay();
    void everyPlanReplays_data();
    void everyPlanReplays();
    void placesAtTheEdgesOfTheMap_data();
    void placesAtTheEdgesOfTheMap();
    void unchangedHeadingAndPitchAreNotRepeated();
    void heightZeroAndNoSettle();
    void picturesOutOfReachAreLeftOutWithANote();
    void zoomedPlanSaysToZoomByHand();
    void waypointsAreFilledToFifteenActions_data();
    void waypointsAreFilledToFifteenActions();
    void noMission_data();
    void noMission();
    void badPlaces_data();
    void badPlaces();
};

namespace {

struct Row {
    double latitude = 0, longitude = 0, altitude = 0, heading = 0;
    QVector<QPair<int, int>> actions; // the slots in use
    QStringList cells;
};

// Parses the CSV; `error` names the first thing that is not as Litchi reads it.
QVector<Row> readCsv(const QByteArray &csv, QString *error) {
    QVector<Row> rows;
    // A file that ends in a line end splits into a last empty piece: "h\na\n" gives h, a and an
    // empty one. The loop below starts behind the header and stops before that piece; i + 1 is the
    // line number counted from 1.
    const QList<QByteArray> lines = csv.split('\n');
    if (lines.isEmpty() || lines.last() != QByteArray()) {
        *error = QStringLiteral("the file does not end in a line end");
        return rows;
    }
    for (int i = 1; i + 1 < lines.size(); ++i) {
        Row row;
        row.cells = QString::fromLatin1(lines[i]).split(QLatin1Char(','));
        // 8 columns before the actions, 15 slots of 2 and 8 columns behind them make 46. This is
        // checked before a cell is read by its index.
        if (row.cells.size() != 46) {
            *error = QStringLiteral("line %1 has %2 columns").arg(i + 1).arg(row.cells.size());
            return rows;
        }
        bool ok = true;
        // ok stays false once a column fails, so the one check after the slots covers all four
        // numbers.
        const auto number = [&](int column) {
            bool good = false;
            const double v = row.cells[column].toDouble(&good);
            ok = ok && good;
            return v;
        };
        row.latitude = number(0);
        row.longitude = number(1);
        row.altitude = number(2);
        row.heading = number(3);
        bool unused = false;
        for (int slot = 0; slot < 15; ++slot) {
            bool t = false, p = false;
            // Slot 0 is in columns 8 and 9, slot 14 in 36 and 37. toInt refuses text such as 5.0,
            // so a parameter written with decimals is reported.
            const int type = row.cells[8 + 2 * slot].toInt(&t);
            const int param = row.cells[9 + 2 * slot].toInt(&p);
            if (!t || !p) {
                *error =
                    QStringLiteral("line %1: action %2 is not two whole numbers").arg(i + 1).arg(slot + 1);
                return rows;
            }
            // The actions have to fill the slots from the front: -1,0 marks a free slot, and an
            // action behind a free one is an error.
            if (type == -1) {
                if (param != 0) {
                    *error = QStringLiteral("line %1: unused slot %2 is not -1,0").arg(i + 1).arg(slot + 1);
                    return rows;
                }
                unused = true;
            } else if (unused) {
                *error = QStringLiteral("line %1: action %2 after an unused slot").arg(i + 1).arg(slot + 1);
                return rows;
            } else {
                row.actions.append({type, param});
            }
        }
        if (!ok) {
            *error = QStringLiteral("line %1 has a column that is no number").arg(i + 1);
            return rows;
        }
        rows.append(row);
    }
    return rows;
}

struct Replay {
    QVector<missionplans::Expected> photos;
    QString error;
};

// Flies the actions: the heading and the pitch that each photo is taken with. At each waypoint
// the aircraft may arrive turned, so a photo before that waypoint's rotate and tilt is a fault.
Replay replay(const QVector<Row> &rows, int limit, int stayMs) {
    Replay r;
    for (int w = 0; w < rows.size(); ++w) {
        bool headingSet = false, pitchSet = false;
        double heading = 0, pitch = 0;
        for (const auto &[type, param] : rows[w].actions) {
            // As read here, 4 turns the aircraft to a heading, 5 tilts the gimbal, 0 stays for a
            // number of milliseconds and 1 takes a photo with the heading and pitch last set.
            switch (type) {
            case 4:
                if (param < -180 || param > 180)
                    r.error = QStringLiteral("rotation %1 beyond -180..180").arg(param);
                heading = param;
                headingSet = true;
                break;
            case 5:
                if (param < -90 || param > limit)
                    r.error = QStringLiteral("tilt %1 beyond -90..%2").arg(param).arg(limit);
                pitch = param;
                pitchSet = true;
                break;
            case 0:
                if (param != stayMs)
                    r.error = QStringLiteral("stay %1 ms, not %2").arg(param).arg(stayMs);
                break;
            case 1:
                if (!headingSet || !pitchSet)
                    r.error = QStringLiteral("a photo at waypoint %1 before its rotate and tilt").arg(w + 1);
                r.photos.append({heading, pitch, 0});
                break;
            default:
                r.error = QStringLiteral("action type %1 is none the mission uses").arg(type);
            }
            // The break statements above leave the switch alone, so the fault is looked at here,
            // and the first one ends the replay.
            if (!r.error.isEmpty())
                return r;
        }
    }
    return r;
}

// Every check of a mission for a plan at a place.
void checkMission(const Plan &plan, const MissionPlace &place) {
    // A failed QVERIFY or QCOMPARE marks the test as failed and returns from this function, but
    // the caller goes on with its next statement.
    const LitchiMission mission = litchiMission(plan, place);
    QVERIFY2(mission.error.isEmpty(), qPrintable(mission.error));
    QVERIFY(mission.csv.startsWith(mission::litchiHeader() + '\n'));
    QString error;
    const QVector<Row> rows = readCsv(mission.csv, &error);
    // Rows read before a fault are still returned, so the error is checked before they are used.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // A second waypoint is there even when one holds all the actions;
    // unchangedHeadingAndPitchAreNotRepeated shows it empty.
    QVERIFY(rows.size() >= 2);

    for (int i = 0; i < rows.size(); ++i) {
        // The height is written to a tenth of a metre: 12.34 would be expected as 12.3.
        QCOMPARE(rows[i].altitude, std::round(place.height * 10) / 10);
        QVERIFY(rows[i].heading >= 0 && rows[i].heading < 360);
        // Column 38 is the first behind the action slots, 8 + 15 * 2. The eight cells from there
        // on are compared as text, decimals included.
        QCOMPARE(rows[i].cells.mid(38), QString("0,0.0,0.0,0.0,0.0,0,-1.0,-1.0").split(','));
        const double fromPlace =
            missionplans::metresBetween(rows[i].latitude, rows[i].longitude, place.latitude, place.longitude);
        QVERIFY2(fromPlace <= 1.0, qPrintable(QString::number(fromPlace)));
        QVERIFY2(fromPlace <= 0.5, qPrintable(QString::number(fromPlace)));
        if (i > 0) {
            const double apart = missionplans::metresBetween(rows[i - 1].latitude, rows[i - 1].longitude,
                                                             rows[i].latitude, rows[i].longitude);
            // Both waypoints stand within 0.5 m of the place, so they can be at most 1 m apart;
            // 0.6 m is the least they have to keep.
            QVERIFY2(apart >= 0.6,
                     qPrintable(
                         QStringLiteral("waypoints %1 and %2 are %3 m apart").arg(i).arg(i + 1).arg(apart)));
        }
    }

    const int limit = missionplans::upwardLimit(plan);
    // The settle time in seconds becomes the milliseconds of a stay, 1.5 giving 1500; lround keeps
    // a floating error from costing one.
    const Replay flown = replay(rows, limit, int(std::lround(place.settle * 1000)));
    QVERIFY2(flown.error.isEmpty(), qPrintable(flown.error));
    const QVector<missionplans::Expected> expected = missionplans::flyable(plan, place.facing);
    // The counts are compared first because the loop reads both lists with the same index.
    QCOMPARE(flown.photos.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // Litchi's actions take whole degrees.
        QVERIFY2(missionplans::headingDifference(flown.photos[i].heading, expected[i].heading) <= 0.5 + 1e-9,
                 qPrintable(QStringLiteral("picture %1: heading %2, planned %3")
                                .arg(i)
                                .arg(flown.photos[i].heading)
                                .arg(expected[i].heading)));
        QVERIFY2(std::fabs(flown.photos[i].pitch - expected[i].pitch) <= 0.5 + 1e-9,
                 qPrintable(QStringLiteral("picture %1: pitch %2, planned %3")
                                .arg(i)
                                .arg(flown.photos[i].pitch)
                                .arg(expected[i].pitch)));
    }
    // The same mission gives the same bytes.
    QCOMPARE(litchiMission(plan, place).csv, mission.csv);
}

} // namespace

void TestLitchiMission::headerIsLitchisMetricOne() {
    QByteArray expected = "latitude,longitude,altitude(m),heading(deg),curvesize(m),rotationdir,gimbalmode,"
                          "gimbalpitchangle";
    // The 15 pairs add 30 columns to the 8 before and the 8 behind them. The header is put
    // together here without the mission's code, so a change there shows up.
    for (int i = 1; i <= 15; ++i)
        expected += ",actiontype" + QByteArray::number(i) + ",actionparam" + QByteArray::number(i);
    expected += ",altitudemode,speed(m/s),poi_latitude,poi_longitude,poi_altitude(m),poi_altitudemode,"
                "photo_timeinterval,photo_distinterval";
    QCOMPARE(mission::litchiHeader(), expected);
    QCOMPARE(expected.count(',') + 1, 46);
}

// The replay tests prove little if the list of plans lacks the hard cases, so this counts them.
// Fixes, largest plans and presets are counted exactly: a case added to one of these groups needs
// its number raised here.
void TestLitchiMission::plansHoldWhatTheirNamesSay() {
    int fixed = 0, largest = 0, presets = 0, zenithOutOfReach = 0;
    for (const missionplans::Case &c : missionplans::all()) {
        QVERIFY2(!c.plan.isEmpty(), qPrintable(c.name));
        bool fix = false;
        for (const Shot &shot : c.plan.shots)
            fix = fix || shot.role == Shot::Role::CoverageFix;
        if (c.name.endsWith(QLatin1String("with gap fixes"))) {
            QVERIFY2(fix, qPrintable(c.name));
            ++fixed;
        }
        if (c.name.endsWith(QLatin1String("largest"))) {
            QVERIFY2(c.plan.shots.size() > 300, qPrintable(c.name));
            ++largest;
        }
        presets += c.plan.kind == Plan::Kind::Preset ? 1 : 0;
        // A plan counts here when flyable leaves out at least one of its shots.
        zenithOutOfReach += missionplans::flyable(c.plan, 0).size() < c.plan.shots.size() ? 1 : 0;
    }
    QCOMPARE(fixed, 4);
    QCOMPARE(largest, 3);
    QCOMPARE(presets, 6);
    QVERIFY(zenithOutOfReach > 20);
    QVERIFY(missionplans::all().size() > 200);
}

void TestLitchiMission::everyPlanReplays_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("facing");
    const QVector<missionplans::Case> &cases = missionplans::all();
    // The three facings take turns: plans 0, 3 and 6 face 0, plans 1, 4 and 7 face 137.5, plans 2,
    // 5 and 8 face -90. That covers turned and negative headings without three rows for a plan.
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(cases[i].name)) << i << (i % 3 == 0 ? 0.0 : i % 3 == 1 ? 137.5 : -90.0);
}

void TestLitchiMission::everyPlanReplays() {
    QFETCH(int, index);
    QFETCH(double, facing);
    const Plan &plan = missionplans::all()[index].plan;
    QVERIFY(!plan.isEmpty());
    // The values are latitude, longitude, height in metres, facing in degrees and settle time in
    // seconds.
    MissionPlace place{47.3769, 8.5417, 35, facing, 1.5};
    checkMission(plan, place);
}

void TestLitchiMission::placesAtTheEdgesOfTheMap_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    // Waypoints may stand up to half a metre off the place, so one can fall across the line, where
    // 180 turns into -180.
    QTest::newRow("on the date line, east") << 0.0 << 180.0;
    QTest::newRow("on the date line, west") << -16.5 << -180.0;
    // This is about 5 mm from the line at that latitude, far less than the distance between two
    // waypoints.
    QTest::newRow("beside the date line") << 65.0 << 179.9999999;
    // At a pole a step further would leave the range of latitudes, and a degree of longitude has
    // no width. The row at 89.99999 lies about 1.1 m from it.
    QTest::newRow("north pole") << 90.0 << 0.0;
    QTest::newRow("south pole") << -90.0 << 123.0;
    QTest::newRow("near the north pole") << 89.99999 << -45.0;
    QTest::newRow("the origin") << 0.0 << 0.0;
}

void TestLitchiMission::placesAtTheEdgesOfTheMap() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    const Plan &plan = missionplans::all().first().plan;
    checkMission(plan, MissionPlace{latitude, longitude, 20, 0, 1});
}

void TestLitchiMission::unchangedHeadingAndPitchAreNotRepeated() {
    // Two pictures at one heading and pitch: the second is only stay and photo.
    Plan plan = missionplans::handMade(QStringLiteral("X3"), {-30, -30, 0});
    // handMade turns 40 degrees between pictures, so the second yaw is set back to the first; the
    // third picture keeps its 80.
    plan.shots[1].yaw = plan.shots[0].yaw;
    const LitchiMission mission = litchiMission(plan, MissionPlace{10, 20, 30, 0, 2});
    QString error;
    const QVector<Row> rows = readCsv(mission.csv, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(rows.size(), 2);
    // The three pictures take 4 + 2 + 4 = 10 actions: the third turns to 80 and tilts to 0 again,
    // and the settle time of 2 s makes the stays 2000 ms. They fit into the first waypoint and
    // leave the second one empty.
    const QVector<QPair<int, int>> expected = {{4, 0}, {5, -30}, {0, 2000}, {1, 0},    {0, 2000},
                                               {1, 0}, {4, 80},  {5, 0},    {0, 2000}, {1, 0}};
    QCOMPARE(rows[0].actions, expected);
    QVERIFY(rows[1].actions.isEmpty());
}

void TestLitchiMission::heightZeroAndNoSettle() {
    const Plan &plan = missionplans::all().first().plan;
    MissionPlace place{-33.8568, 151.2153, 0, 10, 0};
    checkMission(plan, place);
    const LitchiMission mission = litchiMission(plan, place);
    QString error;
    for (const Row &row : readCsv(mission.csv, &error)) {
        // The text itself is compared: a height of zero has to be written with its decimal.
        QCOMPARE(row.cells[2], QStringLiteral("0.0"));
        for (const auto &action : row.actions)
            QVERIFY(action.first != 0); // no stay without a settle time
    }
}

void TestLitchiMission::picturesOutOfReachAreLeftOutWithANote() {
    const Plan plan = missionplans::handMade(QStringLiteral("X3"), {0, 45, 60, 90, -90, -95});
    Plan zenith = plan;
    // The pitches 45, 60 and 90 lie above the X3's reach of 30 and become the three zenith
    // pictures; -95 is the one below -90. That leaves 0 and -90 to be flown.
    for (Shot &shot : zenith.shots)
        shot.role = shot.pitch > 30 ? Shot::Role::Zenith : Shot::Role::RowPicture;
    const LitchiMission mission = litchiMission(zenith, MissionPlace{1, 2, 3, 0, 1});
    QVERIFY(mission.error.isEmpty());
    QVERIFY2(
        mission.notes.contains(QStringLiteral("3 zenith pictures above the gimbal's reach are not in the "
                                              "mission")),
        qPrintable(mission.notes.join('|')));
    QVERIFY2(mission.notes.contains(QStringLiteral("1 picture below straight down is not in the mission")),
             qPrintable(mission.notes.join('|')));
    checkMission(zenith, MissionPlace{1, 2, 3, 0, 1});
    // The slider raised above the catalogue's value lets the gimbal reach higher.
    Plan raised = zenith;
    // With a reach of 60, the pictures at 45 and 60 are flown, the limit itself included, and 90
    // alone is left out.
    raised.optics.maxGimbal = 60;
    const LitchiMission higher = litchiMission(raised, MissionPlace{1, 2, 3, 0, 1});
    QVERIFY2(higher.notes.contains(
                 QStringLiteral("1 zenith picture above the gimbal's reach is not in the mission")),
             qPrintable(higher.notes.join('|')));
    checkMission(raised, MissionPlace{1, 2, 3, 0, 1});
}

void TestLitchiMission::zoomedPlanSaysToZoomByHand() {
    const Plan plan = missionplans::handMade(QStringLiteral("ZOO"), {0, -30, -60}, 48);
    // None of the four action types that replay accepts sets a zoom, so the plan's 48 has to reach
    // the pilot as a note.
    const LitchiMission mission = litchiMission(plan, MissionPlace{1, 2, 3, 0, 1});
    QVERIFY2(mission.notes.join('|').contains(QStringLiteral("set the camera's zoom to 48 mm")),
             qPrintable(mission.notes.join('|')));
}

void TestLitchiMission::waypointsAreFilledToFifteenActions_data() {
    QTest::addColumn<double>("settle");
    QTest::addColumn<QVector<double>>("pitches");
    QTest::addColumn<QVector<int>>("actionsPerWaypoint");
    // Every picture turns and tilts: 3 actions without a stay, so 5 pictures fill 15 slots; 4
    // with one, so 3 pictures take 12 and a fourth would not fit.
    const QVector<double> ten = {0, -10, 0, -10, 0, -10, 0, -10, 0, -10};
    QTest::newRow("no stay: 5 pictures of 3 actions") << 0.0 << ten << QVector<int>{15, 15};
    QTest::newRow("a stay: 3 pictures of 4 actions") << 1.0 << ten << QVector<int>{12, 12, 12, 4};
    QTest::newRow("no stay, 6 pictures: 15 and 3") << 0.0 << ten.mid(0, 6) << QVector<int>{15, 3};
}

void TestLitchiMission::waypointsAreFilledToFifteenActions() {
    QFETCH(double, settle);
    QFETCH(QVector<double>, pitches);
    QFETCH(QVector<int>, actionsPerWaypoint);
    // handMade turns 40 degrees between pictures, so each picture needs its rotate and its tilt.
    const Plan plan = missionplans::handMade(QStringLiteral("X3"), pitches);
    const MissionPlace place{10, 20, 30, 0, settle};
    const LitchiMission mission = litchiMission(plan, place);
    QString error;
    const QVector<Row> rows = readCsv(mission.csv, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVector<int> counts;
    for (const Row &row : rows)
        counts.append(row.actions.size());
    QCOMPARE(counts, actionsPerWaypoint);
    checkMission(plan, place);
}

void TestLitchiMission::noMission_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("message");
    QTest::newRow("no picture within reach") << 0 << "no picture of the plan is within the gimbal's reach";
    QTest::newRow("hand-held gimbal") << 1 << "hand-held gimbal";
    QTest::newRow("no plan") << 2 << "no plan";
}

void TestLitchiMission::noMission() {
    QFETCH(int, which);
    QFETCH(QString, message);
    // 45 and 90 are both above the X3's reach. The other two cases start from a picture at 0,
    // which could be flown, so their refusal comes from what is changed below.
    Plan plan = missionplans::handMade(QStringLiteral("X3"),
                                       which == 0 ? QVector<double>{45, 90} : QVector<double>{0});
    if (which == 1)
        plan.options.gimbal = QStringLiteral("osmo");
    if (which == 2)
        plan = Plan();
    const LitchiMission mission = litchiMission(plan, MissionPlace{1, 2, 3, 0, 1});
    QVERIFY2(mission.error.contains(message), qPrintable(mission.error));
    QCOMPARE(mission.csv, QByteArray());
}

void TestLitchiMission::badPlaces_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("settle");
    QTest::addColumn<QString>("message");
    QTest::newRow("latitude") << 90.5 << 0.0 << 10.0 << 1.0 << "latitude 90.5";
    // Just beyond a limit that is itself allowed: -180 passes in placesAtTheEdgesOfTheMap.
    QTest::newRow("longitude") << 0.0 << -180.01 << 10.0 << 1.0 << "longitude -180.01";
    QTest::newRow("height") << 0.0 << 0.0 << 501.0 << 1.0 << "height 501 m";
    QTest::newRow("negative settle") << 0.0 << 0.0 << 10.0 << -1.0 << "settle time -1 s";
    // Comparisons with NaN are false, so a check for too small or too large alone would let it
    // through; it has to be refused as well.
    QTest::newRow("not a number") << qQNaN() << 0.0 << 10.0 << 1.0 << "latitude";
}

void TestLitchiMission::badPlaces() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, height);
    QFETCH(double, settle);
    QFETCH(QString, message);
    const LitchiMission mission =
        litchiMission(missionplans::all().first().plan, MissionPlace{latitude, longitude, height, 0, settle});
    QVERIFY2(mission.error.contains(message), qPrintable(mission.error));
    QCOMPARE(mission.csv, QByteArray());
}

// Creates a QCoreApplication without a GUI, so the tests run where there is no display.
QTEST_GUILESS_MAIN(TestLitchiMission)
#include "tst_litchimission.moc"
