#include "model/appstate.h"
#include "optics/catalogue.h"
#include "planfixtures.h"
#include "plans/columnplan.h"
#include "session/plansession.h"

#include <QRegularExpression>
#include <QtTest>

// The up-down plan against the worked examples: picture order, ids, yaws, pitches, comments,
// CSV rows, file names and preview points.
class TestColumnPlan : public QObject {
    Q_OBJECT
  private slots:
    void plans_data();
    void plans();
    void litchiStartupTitleCsvAndFileNames();
    void previewPoints();
    void handHeldPreviewAndZenith();
    void scriptIsLeftAlone();
    void sparkNadirPoint();
    void sparkBandBottom_data();
    void sparkBandBottom();
    void handHeldStepJustAbove90IsShot();
};

using namespace planfixtures;

namespace {} // namespace

void TestColumnPlan::plans_data() {
    QTest::addColumn<int>("camera"); // catalogue index
    QTest::addColumn<int>("app");
    QTest::addColumn<int>("zenith");
    QTest::addColumn<bool>("nadir");
    QTest::addColumn<bool>("osmo");
    QTest::addColumn<int>("rows"); // 0: Optimize's count
    QTest::addColumn<QString>("expected");

    // X3 start-up optics, 6 columns x 3 rows, whc 40: rows at pitch 30, -10, -50, columns 60 apart.
    QTest::newRow("litchi up down") << 0 << 0 << 0 << true << false << 0
                                    << "[new row] 1@0,30 2@0,-10 3@0,-50 [new row] 4@60,30 5@60,-10 6@60,-50 "
                                       "[new row] 7@120,30 8@120,-10 "
                                       "9@120,-50 [new row] 10@-180,30 11@-180,-10 12@-180,-50 [new row] "
                                       "13@-120,30 14@-120,-10 15@-120,-50 "
                                       "[new row] 16@-60,30 17@-60,-10 18@-60,-50 [NADIR] 19@-180,-90";
    // The lowest row only in even columns; the nadir follows the first column at yaw 0.
    QTest::newRow("skarvel up down")
        << 0 << 2 << 0 << true << false << 0
        << "[new row] 1@0,30 2@0,-10 3@0,-50 [NADIR] 4@0,-90 [new row] 5@60,30 6@60,-10 [new row] 7@120,30 "
           "8@120,-10 9@120,-50 [new row] 10@-180,30 11@-180,-10 [new row] 12@-120,30 13@-120,-10 "
           "14@-120,-50 "
           "[new row] 15@-60,30 16@-60,-10";
    // No nadir: the ring starts two above the last grid id.
    QTest::newRow("litchi, no nadir, 5 zenith") << 0 << 0 << 2 << false << false << 0
                                                << "[new row] 1@0,30 2@0,-10 3@0,-50 [new row] 4@60,30 "
                                                   "5@60,-10 6@60,-50 [new row] 7@120,30 8@120,-10 "
                                                   "9@120,-50 [new row] 10@-180,30 11@-180,-10 12@-180,-50 "
                                                   "[new row] 13@-120,30 14@-120,-10 15@-120,-50 "
                                                   "[new row] 16@-60,30 17@-60,-10 18@-60,-50 [5 ZENITH] "
                                                   "20@0,60 21@90,60 22@-180,60 23@-90,60 24@0,90";
    QTest::newRow("litchi, 9 zenith") << 0 << 0 << 3 << true << false << 0
                                      << "[new row] 1@0,30 2@0,-10 3@0,-50 [new row] 4@60,30 5@60,-10 "
                                         "6@60,-50 [new row] 7@120,30 8@120,-10 "
                                         "9@120,-50 [new row] 10@-180,30 11@-180,-10 12@-180,-50 [new row] "
                                         "13@-120,30 14@-120,-10 15@-120,-50 "
                                         "[new row] 16@-60,30 17@-60,-10 18@-60,-50 [NADIR] 19@-180,-90 [9 "
                                         "ZENITH] 20@0,75 21@45,75 22@90,75 "
                                         "23@135,75 24@-180,75 25@-135,75 26@-90,75 27@-45,75 28@0,90";
    // skarvel linear has no nadir after the grid, so its zenith pictures skip one id.
    QTest::newRow("skarvel up down, 2 zenith")
        << 0 << 2 << 1 << true << false << 0
        << "[new row] 1@0,30 2@0,-10 3@0,-50 [NADIR] 4@0,-90 [new row] 5@60,30 6@60,-10 [new row] 7@120,30 "
           "8@120,-10 9@120,-50 [new row] 10@-180,30 11@-180,-10 [new row] 12@-120,30 13@-120,-10 "
           "14@-120,-50 "
           "[new row] 15@-60,30 16@-60,-10 [2 ZENITH] 18@0,90 19@90,90";
    // Spark: 7 columns of 51.43 degrees, whc fixed at 30, rows at pitch 0, -30, -60, nadir at -85.
    QTest::newRow("spark skarvel up down") << 9 << 2 << 0 << true << false << 0
                                           << "[new row] 1@0,0 2@0,-30 3@0,-60 [NADIR] 4@0,-85 [new row] "
                                              "5@51,0 6@51,-30 [new row] 7@102,0 8@102,-30 "
                                              "9@102,-60 [new row] 10@154,0 11@154,-30 [new row] 12@-154,0 "
                                              "13@-154,-30 14@-154,-60 [new row] 15@-102,0 "
                                              "16@-102,-30 [new row] 17@-51,0 18@-51,-30 19@-51,-60";
    // Hand-held: pitch = row position - 30; the fourth step lands on 90 exactly and is skipped.
    QTest::newRow("hand-held")
        << 0 << 0 << 0 << true << true << 0
        << "[new row] 1@0,-30 2@0,10 3@0,50 [new row] 4@60,-30 5@60,10 6@60,50 [new row] 7@120,-30 8@120,10 "
           "9@120,50 [new row] 10@-180,-30 11@-180,10 12@-180,50 [new row] 13@-120,-30 14@-120,10 15@-120,50 "
           "[new row] 16@-60,-30 17@-60,10 18@-60,50";
    // Hand-held, 5 zenith: neither nadir nor the ring.
    QTest::newRow("hand-held, 5 zenith")
        << 0 << 2 << 2 << true << true << 0
        << "[new row] 1@0,-30 2@0,10 3@0,50 [new row] 4@60,-30 5@60,10 6@60,50 [new row] 7@120,-30 8@120,10 "
           "9@120,50 [new row] 10@-180,-30 11@-180,10 12@-180,50 [new row] 13@-120,-30 14@-120,10 15@-120,50 "
           "[new row] 16@-60,-30 17@-60,10 18@-60,50";
    // Hand-held, v 7: step 17.14, the eighth step at 89.98 is written as 89; two zenith ids follow on.
    QTest::newRow("hand-held v7, 2 zenith")
        << 0 << 0 << 1 << true << true << 7
        << "[new row] 1@0,-30 2@0,-12 3@0,4 4@0,21 5@0,38 6@0,55 7@0,72 8@0,89 [new row] 9@60,-30 10@60,-12 "
           "11@60,4 12@60,21 13@60,38 14@60,55 15@60,72 16@60,89 [new row] 17@120,-30 18@120,-12 19@120,4 "
           "20@120,21 "
           "21@120,38 22@120,55 23@120,72 24@120,89 [new row] 25@-180,-30 26@-180,-12 27@-180,4 28@-180,21 "
           "29@-180,38 30@-180,55 31@-180,72 32@-180,89 [new row] 33@-120,-30 34@-120,-12 35@-120,4 "
           "36@-120,21 "
           "37@-120,38 38@-120,55 39@-120,72 40@-120,89 [new row] 41@-60,-30 42@-60,-12 43@-60,4 44@-60,21 "
           "45@-60,38 46@-60,55 47@-60,72 48@-60,89 [ZENITH] 49@0,90 50@90,90";
}

void TestColumnPlan::plans() {
    QFETCH(int, camera);
    QFETCH(int, app);
    QFETCH(int, zenith);
    QFETCH(bool, nadir);
    QFETCH(bool, osmo);
    QFETCH(int, rows);
    QFETCH(QString, expected);

    AppState s = freshState();
    PlanSession w(s);
    {
        Controls c = w.view().values;
        c.camera = camera;
        c.zenith = zenith;
        c.nadir = nadir;
        c.osmo = osmo;
        c.app = app;
        w.applyControls(c);
    }
    if (rows)
        w.setRows(rows);
    QVERIFY(w.create());
    QCOMPARE(summary(w.xmlText()), expected);
    QVERIFY(w.xmlText().endsWith(QStringLiteral("/></pict>\n</shoot>\n</papywizard>\n")));

    // The CSV holds the same pictures in the same order.
    const QStringList csv = w.csvText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(csv.size() - 2, w.xmlText().count(QStringLiteral("<pict ")));
    QCOMPARE(s.mappedPlan().mapPoints().size(), csv.size() - 2);
}

void TestColumnPlan::litchiStartupTitleCsvAndFileNames() {
    AppState s = freshState();
    PlanSession w(s);
    w.setApp(0);
    QVERIFY(w.xmlText().contains(
        QStringLiteral("\n    <title>Litchi X3 6x3 + 1 Nadir 0 Zenith 20mm CUTH 34% CUTV 40%</title>\n")));
    QVERIFY(
        w.xmlText().contains(QStringLiteral("\n<preset>Litchi X3 Raster linear 20mm</preset></header>\n")));
    const QStringList csv = w.csvText().split(QLatin1Char('\n'));
    QCOMPARE(csv.mid(0, 6),
             QStringList({"Litchi up down X3 6x3 30% 20mm;;;FOH;83.97;FOV;67.14;PIXH;17148;PIXV;8042",
                          "YAW;PITCH", "0;30", "0;-10", "0;-50", "60;30"}));
    QCOMPARE(csv.mid(csv.size() - 3), QStringList({"300;-50", "-180;-90", ""}));
    const QString base =
        QStringLiteral("/home/pilot/Documents/orbisk/Litchi up down X3 20mm 6x3 gimbal=drone "
                       "grid=linear FOH=67.14 nadir=True zenith=0 01-03-2026_14h05m09s");
    QCOMPARE(s.files.xml, base + QStringLiteral(".xml"));
    QCOMPARE(s.files.csv, base + QStringLiteral(".csv"));
    QCOMPARE(s.files.svg, base + QStringLiteral(".svg"));
}

void TestColumnPlan::previewPoints() {
    AppState s = freshState();
    PlanSession w(s);
    w.setApp(2); // skarvel up down
    // Column 0: rows at yw 60, 100, 140, then the nadir at 180; column 1 at xw 60.
    QCOMPARE(s.mappedPlan().mapPoints().mid(0, 6),
             QVector<QPointF>({{0, 60}, {0, 100}, {0, 140}, {0, 180}, {60, 60}, {60, 100}}));
    QCOMPARE(s.mappedPlan().mapPoints().size(), 16);

    w.setApp(0); // Litchi: nadir after the grid at yaw -180
    QCOMPARE(s.mappedPlan().mapPoints().last(), QPointF(-180, 180));
    QCOMPARE(s.mappedPlan().mapPoints().at(17), QPointF(300, 140)); // column 5 at xw 300, row yw 140
}

void TestColumnPlan::handHeldPreviewAndZenith() {
    AppState s = freshState();
    PlanSession w(s);
    {
        Controls c = w.view().values;
        c.osmo = true;
        c.zenith = 1;
        c.app = 0;
        w.applyControls(c);
    }
    w.create();
    // Pitch -30 is drawn 90 + 30 degrees below the zenith.
    QCOMPARE(s.mappedPlan().mapPoints().at(0), QPointF(0, 120));
    QCOMPARE(s.mappedPlan().mapPoints().at(2), QPointF(0, 40));
    QCOMPARE(s.mappedPlan().mapPoints().mid(s.mappedPlan().mapPoints().size() - 2),
             QVector<QPointF>({{0, 0}, {90, 0}}));
    QVERIFY(!w.xmlText().contains(QStringLiteral("NADIR")));
}

void TestColumnPlan::scriptIsLeftAlone() {
    AppState s = freshState();
    PlanSession w(s);
    w.create(); // the row plan fills the script
    const QString script = w.scriptText();
    const QString scriptFile = s.files.script;
    QVERIFY(!script.isEmpty());
    w.setApp(2);
    QVERIFY(s.files.xml.contains(QStringLiteral("skarvelLinear up down X3")));
    QCOMPARE(w.scriptText(), script);
    QCOMPARE(s.files.script, scriptFile);
}

void TestColumnPlan::sparkNadirPoint() {
    AppState s = freshState();
    PlanSession w(s);
    {
        Controls c = w.view().values;
        c.camera = 9;
        c.app = 2;
        w.applyControls(c);
    }
    w.create();
    QCOMPARE(s.mappedPlan().mapPoints().at(3), QPointF(0, 175));
    w.setApp(0); // Litchi: the Spark's nadir after the grid is at yaw 0, pitch -85
    QCOMPARE(s.mappedPlan().mapPoints().last(), QPointF(0, 175));
    QVERIFY(w.xmlText().endsWith(
        QStringLiteral("<position pitch=\"-85\" roll=\"0\" yaw=\"0\"/></pict>\n</shoot>\n</papywizard>\n")));
}

void TestColumnPlan::sparkBandBottom_data() {
    QTest::addColumn<int>("app");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("expected");
    // Spark, maximum gimbal 35: rows from pitch 35 down, 30 apart. The next row would lie at -85,
    // on the band's bottom (175 degrees below the zenith): the band ends before it and only the
    // nadir picture is taken there.
    QTest::newRow("litchi up down, 4 rows")
        << 0 << 4
        << "[new row] 1@0,35 2@0,5 3@0,-25 4@0,-55 [new row] 5@51,35 6@51,5 7@51,-25 8@51,-55 [new row] "
           "9@102,35 10@102,5 11@102,-25 12@102,-55 [new row] 13@154,35 14@154,5 15@154,-25 16@154,-55 "
           "[new row] 17@-154,35 18@-154,5 19@-154,-25 20@-154,-55 [new row] 21@-102,35 22@-102,5 "
           "23@-102,-25 24@-102,-55 [new row] 25@-51,35 26@-51,5 27@-51,-25 28@-51,-55 [NADIR] 29@0,-85";
    QTest::newRow("skarvel up down, 5 rows")
        << 2 << 5
        << "[new row] 1@0,35 2@0,5 3@0,-25 4@0,-55 [NADIR] 5@0,-85 [new row] 6@51,35 7@51,5 8@51,-25 "
           "9@51,-55 [new row] 10@102,35 11@102,5 12@102,-25 13@102,-55 [new row] 14@154,35 15@154,5 "
           "16@154,-25 17@154,-55 [new row] 18@-154,35 19@-154,5 20@-154,-25 21@-154,-55 [new row] "
           "22@-102,35 23@-102,5 24@-102,-25 25@-102,-55 [new row] 26@-51,35 27@-51,5 28@-51,-25 29@-51,-55";
}

void TestColumnPlan::sparkBandBottom() {
    QFETCH(int, app);
    QFETCH(int, rows);
    QFETCH(QString, expected);
    AppState s = freshState();
    PlanSession w(s);
    {
        Controls c = w.view().values;
        c.camera = cameraIndex(QStringLiteral("SPA"));
        c.app = app;
        w.applyControls(c);
    }
    // The sliders in the order orbisk-plan moves them.
    w.setRows(rows);
    w.setMaxGimbal(35);
    w.create();
    QCOMPARE(summary(w.xmlText()), expected);
}

void TestColumnPlan::handHeldStepJustAbove90IsShot() {
    // v 11: whc round(120 / 11, 2) = 10.91, so the last step lies at 120.01 - 30 = 90.01, not exactly
    // 90: it is shot, and written with pitch 90.
    AppState s = freshState();
    PlanSession w(s);
    {
        Controls c = w.view().values;
        c.osmo = true;
        c.app = 0;
        w.applyControls(c);
    }
    w.setRows(11);
    w.create();
    QCOMPARE(w.xmlText().count(QStringLiteral("<pict ")), 6 * 12);
    QVERIFY(summary(w.xmlText())
                .startsWith(QStringLiteral(
                    "[new row] 1@0,-30 2@0,-19 3@0,-8 4@0,2 5@0,13 6@0,24 7@0,35 8@0,46 9@0,57 10@0,68 "
                    "11@0,79 12@0,90 [new row] 13@60,-30")));
}

QTEST_APPLESS_MAIN(TestColumnPlan)
#include "tst_columnplan.moc"
