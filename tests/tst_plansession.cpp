/*
 * Drives a PlanSession through the calls a user interface would make and checks the AppState it
 * works on, the texts it hands out and the signals it sends. Controls go through a reading into
 * s.options and s.optics, create turns those into s.plan, and the plan comes out as XML, CSV,
 * script, coverage report or mission bytes. The status text tells which step ran last: a reading
 * leaves "CAM ...", optimize "Optimize ..." and create "Simulate ...". Each test builds its own
 * state and session, so none depends on another having run. Signal spies count from their
 * construction, so where a test makes one decides which steps it sees.
 */
#include "mission/litchimission.h"
#include "mission/missionpictures.h"
#include "model/appstate.h"
#include "optics/catalogue.h"
#include "plans/controls.h"
#include "plans/xmlwriter.h"
#include "session/plansession.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

// The control reader, the plan dispatcher and the handler cascades of the one controller that the
// window and orbisk-plan drive, with what it announces after each user step.
class TestPlanSession : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs these slots itself. A slot ending in _data is no test: it fills the table for
    // the slot of the same name without the suffix, which then runs once per row.
    void startupState();
    void appChoice_data();
    void appChoice();
    void linearBoxSnapsBackThroughANestedReading();
    void enablingByCamera_data();
    void enablingByCamera();
    void getStatusShowsTheZenithIndex();
    void dispatch_data();
    void dispatch();
    void handHeldWithLeftRightMakesNoPlan();
    void portraitSurvivesACameraChange();
    void optimizeReplacesHandSetRows();
    void slidersClampAndRunHandlersOnlyOnChange();
    void maxGimbalOverrideLastsUntilOptimize();
    void createKeepsTheFocalListValueButReadsTheZoom();
    void cameraChangeClearsThePlan();
    void distortionBoxRunsTheCameraCascade();
    void unknownCameraCreatesNothing();
    void appChangeMakesAPlan_data();
    void appChangeMakesAPlan();
    void countSlidersMakeNoPlan();
    void presetThenCreateShowsThePresetAgain();
    void presetViewSteps();
    void oneAnnouncementPerUserStep();
    void helpTextIsTheTextASaveWrites();
    void closingGapsAppendsFixShots();
    void coverageFollowsThePlanOnShow();
    void missionPlaceStartsFromTheImportOrTheLastUsed();
    void missionOfAnImportFliesOnlyTheClosedGaps();
    void missionsNeedAFlyablePlanOnShow();
    void gapPicturesOfAZoomedPlanAreZoomed();
    void missionErrorsPassThrough_data();
    void missionErrorsPassThrough();
};

// Lets a MissionPlace travel inside a QVariant, as the "place" column of missionErrorsPassThrough
// does between addColumn and QFETCH.
Q_DECLARE_METATYPE(MissionPlace)

namespace {

// One constant instant for the clock of each state, so nothing taken from the clock differs
// between runs.
const QDateTime when(QDate(2026, 3, 1), QTime(14, 5, 9));

// Start values with the parts that depend on the machine pinned: the clock, the system name and
// the documents folder. Tests compare paths such as "/docs/MAV-GO4-ZENITH-0.xml", which hold only
// with this mydocs.
AppState freshState() {
    AppState s = AppState::startValues(fixedClock(when));
    s.SYSTEM = QStringLiteral("Linux");
    s.mydocs = QStringLiteral("/docs");
    return s;
}

// The three Mavic Pro images, shot from one place, whose coverage leaves gaps.
const QString mavicPro = QStringLiteral(ORBISK_TEST_DATA "/import/mavicpro");

// The take-photo actions of a Litchi mission.
int litchiPhotos(const QByteArray &csv) {
    int photos = 0;
    const QList<QByteArray> lines = csv.trimmed().split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split(',');
        // Action slots are pairs of columns from column 8 on, the action's code first: slot 0 is
        // read at column 8, slot 1 at column 10. f.value returns an empty array past the end, so a
        // short line counts no photo instead of failing.
        for (int a = 0; a < mission::litchiActionSlots; ++a)
            photos += f.value(8 + 2 * a) == "1" ? 1 : 0;
    }
    return photos;
}

// Compares doubles exactly on purpose: it is used for places the session should hand back
// unchanged. Coordinates read from images are compared with a tolerance instead.
bool samePlace(const MissionPlace &a, const MissionPlace &b) {
    return a.latitude == b.latitude && a.longitude == b.longitude && a.height == b.height &&
           a.facing == b.facing && a.settle == b.settle;
}

// Counts the control readings of a session: each leaves its "CAM ..." status behind it.
class Readings {
  public:
    // The spy records from here on, so readings run before this object exists, such as those of
    // the session's own construction, are not counted.
    explicit Readings(PlanSession &session) : m_spy(&session, &PlanSession::statusChanged) {}
    int count() const {
        int n = 0;
        // Only statuses with the reading's prefix count. The "Optimize ..." and "Simulate ..."
        // texts arrive through the same signal and are passed over.
        for (const QList<QVariant> &args : m_spy)
            n += args.at(0).toString().startsWith(QLatin1String("CAM ")) ? 1 : 0;
        return n;
    }

  private:
    QSignalSpy m_spy;
};

} // namespace

// Pins what a new session leaves in the state and the view before any user step. Many later tests
// start from these values: camera X3, 6 columns, 3 rows, overlap 30 and a maximum gimbal of 30.
void TestPlanSession::startupState() {
    AppState s = freshState();
    PlanSession w(s);
    QCOMPARE(s.options.camera, QStringLiteral("X3"));
    QCOMPARE(s.options.gridDirection, QStringLiteral("skarvelSpherical"));
    QCOMPARE(s.options.raster, QStringLiteral("spherical"));
    QCOMPARE(s.options.split, false);
    QCOMPARE(s.options.gimbal, QStringLiteral("drone"));
    QCOMPARE(s.options.picturesPerRow, 6);
    QCOMPARE(s.options.rows, 3);
    QCOMPARE(s.options.zenithIndex, 0);
    QCOMPARE(s.options.zenithPictures, 0);
    QCOMPARE(s.options.nadir, true);
    QCOMPARE(s.options.portrait, false);
    QCOMPARE(s.options.roll, 0);
    QCOMPARE(s.options.distortion, false);
    QCOMPARE(s.options.aeb, false);
    QCOMPARE(s.optics.crop, 5.835);
    QCOMPARE(s.optics.focal, Number::real(3.428));
    QCOMPARE(s.optics.sensorWidth, 6.17);
    QCOMPARE(s.optics.sensorHeight, 4.55);
    QCOMPARE(s.optics.pixelWidth, 4000);
    QCOMPARE(s.optics.pixelHeight, 3000);
    QCOMPARE(s.optics.ratio, QStringLiteral("4:3"));
    QCOMPARE(s.optics.overlap, 30.0);
    QCOMPARE(s.optics.horizontalField, 83.97);
    QCOMPARE(s.optics.verticalField, 67.14);
    QCOMPARE(s.optics.maxGimbal, 30);
    QCOMPARE(s.options.maxGimbalOverride, 30);
    const Controls &c = w.view().values;
    QCOMPARE(c.h, 6);
    QCOMPARE(c.v, 3);
    QCOMPARE(c.mg, 30);
    QCOMPARE(c.zoom, 24);
    QCOMPARE(c.linear, false);
    QCOMPARE(w.view().labelH, QStringLiteral("6"));
    QCOMPARE(w.view().labelV, QStringLiteral("3"));
    QCOMPARE(w.view().labelMG, QStringLiteral("30°"));
    QCOMPARE(w.view().labelZO, QStringLiteral("24mm"));
    QVERIFY(!w.view().focalEnabled);
    QVERIFY(!w.view().portraitEnabled);
    QVERIFY(!w.view().zoomEnabled);
    QVERIFY(!w.view().zoomLabelEnabled);
    QVERIFY(!w.view().saveJsEnabled);
    // Optimize computes 6 and 3, the sliders' start values: no slider handler ran.
    // No count slider moved: another suggestion reads nothing.
    Readings readings(w);
    w.optimize();
    QCOMPARE(readings.count(), 0);
    // The estimated size is the image size scaled to the full sphere and cut to whole pixels: 4000
    // x 360 / 83.97 = 17148.98 gives 17148, and 3000 x 180 / 67.14 = 8042.9 gives 8042.
    QCOMPARE(w.status(),
             QStringLiteral("Optimize camera X3, estimated size 17148x8042, FOH 83.97° FOV 67.14°"));
    QCOMPARE(s.mappedPlan().kind, Plan::Kind::None); // no plan before the first Create XML
    QVERIFY(s.files.xml.isEmpty());
}

// Most rows start the box opposite to where the app puts it. "4 from unchecked" starts it where it
// ends, to show that the reader reports the box even when nothing has to change.
void TestPlanSession::appChoice_data() {
    QTest::addColumn<int>("app");
    QTest::addColumn<bool>("linearBefore");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("raster");
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("linearAfter");
    QTest::newRow("0 from unchecked") << 0 << false << "Litchi"
                                      << "linear" << false << true;
    QTest::newRow("1 from checked") << 1 << true << "Litchi"
                                    << "spherical" << false << false;
    QTest::newRow("2 from unchecked") << 2 << false << "skarvelLinear"
                                      << "linear" << false << true;
    QTest::newRow("3 from checked") << 3 << true << "skarvelSpherical"
                                    << "spherical" << false << false;
    QTest::newRow("4 from checked") << 4 << true << "skarvelSpherical"
                                    << "spherical" << true << false;
    QTest::newRow("4 from unchecked") << 4 << false << "skarvelSpherical"
                                      << "spherical" << true << false;
}

void TestPlanSession::appChoice() {
    QFETCH(int, app);
    QFETCH(bool, linearBefore);
    QFETCH(QString, grid);
    QFETCH(QString, raster);
    QFETCH(bool, split);
    QFETCH(bool, linearAfter);
    AppState s = freshState();
    // Starts from the opposite value, so the comparison below passes only if the reader really
    // writes split.
    s.options.split = !split;
    Controls c;
    c.app = app;
    c.linear = linearBefore;
    QVector<bool> boxSets;
    // The reader does not move the "linear" box itself but asks its caller to, through this
    // callback. Collecting the calls shows both the value and how often it was asked for.
    readControls(s, c, [&](bool on) { boxSets << on; });
    QCOMPARE(s.options.gridDirection, grid);
    QCOMPARE(s.options.raster, raster);
    QCOMPARE(s.options.split, split);
    // Exactly one call per reading. A second one would run the box's handler again in a real
    // session.
    QCOMPARE(boxSets, QVector<bool>{linearAfter});
}

void TestPlanSession::linearBoxSnapsBackThroughANestedReading() {
    AppState s = freshState();
    PlanSession w(s);
    Readings readings(w);
    // App 3 is spherical, so the reading this click starts puts the box back to unchecked. That is
    // a change too and runs the handler once more; the second reading finds the box already right,
    // which ends the nesting.
    w.setLinear(true); // a click on the box with app 3
    QCOMPARE(w.view().values.linear, false);
    QCOMPARE(readings.count(), 2); // the click's reading and the one its snap-back runs
    QCOMPARE(s.options.raster, QStringLiteral("spherical"));

    w.setApp(0);
    QCOMPARE(w.view().values.linear, true);
    // A new counter, because setApp ran readings of its own that the first one has recorded.
    Readings afterApp(w);
    w.setLinear(false);
    QCOMPARE(w.view().values.linear, true);
    QCOMPARE(afterApp.count(), 2);
    QCOMPARE(s.options.raster, QStringLiteral("linear"));
    QCOMPARE(w.status(), QStringLiteral("CAM X3 APP Litchi GIMBAL drone ZENITH 0"));
}

// At most one of the three selectors is enabled for a camera here, and X3 and M4PT have none.
void TestPlanSession::enablingByCamera_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("focal");
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<bool>("zoom");
    QTest::newRow("X3") << "X3" << false << false << false;
    QTest::newRow("X5") << "X5" << true << false << false;
    QTest::newRow("X5S") << "X5S" << true << false << false;
    QTest::newRow("MAV") << "MAV" << false << true << false;
    QTest::newRow("ZOO") << "ZOO" << false << false << true;
    QTest::newRow("FUL") << "FUL" << false << false << true;
    QTest::newRow("X7") << "X7" << false << false << true;
    QTest::newRow("M4PT") << "M4PT" << false << false << false;
}

void TestPlanSession::enablingByCamera() {
    QFETCH(QString, code);
    QFETCH(bool, focal);
    QFETCH(bool, portrait);
    QFETCH(bool, zoom);
    AppState s = freshState();
    Controls c;
    c.camera = cameraIndex(code);
    // Focal and zoom are set for every row, also where the camera has no use for them. A camera
    // without zoom must still give an empty zoom label rather than "50mm".
    c.focal = 4;
    c.zoom = 50;
    const GetOutcome out = readControls(s, c, [](bool) {});
    QCOMPARE(s.options.camera, code);
    QCOMPARE(out.focalEnabled, focal);
    QCOMPARE(out.portraitEnabled, portrait);
    QCOMPARE(out.zoomEnabled, zoom);
    QCOMPARE(out.zoomLabel, zoom ? QStringLiteral("50mm") : QString());
    // Entry 4 of the focal list is 45 mm. It is checked only for cameras with that list enabled.
    if (focal)
        QCOMPARE(s.optics.focal, Number::integer(45));
}

// The zenith selector holds an index, not a number of pictures: index 3 means 9 pictures here and
// index 1 means 2 in optimizeReplacesHandSetRows. The status shows the index.
void TestPlanSession::getStatusShowsTheZenithIndex() {
    AppState s = freshState();
    PlanSession w(s);
    w.setZenith(3);
    // Needed because setZenith ends by making a plan, which leaves a "Simulate ..." status.
    // Switching the gimbal runs a plain reading, whose status is the one under test.
    w.setOsmo(true); // a reading
    QCOMPARE(s.options.zenithPictures, 9);
    QCOMPARE(w.status(), QStringLiteral("CAM X3 APP skarvelSpherical GIMBAL osmo ZENITH 3"));
    QCOMPARE(getStatus(s), w.status());
}

// The up-down generator runs with either gimbal, the left-right one only with the drone's, and the
// script can be saved only for a skarvelSpherical plan flown by the drone. In the last two rows
// the grid name left by a preset or an import matches no generator, although the app number alone
// would pick one.
void TestPlanSession::dispatch_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("app");
    QTest::addColumn<QString>("gimbal");
    QTest::addColumn<int>("generator");
    QTest::addColumn<bool>("saveJs");
    // Kept as int so the column needs no metatype for the Generator enum; dispatch casts the
    // result the same way.
    const int none = int(Generator::None), upDown = int(Generator::UpDown),
              leftRight = int(Generator::LeftRight);
    QTest::newRow("Litchi 0 drone") << "Litchi" << 0 << "drone" << upDown << false;
    QTest::newRow("Litchi 0 osmo") << "Litchi" << 0 << "osmo" << upDown << false;
    QTest::newRow("Litchi 1 drone") << "Litchi" << 1 << "drone" << leftRight << false;
    QTest::newRow("Litchi 1 osmo") << "Litchi" << 1 << "osmo" << none << false;
    QTest::newRow("skarvelLinear 2 drone") << "skarvelLinear" << 2 << "drone" << upDown << false;
    QTest::newRow("skarvelLinear 2 osmo") << "skarvelLinear" << 2 << "osmo" << upDown << false;
    QTest::newRow("skarvelSpherical 3 drone") << "skarvelSpherical" << 3 << "drone" << leftRight << true;
    QTest::newRow("skarvelSpherical 4 drone") << "skarvelSpherical" << 4 << "drone" << leftRight << true;
    QTest::newRow("skarvelSpherical 3 osmo") << "skarvelSpherical" << 3 << "osmo" << none << false;
    QTest::newRow("skarvelSpherical 4 osmo") << "skarvelSpherical" << 4 << "osmo" << none << false;
    QTest::newRow("after a preset") << "DJI GO4" << 3 << "drone" << none << false;
    QTest::newRow("after an import") << "" << 0 << "drone" << none << false;
}

void TestPlanSession::dispatch() {
    QFETCH(QString, grid);
    QFETCH(int, app);
    QFETCH(QString, gimbal);
    QFETCH(int, generator);
    QFETCH(bool, saveJs);
    const Dispatch d = dispatchFor(grid, app, gimbal);
    QCOMPARE(int(d.generator), generator);
    QCOMPARE(d.saveJsEnabled, saveJs);

    // The same through create, with the state as the reader leaves it.
    AppState s = freshState();
    PlanSession w(s);
    // The startup choice makes a left-right plan and enables saving the script. A row without a
    // generator must therefore switch that off again while it leaves the text alone.
    w.create(); // a plan to keep or replace
    const QString previous = w.xmlText();
    Controls c = w.view().values;
    c.app = app;
    w.applyControls(c);
    // These two come after applyControls because its reading derives them from the app and the
    // gimbal box and would overwrite them. Set by hand, they allow pairs such as grid "DJI GO4"
    // with app 3.
    s.options.gridDirection = grid;
    s.options.gimbal = gimbal;
    // create returns whether a generator ran, not whether the pane has a plan: after a refusal the
    // previous text is still there.
    QCOMPARE(w.create(), generator != int(Generator::None));
    QCOMPARE(w.view().saveJsEnabled, saveJs);
    if (generator == int(Generator::None))
        QCOMPARE(w.xmlText(), previous);
    else
        QVERIFY(w.xmlText().contains(generator == int(Generator::UpDown) ? QStringLiteral("new row")
                                                                         : QStringLiteral("left to right")));
    // The status is written on both paths, so it alone does not tell that a plan was made.
    QCOMPARE(w.status(), QStringLiteral("Simulate camera X3 ") + grid + QStringLiteral(" No AEB"));
}

// App 1 needs the left-right generator, which the hand-held gimbal rules out. create then returns
// false and keeps the earlier plan's text, but still updates the status and the script button.
void TestPlanSession::handHeldWithLeftRightMakesNoPlan() {
    AppState s = freshState();
    PlanSession w(s);
    w.setApp(1); // a Litchi row plan first
    const QString litchi = w.xmlText();
    w.setOsmo(true);
    QVERIFY(!w.create());
    QCOMPARE(w.xmlText(), litchi);
    QCOMPARE(w.status(), QStringLiteral("Simulate camera X3 Litchi No AEB"));
    QVERIFY(!w.view().saveJsEnabled);
    // The status follows the options even when no plan is made: "No AEB" becomes "AEB 3".
    w.setAeb(true);
    w.create();
    QCOMPARE(w.status(), QStringLiteral("Simulate camera X3 Litchi AEB 3"));
}

// A camera without a portrait selector disables the box but does not clear it. Roll, lens geometry
// and the written plan go on using the hidden setting.
void TestPlanSession::portraitSurvivesACameraChange() {
    AppState s = freshState();
    PlanSession w(s);
    w.setCamera(cameraIndex(QStringLiteral("MAV")));
    QVERIFY(w.view().portraitEnabled);
    w.setPortrait(true);
    QCOMPARE(s.optics.horizontalField, 50.73);
    QCOMPARE(s.optics.verticalField, 65.47);
    QCOMPARE(s.optics.pixelWidth, 3000);
    w.optimize();
    // The suggestion agrees with 360 / (50.73 x 0.7) = 10.1 columns at the overlap of 30 percent.
    // In landscape the wider view of 65.47 degrees needs only 8.
    QCOMPARE(w.view().values.h, 10);
    QCOMPARE(w.view().values.v, 3);
    w.setCamera(cameraIndex(QStringLiteral("X3")));
    QVERIFY(!w.view().portraitEnabled);
    QVERIFY(w.view().values.portrait);
    QVERIFY(s.options.portrait);
    QCOMPARE(s.options.roll, 90);
    // 4.55 is the X3's sensor height in landscape, where its width is 6.17: the sides are swapped.
    QCOMPARE(s.optics.sensorWidth, 4.55); // portrait geometry for the X3 too
    w.create();
    QVERIFY(w.xmlText().contains(QStringLiteral("<cameraOrientation>portrait</cameraOrientation>")));
    QVERIFY(w.xmlText().contains(QStringLiteral(" roll=\"90\" ")));
}

// Rows set by hand last only until the next step that optimizes. Choosing zenith pictures is such
// a step, so the 8 falls back to the suggested 3 before the plan is made.
void TestPlanSession::optimizeReplacesHandSetRows() {
    AppState s = freshState();
    PlanSession w(s);
    w.setRows(8);
    QCOMPARE(s.options.rows, 8);
    QVERIFY(s.mappedPlan().mapPoints().isEmpty()); // rows alone make no plan
    w.setZenith(1);
    QCOMPARE(w.view().values.v, 3);
    QCOMPARE(s.options.rows, 3);
    QVERIFY(w.xmlText().contains(QStringLiteral("<title>skarvelSpherical X3 6x3 + 1 Nadir 2 Zenith ")));
}

void TestPlanSession::slidersClampAndRunHandlersOnlyOnChange() {
    AppState s = freshState();
    PlanSession w(s);
    Readings first(w);
    // A slider set to the value it already holds does not count as moved. Optimize depends on this
    // too: it runs nested readings only for the sliders it really changes.
    w.setColumns(6); // no change
    QCOMPARE(first.count(), 0);
    w.setColumns(40);
    // 40 is held to the slider's maximum of 25, and the clamped value is what reaches the options.
    QCOMPARE(w.view().values.h, 25);
    QCOMPARE(s.options.picturesPerRow, 25);
    QCOMPARE(first.count(), 1);

    // Spark at overlap 20: Optimize suggests 7 and 2; the rows slider holds 3.
    w.setOverlap(20);
    w.setCamera(cameraIndex(QStringLiteral("SPA")));
    QCOMPARE(w.view().values.h, 7);
    // The suggestion of 2 lies below the slider's minimum, so the control, its label and the plan
    // made from them use 3.
    QCOMPARE(w.view().values.v, 3);
    QCOMPARE(w.view().labelV, QStringLiteral("3"));
    QCOMPARE(s.optics.maxGimbal, 0);
    QCOMPARE(w.view().labelMG, QStringLiteral("0°"));

    // M4PT at overlap 40: 21 and 13; 13 is held as 12.
    w.setOverlap(40);
    // Made after the overlap change, so it sees the readings of the camera change alone.
    Readings second(w);
    w.setCamera(cameraIndex(QStringLiteral("M4PT")));
    QCOMPARE(w.view().values.h, 21);
    QCOMPARE(w.view().values.v, 12);
    QCOMPARE(w.view().values.mg, 70);
    // The maximum-gimbal slider moves as well, from 0 to 70, but adds no reading.
    QCOMPARE(second.count(), 3); // the selector's reading, then one per moved count slider
    // The nested readings each leave a "CAM ..." status on the way; optimize writes its own after
    // them, so that is the one that stays.
    QCOMPARE(w.status(), optimizeStatus(s));
}

// A value set by hand goes into the options as the override and into the optics as the value in
// use. A reading works the optics out again, so without the stored override the 50 would fall back
// to the camera's own 30.
void TestPlanSession::maxGimbalOverrideLastsUntilOptimize() {
    AppState s = freshState();
    PlanSession w(s);
    w.setMaxGimbal(50);
    QCOMPARE(s.options.maxGimbalOverride, 50);
    QCOMPARE(s.optics.maxGimbal, 50);
    QCOMPARE(w.view().labelMG, QStringLiteral("50°"));
    w.setColumns(7); // a reading keeps the override
    QCOMPARE(s.optics.maxGimbal, 50);
    w.create();
    // start = 90 - 50: the first row at pitch 50.
    QVERIFY(w.xmlText().contains(QStringLiteral("<position pitch=\"50\" roll=\"0\" yaw=\"0\"/></pict>")));

    // Optimize resets the override before it moves the sliders: its nested readings see none.
    w.optimize();
    QCOMPARE(s.optics.maxGimbal, 30);
    QCOMPARE(s.options.maxGimbalOverride, 30);
    QCOMPARE(w.view().values.mg, 30);
    // This step back from 7 to 6 is the slider move that runs a nested reading. Had the override
    // still been 50 at that moment, the reading would have put 50 back into the optics.
    QCOMPARE(w.view().values.h, 6);
}

void TestPlanSession::createKeepsTheFocalListValueButReadsTheZoom() {
    AppState s = freshState();
    PlanSession w(s);
    w.setCamera(cameraIndex(QStringLiteral("X5")));
    w.setFocal(4); // 45 mm, plan made
    QCOMPARE(s.optics.focal, Number::integer(45));
    QCOMPARE(s.optics.horizontalField, 21.76);
    QCOMPARE(s.optics.verticalField, 16.44);
    QCOMPARE(w.view().values.h, 24);
    QCOMPARE(w.view().values.v, 11);
    QVERIFY(w.xmlText().contains(QStringLiteral("    <focal>45</focal>\n")));
    // Create does not read the focal selector: a change shows only after the next reading.
    Controls c = w.view().values;
    c.focal = 0;
    // Called directly with a changed copy of the controls, so no session handler runs a reading
    // first. That isolates what createPlan itself takes from the controls.
    QVERIFY(createPlan(s, c).generatorRan);
    QCOMPARE(s.optics.focal, Number::integer(45));

    w.setCamera(cameraIndex(QStringLiteral("ZOO")));
    c = w.view().values;
    c.zoom = 48; // create reads the zoom slider itself
    QVERIFY(createPlan(s, c).generatorRan);
    // 48 mm on the zoom slider becomes a real focal length of 48 / 5.835 = 8.226 mm. The 48 also
    // appears as entered in the preset line of the XML.
    QCOMPARE(s.optics.focal, Number::real(8.226));
    QVERIFY(planXml(s.plan).contains(
        QStringLiteral("<preset>skarvelSpherical ZOO Raster spherical 48mm</preset>")));
}

// A new camera makes the plan on the map wrong for its lens, so mappedPlan has no points any more.
// The plan's text stays in the pane until another plan or the help replaces it.
void TestPlanSession::cameraChangeClearsThePlan() {
    AppState s = freshState();
    PlanSession w(s);
    w.create();
    QCOMPARE(s.mappedPlan().mapPoints().size(), 16);
    w.setCamera(cameraIndex(QStringLiteral("HAS2")));
    QVERIFY(s.mappedPlan().mapPoints().isEmpty());
    // Off the preview, not out of the text pane: a save still writes it.
    QVERIFY(w.xmlText().contains(QStringLiteral("<title>skarvelSpherical X3 ")));
    QCOMPARE(s.options.camera, QStringLiteral("HAS2"));
    w.setDistortion(true);
    QCOMPARE(s.optics.ratio, QStringLiteral("1:1"));
    // With a 1:1 image both sides cover the same angle, whatever the camera's own ratio.
    QCOMPARE(s.optics.horizontalField, s.optics.verticalField);
}

void TestPlanSession::distortionBoxRunsTheCameraCascade() {
    // The "Distortion 1:1" box is a change of camera: the plan goes, the counts are suggested anew.
    AppState s = freshState();
    PlanSession w(s);
    w.setCamera(cameraIndex(QStringLiteral("MAV")));
    w.create();
    QCOMPARE(s.mappedPlan().mapPoints().size(), 28);
    QCOMPARE(w.view().values.h, 8);
    QCOMPARE(w.view().values.v, 4);
    // Made after the first plan, so the single announcement expected below belongs to the
    // distortion box, although that step also moves a slider and runs nested readings.
    QSignalSpy views(&w, &PlanSession::controlsChanged);
    w.setDistortion(true);
    QCOMPARE(s.optics.horizontalField, 50.73);
    QCOMPARE(s.optics.verticalField, 50.73);
    QVERIFY(s.mappedPlan().mapPoints().isEmpty());
    QCOMPARE(w.view().values.h, 10);
    QCOMPARE(w.view().values.v, 4);
    QCOMPARE(w.view().labelH, QStringLiteral("10"));
    QCOMPARE(w.status(),
             QStringLiteral("Optimize camera MAV, estimated size 28385x10644, FOH 50.73° FOV 50.73°"));
    QCOMPARE(views.size(), 1);
    QCOMPARE(views.last().at(0).value<ControlView>().values.h, 10);
}

// With a camera the catalogue does not know, create has to stop before it touches anything: plan,
// optics, status and script button all keep what the last successful create left.
void TestPlanSession::unknownCameraCreatesNothing() {
    AppState s = freshState();
    PlanSession w(s);
    w.create();
    // A full copy of the state, so the plan and the optics can be compared after the refused
    // create.
    const AppState before = s;
    const QString status = w.status();
    // Written straight into the options, because the camera selector has no entry for this code to
    // choose.
    s.options.camera = QStringLiteral("P4P"); // an imported camera without a catalogue entry
    w.create();
    QCOMPARE(w.xmlText(), planXml(before.plan));
    QCOMPARE(s.optics.crop, before.optics.crop);
    QCOMPARE(w.status(), status);
    QVERIFY(w.view().saveJsEnabled); // left as the last plan left it
    // cameraKnown lets the caller tell this refusal from a grid that merely has no generator.
    QCOMPARE(createPlan(s, w.view().values).cameraKnown, false);
}

// App 3 has no row: it is the startup choice, so choosing it again would change nothing and run no
// handler.
void TestPlanSession::appChangeMakesAPlan_data() {
    QTest::addColumn<int>("app");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("raster");
    QTest::addColumn<bool>("linearBox");
    QTest::addColumn<bool>("saveJs");
    QTest::addColumn<QString>("title");
    QTest::newRow("0 Litchi up down")
        << 0 << "Litchi"
        << "linear" << true << false << "Litchi X3 6x3 + 1 Nadir 0 Zenith 20mm CUTH 34% CUTV 40%";
    QTest::newRow("1 Litchi left right")
        << 1 << "Litchi"
        << "spherical" << false << false << "Litchi X3 6x3 + 1 Nadir 0 Zenith 20mm CUTH 34% CUTV 40%";
    QTest::newRow("2 skarvel up down")
        << 2 << "skarvelLinear"
        << "linear" << true << false << "skarvelLinear X3 6x3 + 1 Nadir 0 Zenith 20mm CUTH 34% CUTV 40%";
    QTest::newRow("4 skarvel split") << 4 << "skarvelSpherical"
                                     << "spherical" << false << true
                                     << "skarvelSpherical X3 6x3 + 1 Nadir 0 Zenith 20mm CUTH 34% CUTV 40%";
}

void TestPlanSession::appChangeMakesAPlan() {
    QFETCH(int, app);
    QFETCH(QString, title);
    AppState s = freshState();
    PlanSession w(s);
    // Both spies must exist before setApp, since the test counts what that one step announces.
    QSignalSpy texts(&w, &PlanSession::textChanged);
    QSignalSpy views(&w, &PlanSession::controlsChanged);
    w.setApp(app);
    // QTEST compares with the named column of the current row, so these columns need no QFETCH.
    QTEST(s.options.gridDirection, "grid");
    QTEST(s.options.raster, "raster");
    QTEST(w.view().values.linear, "linearBox");
    QTEST(w.view().saveJsEnabled, "saveJs");
    QCOMPARE(s.options.split, app == 4);
    QVERIFY2(w.xmlText().contains(QStringLiteral("    <title>") + title + QStringLiteral("</title>\n")),
             qPrintable(w.xmlText().left(400)));
    // The text pane gets the plan in the plan font.
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.last().value(0).toString(), w.xmlText());
    QCOMPARE(texts.last().value(1).value<PaneText>(), PaneText::Plan);
    // The app change sets the "linear" box, runs nested readings and makes a plan, yet the view is
    // announced once, with its final values.
    QCOMPARE(views.size(), 1);
    const ControlView view = views.last().value(0).value<ControlView>();
    QTEST(view.values.linear, "linearBox");
    QTEST(view.saveJsEnabled, "saveJs");
    QCOMPARE(w.status(),
             QStringLiteral("Simulate camera X3 ") + s.options.gridDirection + QStringLiteral(" No AEB"));
    // The suggested file name is empty until a plan is made, so this also shows that the app
    // change made one.
    QVERIFY(s.files.xml.startsWith(QStringLiteral("/docs/")));
}

// Moving a count slider changes the options and the preview's caption, while the text and the map
// points stay those of the last plan. Both disagree with the sliders until the next create.
void TestPlanSession::countSlidersMakeNoPlan() {
    AppState s = freshState();
    PlanSession w(s);
    w.setApp(1);
    const QString xml = w.xmlText();
    const auto pts = s.mappedPlan().mapPoints();
    QSignalSpy texts(&w, &PlanSession::textChanged);
    QSignalSpy repaints(&w, &PlanSession::previewChanged);
    w.setColumns(9);
    QCOMPARE(s.options.picturesPerRow, 9);
    QCOMPARE(w.view().labelH, QStringLiteral("9"));
    QCOMPARE(w.xmlText(), xml);
    QCOMPARE(s.mappedPlan().mapPoints(), pts);
    QCOMPARE(texts.size(), 0);
    QCOMPARE(repaints.size(), 1); // the preview's first line shows the count
    QCOMPARE(w.status(), QStringLiteral("CAM X3 APP Litchi GIMBAL drone ZENITH 0"));
    w.setAeb(true);
    QVERIFY(s.options.aeb);
    QCOMPARE(w.xmlText(), xml);
    // The plan changes only with Create XML.
    w.create();
    QVERIFY(w.xmlText().contains(QStringLiteral("Litchi X3 9x3")));
    QCOMPARE(w.status(), QStringLiteral("Simulate camera X3 Litchi AEB 3"));
}

void TestPlanSession::presetThenCreateShowsThePresetAgain() {
    AppState s = freshState();
    PlanSession w(s);
    w.loadPreset(QStringLiteral("MAV"));
    QCOMPARE(s.options.gridDirection, QStringLiteral("DJI GO4"));
    QCOMPARE(s.options.camera, QStringLiteral("MAV"));
    QCOMPARE(s.files.xml, QStringLiteral("/docs/MAV-GO4-ZENITH-0.xml"));
    QCOMPARE(s.mappedPlan().mapPoints().size(), 34);
    const QString preset = w.xmlText();
    QVERIFY(preset.contains(QStringLiteral("<title>DJI GO4 MAV</title>")));
    QSignalSpy texts(&w, &PlanSession::textChanged);
    // The preset's grid name matches no generator, so create computes nothing. It still sends the
    // unchanged text, which puts the preset back on show.
    w.create();
    QCOMPARE(w.xmlText(), preset);
    QCOMPARE(texts.size(), 1); // shown again
    QCOMPARE(texts.last().value(0).toString(), preset);
    QCOMPARE(w.status(), QStringLiteral("Simulate camera MAV DJI GO4 No AEB"));
    // The reading in this step derives the grid name from the app again and so replaces "DJI GO4".
    // Only then does a generator match, and the maximum-gimbal slider that the preset had locked
    // is released.
    w.setZenith(1); // back to a computed plan
    QCOMPARE(s.options.gridDirection, QStringLiteral("skarvelSpherical"));
    QVERIFY(w.xmlText().contains(QStringLiteral("<title>skarvelSpherical MAV ")));
    QVERIFY(w.view().maxGimbalEnabled);
}

void TestPlanSession::presetViewSteps() {
    AppState s = freshState();
    PlanSession w(s);
    // Chosen first so that the zoom slider is enabled; otherwise the checks below could not show
    // that the preset disables it.
    w.setCamera(cameraIndex(QStringLiteral("ZOO")));
    QVERIFY(w.view().zoomEnabled);
    QSignalSpy texts(&w, &PlanSession::textChanged);
    w.loadPreset(QStringLiteral("ZOO"));
    const ControlView v = w.view();
    QCOMPARE(v.values.camera, cameraIndex(QStringLiteral("ZOO")));
    QCOMPARE(v.values.mg, 13);
    QVERIFY(!v.maxGimbalEnabled);
    QCOMPARE(v.labelMG, QStringLiteral("13°"));
    QVERIFY(!v.zoomEnabled);
    QVERIFY(!v.zoomLabelEnabled);
    QCOMPARE(w.status(), QStringLiteral("DJI GO4"));
    QCOMPARE(texts.last().value(1).value<PaneText>(), PaneText::Plan);
    QCOMPARE(s.mappedPlan().mapPoints().size(), 26);

    w.loadPreset(QStringLiteral("AIR")); // camera changes: nested re-reading
    QCOMPARE(w.view().values.camera, cameraIndex(QStringLiteral("AIR")));
    QCOMPARE(s.options.camera, QStringLiteral("AIR"));
    QCOMPARE(s.mappedPlan().mapPoints().size(), 25);
    // The nested reading on its own would have written the app's grid name here. The preset's name
    // must therefore be set after the camera has changed, or create would replace the preset by a
    // computed plan.
    QCOMPARE(s.options.gridDirection, QStringLiteral("DJI GO4"));

    const QString before = w.xmlText();
    w.loadPreset(QStringLiteral("P4P")); // no such camera code: nothing happens
    QCOMPARE(w.xmlText(), before);
}

void TestPlanSession::oneAnnouncementPerUserStep() {
    AppState s = freshState();
    PlanSession w(s);
    QSignalSpy views(&w, &PlanSession::controlsChanged);
    QSignalSpy statuses(&w, &PlanSession::statusChanged);
    QSignalSpy repaints(&w, &PlanSession::previewChanged);
    // M4PT at overlap 40: the selector's reading, optimize and the three sliders it moves with
    // their nested readings, all one step.
    w.setOverlap(40);
    QCOMPARE(views.size(), 1);
    QCOMPARE(repaints.size(), 0);
    w.setCamera(cameraIndex(QStringLiteral("M4PT")));
    QCOMPARE(views.size(), 2);
    QCOMPARE(repaints.size(), 1);
    // Statuses are not bundled as the views are: a nested reading sends its own, so a listener may
    // see several per step and should rely on the last.
    QVERIFY(statuses.size() > 1);
    QCOMPARE(statuses.last().value(0).toString(), w.status());
    const ControlView v = views.last().value(0).value<ControlView>();
    QCOMPARE(v.values.h, 21);
    QCOMPARE(v.values.v, 12);
    QCOMPARE(v.values.mg, 70);
    QCOMPARE(v.values.overlap, 40);
    QCOMPARE(v.labelV, QStringLiteral("12"));

    // The maximum-gimbal slider alone repaints nothing and leaves the status as it is.
    statuses.clear();
    w.setMaxGimbal(20);
    QCOMPARE(statuses.size(), 0);
    // Still the one repaint from the camera change, as this spy was not cleared.
    QCOMPARE(repaints.size(), 1);
    QCOMPARE(views.last().value(0).value<ControlView>().labelMG, QStringLiteral("20°"));

    // The overlap box is held to its range.
    w.setOverlap(90);
    QCOMPARE(w.view().values.overlap, 40);
}

// The session has one text for the pane. Showing the help replaces the plan's XML there, and
// xmlText then returns the help; paneKind tells which of the two it is.
void TestPlanSession::helpTextIsTheTextASaveWrites() {
    AppState s = freshState();
    PlanSession w(s);
    w.create();
    QSignalSpy texts(&w, &PlanSession::textChanged);
    w.showHelp(QStringLiteral("help"));
    QCOMPARE(w.xmlText(), QStringLiteral("help"));
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.last().value(1).value<PaneText>(), PaneText::Help);
    QCOMPARE(w.paneKind(), PaneText::Help);
}

void TestPlanSession::closingGapsAppendsFixShots() {
    // The Air 3 tele's split plan with two zenith pictures leaves a ring open below the top.
    AppState s = freshState();
    PlanSession w(s);
    Controls c = w.view().values;
    c.camera = cameraIndex(QStringLiteral("AI3T"));
    c.zenith = 1;
    // Camera and zenith index go in together and make no plan yet; the change of app below makes
    // it from both.
    w.applyControls(c);
    w.setApp(4);
    // The count and the last number before closing. The fixes must follow on from both: with a
    // last number of N the first fix gets N + 1.
    const int own = s.plan.shots.size();
    const int lastOwn = s.plan.lastNumber();
    QSignalSpy texts(&w, &PlanSession::textChanged);
    const int added = w.closeCoverageGaps();
    QVERIFY(added > 0);
    QCOMPARE(s.plan.shots.size(), own + added);
    for (int i = own; i < s.plan.shots.size(); ++i) {
        QCOMPARE(s.plan.shots[i].role, Shot::Role::CoverageFix);
        QCOMPARE(s.plan.shots[i].number, lastOwn + 1 + (i - own));
    }
    QCOMPARE(s.plan.marks.last().kind, PlanMark::Kind::CoverageFixes);
    // The mark stands before the first fix shot, whose index equals the old number of shots.
    QCOMPARE(s.plan.marks.last().beforeShot, own);
    // The pane, the CSV and the flight script show the same plan.
    QCOMPARE(texts.size(), 1);
    QCOMPARE(w.xmlText(), planXml(s.plan));
    // Two of the CSV's line ends belong to no shot, hence the 2 taken off before comparing.
    QCOMPARE(w.csvText().count(QLatin1Char('\n')) - 2, s.plan.shots.size());
    QVERIFY(w.scriptText().endsWith(QStringLiteral("pitchGimbal(0);\n")));
    // Checked on its own first: QVERIFY leaves the test when there is no report, so the next line
    // never reads through an empty one.
    QVERIFY(w.coverage().report);
    QVERIFY(w.coverage().report->complete());

    // A preset's fixes stay out of the last computed plan's CSV.
    const QString csv = w.csvText();
    w.loadPreset(QStringLiteral("SPA"));
    w.closeCoverageGaps();
    QCOMPARE(w.csvText(), csv);
}

// Coverage is checked again only when the plan on show or the lens changes. Each count below is
// the total since the start, so a needless second check within one step would fail the test too.
void TestPlanSession::coverageFollowsThePlanOnShow() {
    AppState s = freshState();
    PlanSession w(s);
    QSignalSpy coverage(&w, &PlanSession::coverageChanged);
    w.create();
    QCOMPARE(coverage.size(), 1);
    QVERIFY(coverage.last().at(0).value<CoverageState>().report);
    // A reading that changes neither the plan nor the lens checks nothing again.
    w.setAeb(true);
    QCOMPARE(coverage.size(), 1);
    // Help in the pane: nothing to check.
    w.showHelp(QStringLiteral("help"));
    QCOMPARE(coverage.size(), 2);
    QVERIFY(!coverage.last().at(0).value<CoverageState>().report);
    QCOMPARE(coverage.last().at(0).value<CoverageState>().why, QStringLiteral("no plan to check"));
    // The plan again, then a camera change takes it off the map.
    w.create();
    QCOMPARE(coverage.size(), 3);
    // Nested readings and an optimize run inside this step, but it sends a single coverage change.
    w.setCamera(cameraIndex(QStringLiteral("MAV")));
    QCOMPARE(coverage.size(), 4);
    QVERIFY(!coverage.last().at(0).value<CoverageState>().report);
}

void TestPlanSession::missionPlaceStartsFromTheImportOrTheLastUsed() {
    AppState s = freshState();
    PlanSession w(s);
    // The values are latitude, longitude, height, facing and settle: the place offered before any
    // mission was made.
    const MissionPlace start{0, 0, 30, 0, 1};
    QVERIFY(samePlace(w.missionPlace(), start));
    QVERIFY(w.create());
    QVERIFY(samePlace(w.missionPlace(), start)); // a computed plan has no place of its own

    const MissionPlace used{47.5, 8.25, 42, 90, 2};
    // Making a mission successfully is what stores its place as the last one used.
    QVERIFY(!w.litchiMissionOf(used).bytes.isEmpty());
    QVERIFY(samePlace(w.missionPlace(), used));
    // A place that cannot be flown is not remembered.
    QVERIFY(!w.litchiMissionOf({91, 0, 30, 0, 1}).error.isEmpty());
    QVERIFY(samePlace(w.missionPlace(), used));

    // An import flies where its images were taken, facing north: their yaw is a compass heading.
    QVERIFY(w.importFolder(mavicPro).created);
    const MissionPlace imported = w.missionPlace();
    // One millionth of a degree of latitude is about 11 cm. The tolerance is there because these
    // values come out of the images' data and not from an exact copy.
    QVERIFY(qAbs(imported.latitude - 53.9191332) < 1e-6);
    QVERIFY(qAbs(imported.longitude - 27.5762314) < 1e-6);
    QVERIFY(qAbs(imported.height - 105.9) < 0.05);
    QCOMPARE(imported.facing, 0.0);
    // The images say nothing about the settle time, so it is carried over from the last mission.
    QCOMPARE(imported.settle, used.settle);

    // Back on a plan of the program's own, the last place used.
    w.loadPreset(QStringLiteral("SPA"));
    QVERIFY(samePlace(w.missionPlace(), used));
}

void TestPlanSession::missionOfAnImportFliesOnlyTheClosedGaps() {
    AppState s = freshState();
    PlanSession w(s);
    QVERIFY(w.importFolder(mavicPro).created);
    const MissionPlace place = w.missionPlace();
    // Before the gaps are closed: the images' own three positions.
    MissionResult all = w.litchiMissionOf(place);
    QVERIFY2(all.error.isEmpty(), qPrintable(all.error));
    QCOMPARE(litchiPhotos(all.bytes), 3);

    // Checked at the 26 mm its 16:9 images say, not the catalogue's 28 mm at 4:3.
    QCOMPARE(w.closeCoverageGaps(), 22);
    const MissionResult gaps = w.litchiMissionOf(place);
    QVERIFY2(gaps.error.isEmpty(), qPrintable(gaps.error));
    // For an import the session chooses the gap shots by itself, as the images already exist. The
    // expected bytes are built directly from the same plan and place, so they match only if
    // nothing else was flown.
    QCOMPARE(gaps.bytes, litchiMission(mission::gapShotsOnly(s.plan), place).csv);
    // The fixes within the gimbal's reach: the rows at 45 and 69 degrees stay out.
    QCOMPARE(litchiPhotos(gaps.bytes), 22 - 6);
    QVERIFY(
        gaps.notes.contains(QStringLiteral("6 pictures above the gimbal's reach are not in the mission")));

    // A plan of the program's own flies all of its pictures, fixes and all: the Air 3 tele's
    // split plan with two zenith pictures leaves a ring open below the top.
    Controls c = w.view().values;
    c.camera = cameraIndex(QStringLiteral("AI3T"));
    c.zenith = 1;
    w.applyControls(c);
    // Makes a plan of the program's own in place of the import, which also ends the default of
    // flying only the gaps.
    w.setApp(4);
    QCOMPARE(s.plan.kind, Plan::Kind::Row);
    const int own = s.plan.shots.size();
    QVERIFY(w.closeCoverageGaps() > 0);
    QVERIFY(s.plan.shots.size() > own);
    QCOMPARE(w.litchiMissionOf(place).bytes, litchiMission(s.plan, place).csv);
}

void TestPlanSession::gapPicturesOfAZoomedPlanAreZoomed() {
    // The zoom camera at 50 mm, Litchi's column plan with two zenith pictures and the gimbal
    // raised to 40 degrees: the check finds gaps with the 50 mm angles, so the pictures that
    // close them must be taken at 50 mm too.
    AppState s = freshState();
    PlanSession w(s);
    Controls c = w.view().values;
    c.camera = cameraIndex(QStringLiteral("ZOO"));
    c.zenith = 1;
    c.zoom = 50;
    c.app = 0;
    w.applyControls(c);
    // Set after the controls so that it stands as an override. Another optimize would reset it to
    // the camera's own value.
    w.setMaxGimbal(40);
    QVERIFY(w.create());
    double planned = 0;
    for (const Shot &shot : s.plan.shots)
        planned = std::max(planned, shot.zoom);
    // Guards the comparison below: if no shot carried a zoom, planned would be 0 and fixes without
    // zoom would match it.
    QVERIFY(planned > 0);
    QVERIFY(w.closeCoverageGaps() > 0);
    int fixes = 0;
    for (const Shot &shot : s.plan.shots)
        if (shot.role == Shot::Role::CoverageFix) {
            QCOMPARE(shot.zoom, planned);
            ++fixes;
        }
    QVERIFY(fixes > 0);
    // A reshoot of a plan is the user's choice; once asked for, it keeps the zoom note.
    QVERIFY(!w.gapsOnlyByDefault());
    const MissionPlace place{47, 8, 30, 0, 1};
    // The second argument asks for the gap shots alone, overriding the default for this plan.
    const MissionResult reshoot = w.litchiMissionOf(place, true);
    QVERIFY2(reshoot.error.isEmpty(), qPrintable(reshoot.error));
    // At most the number of fixes, not equal to it, since shots above the gimbal's reach are left
    // out of a mission.
    QVERIFY(litchiPhotos(reshoot.bytes) <= fixes);
    QVERIFY2(reshoot.notes.join('|').contains(QStringLiteral("set the camera's zoom to")),
             qPrintable(reshoot.notes.join('|')));
    QVERIFY(litchiPhotos(w.litchiMissionOf(place).bytes) > litchiPhotos(reshoot.bytes));
}

void TestPlanSession::missionsNeedAFlyablePlanOnShow() {
    AppState s = freshState();
    PlanSession w(s);
    QVERIFY(!w.view().missionsEnabled); // the help text is on show
    QSignalSpy controls(&w, &PlanSession::controlsChanged);
    QVERIFY(w.create());
    QVERIFY(w.view().missionsEnabled);
    QVERIFY(controls.last().at(0).value<ControlView>().missionsEnabled);

    // The hand-held gimbal flies no mission.
    w.setOsmo(true);
    QVERIFY(!w.view().missionsEnabled);
    // The check is also made when the mission is requested, not only in the view's flag, so a
    // caller that ignores missionsEnabled gets an error and no bytes.
    const MissionResult osmo = w.litchiMissionOf(w.missionPlace());
    QVERIFY(osmo.bytes.isEmpty());
    QVERIFY(!osmo.error.isEmpty());
    QVERIFY(w.djiMissionOf(w.missionPlace()).bytes.isEmpty());
    w.setOsmo(false);
    QVERIFY(w.view().missionsEnabled);

    // A change of camera takes the plan off the preview; the help text off the pane.
    w.setCamera(cameraIndex(QStringLiteral("M3E")));
    QVERIFY(!w.view().missionsEnabled);
    QVERIFY(w.create());
    QVERIFY(w.view().missionsEnabled);
    // A flyable plan was on show just before; it is the pane's text that decides here, and the
    // reason given is that there is no plan.
    w.showHelp(QStringLiteral("help"));
    QVERIFY(!w.view().missionsEnabled);
    const MissionResult none = w.litchiMissionOf(w.missionPlace());
    QVERIFY(none.bytes.isEmpty());
    QCOMPARE(none.error, QStringLiteral("there is no plan to fly"));
}

// The expected errors come from the mission functions themselves, so the rows check that the
// session passes them on unchanged and not how they are worded.
void TestPlanSession::missionErrorsPassThrough_data() {
    QTest::addColumn<QString>("camera");
    QTest::addColumn<bool>("dji");
    QTest::addColumn<MissionPlace>("place");
    QTest::addColumn<QString>("error"); // empty: a mission is made

    const MissionPlace fine{47.5, 8.25, 40, 0, 1};
    QTest::newRow("litchi") << "X3" << false << fine << QString();
    QTest::newRow("dji, known aircraft") << "M3E" << true << fine << QString();
    // The same place and camera serve the Litchi row without error: only the DJI mission needs an
    // aircraft it knows.
    QTest::newRow("dji, unknown aircraft")
        << "X3" << true << fine << mission::aircraftProblem(QStringLiteral("X3"), QString());
    QTest::newRow("latitude") << "X3" << false << MissionPlace{90.5, 0, 30, 0, 1}
                              << mission::placeProblem({90.5, 0, 30, 0, 1});
    QTest::newRow("height") << "M3E" << true << MissionPlace{0, 0, 600, 0, 1}
                            << mission::placeProblem({0, 0, 600, 0, 1});
    QTest::newRow("settle") << "X3" << false << MissionPlace{0, 0, 30, 0, -1}
                            << mission::placeProblem({0, 0, 30, 0, -1});
}

void TestPlanSession::missionErrorsPassThrough() {
    QFETCH(QString, camera);
    QFETCH(bool, dji);
    QFETCH(MissionPlace, place);
    QFETCH(QString, error);

    AppState s = freshState();
    PlanSession w(s);
    Controls c = w.view().values;
    c.camera = cameraIndex(camera);
    w.applyControls(c);
    QVERIFY(w.create());
    const MissionResult m = dji ? w.djiMissionOf(place) : w.litchiMissionOf(place);
    QCOMPARE(m.error, error);
    // A result has either bytes or an error, never both and never neither.
    QCOMPARE(m.bytes.isEmpty(), !error.isEmpty());
    // A DJI mission is a zip archive, which begins with the letters PK; a Litchi mission is CSV
    // text that begins with its header line.
    if (error.isEmpty())
        QVERIFY(m.bytes.startsWith(dji ? QByteArray("PK") : mission::litchiHeader()));
}

// Runs the tests without creating an application object, so nothing here may depend on an event
// loop or a window. The moc include after it is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_APPLESS_MAIN(TestPlanSession)
#include "tst_plansession.moc"
