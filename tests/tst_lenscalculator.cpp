/*
 * Checks the lens arithmetic against worked numbers: the bare formulas of get_cam, the optics that
 * calc writes into an AppState, and the counts that optimizeCounts suggests from them. A test
 * builds its state with stateFor, passes the slider values as LensControls and reads the result
 * from s.optics or from the returned CountSuggestion. Results stay in the state between calls, and
 * gimbalOverride and unknownCameraKeepsValues depend on that: they call calc more than once on one
 * state and look at what survives.
 */
#include "model/appstate.h"
#include "optics/get_cam.h"
#include "optics/optics.h"

#include <QtTest>

// Qt Test keeps table cells by metatype, so Number has to be declared as one before
// addColumn<Number> is used.
Q_DECLARE_METATYPE(Number)

namespace {
AppState stateFor(const QString &camera, bool portrait = false, bool distortion = false,
                  const QString &grid = QStringLiteral("skarvelSpherical")) {
    // A fixed clock keeps the start values the same on whatever day the tests run.
    AppState s = AppState::startValues(fixedClock(QDateTime(QDate(2026, 1, 1), QTime(12, 0))));
    s.options.camera = camera;
    s.options.portrait = portrait;
    s.options.distortion = distortion;
    s.options.gridDirection = grid;
    return s;
}
} // namespace

class TestLensCalculator : public QObject {
    Q_OBJECT
  private slots:
    void formulas();
    void optics_data();
    void optics();
    void suggestion_data();
    void suggestion();
    void startupStatusText();
    void statusWritesShortestFloats();
    void gimbalOverride();
    void unknownCameraKeepsValues();
    void distortionIgnoresPortrait();
};

void TestLensCalculator::formulas() {
    const get_cam g;
    // The field is taken off first: 360 - 83.97 = 276.03. With 30 % overlap a step is 70 % of the
    // field, 58.779, which makes 4.696 steps; plus 0.99 truncates to 5.
    QCOMPARE(g.anzb_mos(360, 83.97, 30.0), 5);
    // 120 / 46.998 = 2.553, plus 0.99 truncates to 3
    QCOMPARE(g.anzb_mos(187.14, 67.14, 30.0), 3);
    // A remainder below 0.01 step is dropped, 0.01 or more is a further step.
    // Steps of 25 degrees: 2.005 steps stay 2, 2.011 steps become 3.
    QCOMPARE(g.anzb_mos(100.125, 50, 50), 2);
    QCOMPARE(g.anzb_mos(100.275, 50, 50), 3);
    // 2 * atan(36 / (2 * 18)) is 90 degrees, compared in thousandths to absorb the floating error.
    QCOMPARE(qRound(g.alpha(36, 18) * 1000), 90000);
    // The 187.14 - 67.14 = 120 degrees beyond one field are shared among 3 steps. The next line
    // does the same with 276.03 / 5 and rounds to two decimals.
    QCOMPARE(g.winkel_cut_korr(187.14, 67.14, 3), 40.0);
    QCOMPARE(g.winkel_cut_korr(360, 83.97, 5), 55.21); // 55.206
}

void TestLensCalculator::optics_data() {
    QTest::addColumn<QString>("camera");
    QTest::addColumn<int>("focalIndex");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<bool>("distortion");
    QTest::addColumn<double>("crop");
    QTest::addColumn<Number>("focal");
    QTest::addColumn<double>("foh");
    QTest::addColumn<double>("fov");
    QTest::addColumn<int>("pixh");
    QTest::addColumn<int>("pixv");
    QTest::addColumn<QString>("ratio");

    QTest::newRow("X3 start-up") << "X3" << 0 << 24 << false << false << 5.835 << Number::real(3.428) << 83.97
                                 << 67.14 << 4000 << 3000 << "4:3";
    // Portrait exchanges the two fields and the two pixel counts. Distortion, in the next row,
    // gives the shorter field of 50.73 in both directions and leaves the pixels in landscape
    // order.
    QTest::newRow("MAV portrait swaps") << "MAV" << 0 << 24 << true << false << 5.835 << Number::real(4.799)
                                        << 50.73 << 65.47 << 3000 << 4000 << "4:3";
    QTest::newRow("MAV distortion") << "MAV" << 0 << 24 << false << true << 5.835 << Number::real(4.799)
                                    << 50.73 << 50.73 << 4000 << 3000 << "1:1";
    QTest::newRow("X5 45mm is an integer focal")
        << "X5" << 4 << 24 << false << false << 2.081 << Number::integer(45) << 21.76 << 16.44 << 4618 << 3464
        << "4:3";
    QTest::newRow("X5 12mm ignores focal35")
        << "X5" << 0 << 24 << false << false << 2.081 << Number::integer(12) << 71.57 << 56.89 << 4618 << 3464
        << "4:3";
    // The zoom value divided by the crop gives the focal length: 48 / 5.835 = 8.226.
    QTest::newRow("ZOO zoom 48") << "ZOO" << 0 << 48 << false << false << 5.835 << Number::real(8.226)
                                 << 41.12 << 30.92 << 4000 << 3000 << "4:3";
    // The fields are those of a 36 x 24 frame at 50 mm: 2 * atan(36 / 100) = 39.60 and 2 * atan(24
    // / 100) = 26.99 degrees.
    QTest::newRow("FUL crop 1.0") << "FUL" << 0 << 50 << false << false << 1.0 << Number::real(50.0) << 39.6
                                  << 26.99 << 9504 << 6336 << "3:2";
}

void TestLensCalculator::optics() {
    QFETCH(QString, camera);
    QFETCH(int, focalIndex);
    QFETCH(int, zoom);
    QFETCH(bool, portrait);
    QFETCH(bool, distortion);
    AppState s = stateFor(camera, portrait, distortion);
    calc(s, LensControls{focalIndex, zoom, 30});
    // QTEST takes the expected value from the named column of the current row. Doubles have to
    // agree to about 12 digits, so calc must store the fields already rounded to two decimals.
    QTEST(s.optics.crop, "crop");
    QTEST(s.optics.focal, "focal");
    QTEST(s.optics.horizontalField, "foh");
    QTEST(s.optics.verticalField, "fov");
    QTEST(s.optics.pixelWidth, "pixh");
    QTEST(s.optics.pixelHeight, "pixv");
    QTEST(s.optics.ratio, "ratio");
    QCOMPARE(s.optics.overlap, 30.0);
}

void TestLensCalculator::suggestion_data() {
    QTest::addColumn<QString>("camera");
    QTest::addColumn<int>("focalIndex");
    QTest::addColumn<int>("overlap");
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("aho");
    QTest::addColumn<int>("ave");
    QTest::addColumn<int>("ahoSlider");
    QTest::addColumn<int>("aveSlider");

    QTest::newRow("X3 start-up") << "X3" << 0 << 30 << false << "skarvelSpherical" << 6 << 3 << 6 << 3;
    QTest::newRow("MAV portrait") << "MAV" << 0 << 30 << true << "skarvelSpherical" << 10 << 3 << 10 << 3;
    // The slider for ave runs from 3 to 12: here 2 is raised to 3 and in the next row 13 is
    // lowered to 12, while c.ave keeps the computed count.
    QTest::newRow("SPA 20% rows clamp up")
        << "SPA" << 0 << 20 << false << "skarvelSpherical" << 7 << 2 << 7 << 3;
    QTest::newRow("M4PT 40% rows clamp down")
        << "M4PT" << 0 << 40 << false << "skarvelSpherical" << 21 << 13 << 21 << 12;
    QTest::newRow("X5 45mm") << "X5" << 4 << 30 << false << "skarvelSpherical" << 24 << 11 << 24 << 11;
    // Lens and overlap are the same in both X5S rows; the grid pattern alone moves ave from 11 to
    // 12.
    QTest::newRow("X5S 45mm Litchi") << "X5S" << 4 << 30 << false << "Litchi" << 24 << 11 << 24 << 11;
    QTest::newRow("X5S 45mm other pattern")
        << "X5S" << 4 << 30 << false << "skarvelLinear" << 24 << 12 << 24 << 12;
}

void TestLensCalculator::suggestion() {
    QFETCH(QString, camera);
    QFETCH(int, focalIndex);
    QFETCH(int, overlap);
    QFETCH(bool, portrait);
    QFETCH(QString, grid);
    AppState s = stateFor(camera, portrait, false, grid);
    const CountSuggestion c = optimizeCounts(s, LensControls{focalIndex, 24, overlap});
    QTEST(c.aho, "aho");
    QTEST(c.ave, "ave");
    QTEST(c.ahoSlider(), "ahoSlider");
    QTEST(c.aveSlider(), "aveSlider");
    QCOMPARE(c.maxGimb, s.optics.maxGimbal);
    // optimizeCounts also writes to the state it is given: afterwards the override option equals
    // the limit in the optics.
    QCOMPARE(s.options.maxGimbalOverride, s.optics.maxGimbal);
}

void TestLensCalculator::startupStatusText() {
    AppState s = stateFor(QStringLiteral("X3"));
    optimizeCounts(s, LensControls{0, 24, 30});
    // 4000 / 83.97 * 360 = 17148.98 and 180 / 67.14 * 3000 = 8042.9; the fractions are cut off,
    // not rounded.
    QCOMPARE(optimizeStatus(s),
             QStringLiteral("Optimize camera X3, estimated size 17148x8042, FOH 83.97° FOV 67.14°"));
}

void TestLensCalculator::statusWritesShortestFloats() {
    AppState s = stateFor(QStringLiteral("X3"));
    s.optics.pixelWidth = 1000;
    s.optics.pixelHeight = 500;
    s.optics.horizontalField = 57.9;
    s.optics.verticalField = 90.0;
    // 1000 / 57.9 * 360 = 6217.6..., 180 / 90 * 500 = 1000
    QCOMPARE(optimizeStatus(s),
             QStringLiteral("Optimize camera X3, estimated size 6217x1000, FOH 57.9° FOV 90.0°"));
}

void TestLensCalculator::gimbalOverride() {
    AppState s = stateFor(QStringLiteral("X3"));
    const LensControls lens{0, 24, 30};
    // An override set by hand wins over the camera's own limit in calc and survives a second calc.
    // optimizeCounts puts both the optics and the option back to the camera's 30.
    s.options.maxGimbalOverride = 50;
    calc(s, lens);
    QCOMPARE(s.optics.maxGimbal, 50);
    calc(s, lens); // stays while the slider stays
    QCOMPARE(s.optics.maxGimbal, 50);
    const CountSuggestion c = optimizeCounts(s, lens);
    QCOMPARE(s.optics.maxGimbal, 30);
    QCOMPARE(s.options.maxGimbalOverride, 30);
    QCOMPARE(c.maxGimbSlider(), 30);
}

void TestLensCalculator::unknownCameraKeepsValues() {
    AppState s = stateFor(QStringLiteral("X3"));
    const LensControls lens{0, 24, 30};
    // Fills the optics for X3. The second calc gets a camera name it does not know and has to
    // leave these values as they are, apart from the overlap, which goes from 30 to 25.
    calc(s, lens);
    s.options.camera = QStringLiteral("P4P");
    calc(s, LensControls{0, 24, 25});
    QCOMPARE(s.optics.crop, 5.835);
    QCOMPARE(s.optics.focal, Number::real(3.428));
    QCOMPARE(s.optics.pixelWidth, 4000);
    QCOMPARE(s.optics.ratio, QStringLiteral("4:3"));
    QCOMPARE(s.optics.horizontalField, 83.97);
    QCOMPARE(s.optics.overlap, 25.0); // the overlap is still read
}

void TestLensCalculator::distortionIgnoresPortrait() {
    AppState a = stateFor(QStringLiteral("MAV"), false, true);
    AppState b = stateFor(QStringLiteral("MAV"), true, true);
    // The two states differ in the portrait option alone, so equal results show that distortion
    // overrules it.
    calc(a, LensControls{});
    calc(b, LensControls{});
    QCOMPARE(b.optics.horizontalField, a.optics.horizontalField);
    QCOMPARE(b.optics.verticalField, a.optics.verticalField);
    QCOMPARE(b.optics.pixelWidth, 4000);
    QCOMPARE(b.optics.ratio, QStringLiteral("1:1"));
}

QTEST_APPLESS_MAIN(TestLensCalculator)
#include "tst_lenscalculator.moc"
