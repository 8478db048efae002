/*
 * Drives a PlanSession over a fresh AppState and checks the row plans it makes against worked
 * examples. A test sets the controls, lets create() build the plan, then reads the XML, CSV and
 * script texts from the session and the file names, shots and preview points from the state. The
 * expected strings write a picture as id@yaw,pitch, with /b2 or /b3 for the further exposures of a
 * bracket. The outputs differ in how they wrap and cut angles, and several tests pin just those
 * differences.
 */
#include "model/appstate.h"
#include "planfixtures.h"
#include "plans/rowplan.h"
#include "session/plansession.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The left-right plan and its flight script against the worked examples.
class TestRowPlan : public QObject {
    Q_OBJECT
  private slots:
    void startupPlanMatchesFixtures();
    void shotsCarryTheirRoles_data();
    void shotsCarryTheirRoles();
    void plans_data();
    void plans();
    void splitKeepsCsvAndPreviewUnshifted();
    void sevenRowsScriptAndXmlPitches();
    void litchiScriptAndClosingPoints();
    void previewPointsOfRightToLeftRows();
    void noNadirNoScriptLines();
    void sparkScriptNadir();
};

using namespace planfixtures;

namespace {

QString fixture(const QString &name) {
    QFile f(QStringLiteral(ORBISK_TEST_DATA "/plans/") + name);
    // A missing file gives a text that names it, so the comparison fails with the cause in its
    // message rather than against an empty string.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("missing fixture ") + name;
    return QString::fromLatin1(f.readAll());
}

// The window after start with these controls changed, then "Create XML"; whether it made a plan.
bool plan(PlanSession &w, int camera, int app, int zenith, bool nadir, int rows = 0, bool aeb = false,
          bool portrait = false) {
    // Starting from the view's current values leaves the controls not named here as they were.
    Controls c = w.view().values;
    c.camera = camera;
    c.app = app;
    c.zenith = zenith;
    c.nadir = nadir;
    c.aeb = aeb;
    c.portrait = portrait;
    w.applyControls(c);
    if (rows)
        w.setRows(rows);
    return w.create();
}

// Yaw steps are 360 degrees over the row's pictures, wrapped to lie from -180 to 180: five give
// 72, so the fourth, 216, is written -144. The middle row runs the other way: 0, -60, -120. The
// text ends with the turn after the last row, so what a plan adds for nadir and zenith can be
// appended directly.
const QString x3Rows = QStringLiteral(
    "[left to right] 1@0,30 2@72,30 3@144,30 4@-144,30 5@-72,30 [right to left] 6@0,-10 7@-60,-10 8@-120,-10 "
    "9@-180,-10 10@120,-10 11@60,-10 [left to right] 12@0,-50 13@90,-50 14@-180,-50 15@-90,-50 [right to "
    "left]");

} // namespace

void TestRowPlan::startupPlanMatchesFixtures() {
    AppState s = freshState();
    PlanSession w(s);
    w.create();
    QCOMPARE(w.xmlText(), fixture(QStringLiteral("x3-skarvel-left-right.xml")));
    QCOMPARE(w.csvText(), fixture(QStringLiteral("x3-skarvel-left-right.csv")));
    QCOMPARE(w.scriptText(), fixture(QStringLiteral("x3-skarvel-left-right.js")));
    // The name carries a date and time, so the test depends on a start state whose clock stands
    // still.
    const QString base =
        QStringLiteral("/home/pilot/Documents/orbisk/skarvelSpherical X3 20mm 6x3 gimbal=drone "
                       "grid=spherical FOH=67.14 nadir=True zenith=0 01-03-2026_14h05m09s");
    QCOMPARE(s.files.xml, base + QStringLiteral(".xml"));
    QCOMPARE(s.files.csv, base + QStringLiteral(".csv"));
    QCOMPARE(s.files.script, base + QStringLiteral(".js"));
    QCOMPARE(s.files.svg, base + QStringLiteral(".svg"));
}

// camera, app and zenith are positions in the controls' lists, not amounts: zenith 0, 1, 2 and 3
// give 0, 2, 5 and 9 pictures. Camera 0 is the X3 and 9 the Spark; app 1 is Litchi, 3 the plain
// skarvel plan and 4 its split form.
void TestRowPlan::plans_data() {
    QTest::addColumn<int>("camera");
    QTest::addColumn<int>("app");
    QTest::addColumn<int>("zenith");
    QTest::addColumn<bool>("nadir");
    QTest::addColumn<bool>("aeb");
    QTest::addColumn<QString>("expected");

    QTest::newRow("skarvel") << 0 << 3 << 0 << true << false << x3Rows + QStringLiteral(" [NADIR] 16@0,-90");
    // Litchi rows of 6, 6 and 4 start half a step in; closing pictures start at yaw -180.
    QTest::newRow("litchi") << 0 << 1 << 1 << true << false
                            << "[left to right] 1@30,30 2@90,30 3@150,30 4@-150,30 5@-90,30 6@-30,30 [right "
                               "to left] 7@-30,-10 8@-90,-10 "
                               "9@-150,-10 10@150,-10 11@90,-10 12@30,-10 [left to right] 13@45,-50 "
                               "14@135,-50 15@-135,-50 16@-45,-50 "
                               "[right to left] [NADIR] 17@-180,-90 [2 ZENITH] 18@-180,90 19@-90,90";
    // Split: only the row at yw 60 is turned by half a circle in the XML.
    QTest::newRow("split")
        << 0 << 4 << 0 << true << false
        << "[left to right] 1@-180,30 2@-108,30 3@-36,30 4@36,30 5@108,30 [right to left] 6@0,-10 7@-60,-10 "
           "8@-120,-10 9@-180,-10 10@120,-10 11@60,-10 [left to right] 12@0,-50 13@90,-50 14@-180,-50 "
           "15@-90,-50 "
           "[right to left] [NADIR] 16@0,-90";
    QTest::newRow("9 zenith")
        << 0 << 3 << 3 << true << false
        << x3Rows +
               QStringLiteral(" [NADIR] 16@0,-90 [9 ZENITH] 17@0,75 18@45,75 19@90,75 20@135,75 21@-180,75 "
                              "22@-135,75 23@-90,75 24@-45,75 25@0,90");
    // The row pictures end at id 15, yet the zenith starts at 17: id 16 stays kept for the nadir
    // even when there is none.
    QTest::newRow("no nadir, 2 zenith")
        << 0 << 3 << 1 << false << false << x3Rows + QStringLiteral(" [2 ZENITH] 17@0,90 18@90,90");
    QTest::newRow("5 zenith") << 0 << 3 << 2 << true << false
                              << x3Rows + QStringLiteral(
                                              " [NADIR] 16@0,-90 [5 ZENITH] 17@0,60 18@90,60 19@-180,60 "
                                              "20@-90,60 21@0,90");
    // Spark: rows at pitch 0, -30, -60 with 7, 6 and 4 pictures; the nadir at -85.
    QTest::newRow("spark") << 9 << 3 << 0 << true << false
                           << "[left to right] 1@0,0 2@51,0 3@102,0 4@154,0 5@-154,0 6@-102,0 7@-51,0 [right "
                              "to left] 8@0,-30 9@-60,-30 "
                              "10@-120,-30 11@-180,-30 12@120,-30 13@60,-30 [left to right] 14@0,-60 "
                              "15@90,-60 16@-180,-60 17@-90,-60 "
                              "[right to left] [NADIR] 18@0,-85";
    // Three exposures share the id of their position. Just the first row is spelled out, since
    // plans() compares the start of the summary when bracketing is on.
    QTest::newRow("bracketing, first row")
        << 0 << 3 << 0 << true << true
        << "[left to right] 1@0,30 1@0,30/b2 1@0,30/b3 2@72,30 2@72,30/b2 2@72,30/b3 3@144,30 3@144,30/b2 "
           "3@144,30/b3 4@-144,30 4@-144,30/b2 4@-144,30/b3 5@-72,30 5@-72,30/b2 5@-72,30/b3";
}

void TestRowPlan::plans() {
    QFETCH(int, camera);
    QFETCH(int, app);
    QFETCH(int, zenith);
    QFETCH(bool, nadir);
    QFETCH(bool, aeb);
    QFETCH(QString, expected);
    AppState s = freshState();
    PlanSession w(s);
    QVERIFY(plan(w, camera, app, zenith, nadir, 0, aeb));
    if (aeb) {
        QVERIFY(summary(w.xmlText()).startsWith(expected));
        QCOMPARE(w.xmlText().count(QStringLiteral("<pict ")), 16 * 3);
        QCOMPARE(s.mappedPlan().mapPoints().size(), 16); // one point per position
    } else {
        QCOMPARE(summary(w.xmlText()), expected);
        QCOMPARE(s.mappedPlan().mapPoints().size(), w.xmlText().count(QStringLiteral("<pict ")));
    }
    // Two heading lines come before the points and a line end closes each line: 16 points make 18
    // line ends.
    QCOMPARE(w.csvText().count(QLatin1Char('\n')) - 2, s.mappedPlan().mapPoints().size());
}

void TestRowPlan::shotsCarryTheirRoles_data() {
    QTest::addColumn<int>("zenith");
    QTest::addColumn<bool>("nadir");
    QTest::addColumn<bool>("aeb");
    QTest::addColumn<int>("zenithShots");
    QTest::newRow("start") << 0 << true << false << 0;
    QTest::newRow("no nadir, 2 zenith") << 1 << false << false << 2;
    QTest::newRow("9 zenith, bracketed") << 3 << true << true << 9;
}

void TestRowPlan::shotsCarryTheirRoles() {
    QFETCH(int, zenith);
    QFETCH(bool, nadir);
    QFETCH(bool, aeb);
    QFETCH(int, zenithShots);
    AppState s = freshState();
    PlanSession w(s);
    QVERIFY(plan(w, 0, 3, zenith, nadir, 0, aeb));
    const Plan &p = s.plan;
    QCOMPARE(p.kind, Plan::Kind::Row);
    QCOMPARE(p.options.camera, QStringLiteral("X3"));
    QCOMPARE(p.optics.horizontalField, s.optics.horizontalField);
    // The X3's start plan: rows of 5, 6 and 4 pictures, flown in a serpentine.
    QVector<int> perRow(3, 0);
    int nadirs = 0, zeniths = 0;
    for (const Shot &shot : p.shots) {
        // A bracketed position remains one shot that counts three exposures; the list is not
        // tripled, as the row counts below confirm.
        QCOMPARE(shot.exposures(), aeb ? 3 : 1);
        QCOMPARE(shot.bracket, 0);
        if (shot.role == Shot::Role::RowPicture) {
            QVERIFY(shot.row >= 0 && shot.row < 3);
            // Rows are measured down from the zenith at 60, 100 and 140 degrees, so the pitches
            // are 30, -10 and -50.
            QCOMPARE(shot.pitch, 90 - (60 + 40.0 * shot.row));
            ++perRow[shot.row];
        } else {
            QCOMPARE(shot.row, -1);
            nadirs += shot.role == Shot::Role::Nadir ? 1 : 0;
            zeniths += shot.role == Shot::Role::Zenith ? 1 : 0;
        }
    }
    QCOMPARE(perRow, QVector<int>({5, 6, 4}));
    QCOMPARE(nadirs, nadir ? 1 : 0);
    QCOMPARE(zeniths, zenithShots);
    // The flight script's rows: the three turns and the nadir row beyond the pictures.
    QCOMPARE(p.scriptRows.size(), 3);
    QCOMPARE(p.scriptRows.at(1).pictures, 6);
    QVERIFY(!p.scriptRows.at(1).leftToRight);
    // The CSV lists the same shots.
    QCOMPARE(w.csvText().count(QLatin1Char('\n')) - 2, p.shots.size());
}

void TestRowPlan::splitKeepsCsvAndPreviewUnshifted() {
    AppState s = freshState();
    PlanSession w(s);
    plan(w, 0, 4, 0, true);
    const QStringList csv = w.csvText().split(QLatin1Char('\n'));
    // In the XML the first row is turned to -180, -108 and so on; here it still begins at 0. The
    // CSV does not wrap yaws either: 216 stays 216, and the second row starts at 360.
    QCOMPARE(csv.mid(2, 6), QStringList({"0;30", "72;30", "144;30", "216;30", "288;30", "360;-10"}));
    QCOMPARE(s.mappedPlan().mapPoints().mid(0, 5),
             QVector<QPointF>({{0, 60}, {72, 60}, {144, 60}, {216, 60}, {288, 60}}));
    QVERIFY(
        w.xmlText().contains(QStringLiteral("<preset>skarvelSpherical X3 Raster spherical 20mm</preset>")));
    QVERIFY(
        s.files.xml.contains(QStringLiteral("/skarvelSpherical X3 20mm 6x3 gimbal=drone grid=spherical")));
}

void TestRowPlan::sevenRowsScriptAndXmlPitches() {
    AppState s = freshState();
    PlanSession w(s);
    plan(w, 0, 3, 0, true, 7);
    // whc 17.14: the second row at yw 77.14 is pitch 12 in the XML and 13 in the script.
    QVERIFY(w.xmlText().contains(
        QStringLiteral("<!-- <<<<<<<< right to left  <<<<<<<< -->\n<pict bracket=\"1\" id=\"6\">\n"
                       "    <time>2026-03-01_14h05m09s</time>\n"
                       "    <position pitch=\"12\" roll=\"0\" yaw=\"0\"/></pict>\n")));
    // The pitch here is 90 - 77.14 = 12.86, which the XML cuts to 12. The script's 13 agrees with
    // cutting the row angle first, 90 - 77, and so does the -89 further down, 90 - 179.
    QVERIFY(w.scriptText().contains(
        QStringLiteral("pitchGimbal(13);\nyaw_angle = 60;\nfor (var count = 0; count < 6; "
                       "count++) {\n  takePhoto();\n  yawLeft(yaw_angle, 13);\n}\n")));
    // The last row at 179.98 gets a script block but no pictures.
    QVERIFY(w.scriptText().endsWith(
        QStringLiteral("pitchGimbal(-89);\nyaw_angle = 360;\nfor (var count = 0; count < 1; "
                       "count++) {\n  takePhoto();\n  yawLeft(yaw_angle, -89);\n}\n"
                       "pitchGimbal(-90);\ntakePhoto();\npitchGimbal(0);\n")));
    // Eight row blocks, the seven rows and the one at 60 + 7 * 17.14 = 179.98, then the nadir's
    // pitch and the return to 0.
    QCOMPARE(w.scriptText().count(QStringLiteral("pitchGimbal(")), 8 + 2);
    // The empty last row leaves its turn comment directly before the nadir's. Id 34 means 33 row
    // pictures, fewer than the title's 6x7, as rows nearer the poles take fewer.
    QVERIFY(w.xmlText().contains(
        QStringLiteral("yaw=\"-180\"/></pict>\n<!-- <<<<<<<< right to left  <<<<<<<< -->\n"
                       "<!-- <<<<<<<< NADIR  <<<<<<<< -->\n<pict bracket=\"1\" id=\"34\">")));
    QVERIFY(w.xmlText().contains(
        QStringLiteral("<title>skarvelSpherical X3 6x7 + 1 Nadir 0 Zenith 20mm CUTH 34% CUTV "
                       "74%</title>")));
}

void TestRowPlan::litchiScriptAndClosingPoints() {
    AppState s = freshState();
    PlanSession w(s);
    plan(w, 0, 1, 1, true);
    QVERIFY(!w.view().saveJsEnabled); // the Litchi row plan fills the script all the same
    QVERIFY(w.scriptText().startsWith(QStringLiteral("var yaw_angle;\npitchGimbal(30);\nyaw_angle = 60;\n"
                                                     "for (var count = 0; count < 6; count++) {\n")));
    QVERIFY(s.files.script.endsWith(
        QStringLiteral("/Litchi X3 20mm 6x3 gimbal=drone grid=spherical FOH=67.14 nadir=True "
                       "zenith=2 01-03-2026_14h05m09s.js")));
    // The first picture at yaw 30; nadir and zenith start at yaw -180, left of the area.
    QCOMPARE(s.mappedPlan().mapPoints().first(), QPointF(30, 60));
    // The last three points are the nadir and the two zenith pictures: pitch -90 is 180 down from
    // the zenith and pitch 90 is 0.
    QCOMPARE(s.mappedPlan().mapPoints().mid(s.mappedPlan().mapPoints().size() - 3),
             QVector<QPointF>({{-180, 180}, {-180, 0}, {-90, 0}}));
}

void TestRowPlan::previewPointsOfRightToLeftRows() {
    AppState s = freshState();
    PlanSession w(s);
    w.create();
    // Row 1 (yw 100) from xw 0: the preview's yaw is 360 - xw.
    QCOMPARE(s.mappedPlan().mapPoints().mid(5, 6),
             QVector<QPointF>({{360, 100}, {300, 100}, {240, 100}, {180, 100}, {120, 100}, {60, 100}}));
    QCOMPARE(s.mappedPlan().mapPoints().last(), QPointF(0, 180));

    // 7 per row: row 0 takes 6, row 1 takes 7 at a step of 51.43; the yaw is cut before scaling.
    w.setColumns(7);
    w.create();
    // The first six points are row 0. The offset is cut before it is taken from 360: 51.43 and
    // 102.86 become 51 and 102, giving 309 and 258; cutting the difference would give 308 and 257.
    QCOMPARE(s.mappedPlan().mapPoints().mid(6, 3), QVector<QPointF>({{360, 100}, {309, 100}, {258, 100}}));
}

void TestRowPlan::noNadirNoScriptLines() {
    AppState s = freshState();
    PlanSession w(s);
    plan(w, 0, 3, 1, false);
    QVERIFY(!w.xmlText().contains(QStringLiteral("NADIR")));
    // The script stops after the last row's loop: the two zenith pictures do not appear in it, and
    // without the nadir block there is no return to pitch 0 either.
    QVERIFY(w.scriptText().endsWith(QStringLiteral("  yawRight(yaw_angle, -50);\n}\n")));
    QVERIFY(!w.scriptText().contains(QStringLiteral("pitchGimbal(-90)")));
    QVERIFY(s.files.xml.contains(QStringLiteral(" nadir=False zenith=2 ")));
}

void TestRowPlan::sparkScriptNadir() {
    AppState s = freshState();
    PlanSession w(s);
    plan(w, 9, 3, 0, true);
    // Seven pictures in the first row: 360 / 7 = 51.43, written as 51.
    QVERIFY(w.scriptText().startsWith(QStringLiteral("var yaw_angle;\npitchGimbal(0);\nyaw_angle = 51;\n")));
    QVERIFY(w.scriptText().endsWith(QStringLiteral("pitchGimbal(-85);\ntakePhoto();\npitchGimbal(0);\n")));
    QCOMPARE(w.csvText().section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("skarvelSpherical SPA 7x3 30% 24mm;;;FOH;71.52;FOV;55.94;PIXH;19973;PIXV;9575"));
}

// No application object is created, so the code under test has to work without one.
QTEST_APPLESS_MAIN(TestRowPlan)
#include "tst_rowplan.moc"
