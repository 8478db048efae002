/*
 * Loads fixed camera tables into a plan session and checks what comes out: XML text, map points,
 * file names and control values. PlanSession works on the AppState it is given, so a test drives
 * the session and then reads results from both the session and the state. The helper functions
 * turn the XML back into whole-degree angles, which are compared with the tables or with the map
 * points. Zenith and zoom are set before the preset is loaded, because loading reads them;
 * changing the zenith afterwards replaces the preset with a computed plan.
 */
#include "model/appstate.h"
#include "planfixtures.h"
#include "plans/flightscript.h"
#include "plans/presets.h"
#include "plans/xmlwriter.h"
#include "session/plansession.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The DJI GO4 preset plans: tables, zenith extension, XML, default name and the window's steps.
class TestPresets : public QObject {
    Q_OBJECT
  private slots:
    void mavicProMatchesFixture();
    // Qt Test runs the function with the _data suffix first and then calls the test once for each
    // row it adds.
    void pointsAreTheWrittenAngles_data();
    void pointsAreTheWrittenAngles();
    void pointCounts_data();
    void pointCounts();
    void mavicProPoint32();
    void mavicAirStartsAtYawZeroInTheMiddle();
    void phantom4ProRows();
    void sparkAndMavic2Tables();
    void zoomPresetUsesTheZoomSliderAndDisablesIt();
    void cameraAlreadySelectedRunsNoHandler();
    void presetLeavesCsvAndScriptAlone();
    void createAfterPresetMakesNoPlan();
};

using namespace planfixtures;

namespace {

// One picture as read back from the XML. Yaw is in the written form, -180 to 179, not the 0 to 360
// of the map points.
struct Entry {
    int id;
    int pitch;
    int yaw;
};

// Picks the pictures out by pattern, in document order. An element with another bracket count, a
// roll other than 0 or different line breaks is skipped without an error, so callers also compare
// the number of entries.
QVector<Entry> entries(const QString &xml) {
    static const QRegularExpression re(
        QStringLiteral("<pict bracket=\"1\" id=\"(\\d+)\">\n    <time>[^<]*</time>\n"
                       "    <position pitch=\"(-?\\d+)\" roll=\"0\" yaw=\"(-?\\d+)\"/>"));
    QVector<Entry> out;
    auto it = re.globalMatch(xml);
    while (it.hasNext()) {
        const auto m = it.next();
        out.append({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()});
    }
    return out;
}

QVector<int> pitches(const QVector<Entry> &list) {
    QVector<int> out;
    for (const Entry &e : list)
        out << e.pitch;
    return out;
}

QVector<int> yaws(const QVector<Entry> &list) {
    QVector<int> out;
    for (const Entry &e : list)
        out << e.yaw;
    return out;
}

} // namespace

void TestPresets::mavicProMatchesFixture() {
    AppState s = freshState();
    PlanSession w(s);
    w.loadPreset(*presets::byCode(QStringLiteral("MAV")));
    QFile f(QStringLiteral(ORBISK_TEST_DATA "/plans/mav-go4-zenith-0.xml"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so the comparison covers the whole file: a
    // changed space or line break fails too.
    QCOMPARE(w.xmlText(), QString::fromLatin1(f.readAll()));
    QCOMPARE(s.files.xml, QStringLiteral("/home/pilot/Documents/orbisk/MAV-GO4-ZENITH-0.xml"));
    QCOMPARE(s.options.gridDirection, QStringLiteral("DJI GO4"));
    QCOMPARE(s.options.camera, QStringLiteral("MAV"));
    QCOMPARE(s.mappedPlan().mapPoints().size(), 34);
    // Map points hold yaw and degrees below the zenith. A y of 180 is pitch 90 - 180 = -90,
    // straight down; the last point (340, 90) is yaw -20 on the horizon.
    QCOMPARE(s.mappedPlan().mapPoints().first(), QPointF(0, 180));
    QCOMPARE(s.mappedPlan().mapPoints().last(), QPointF(340, 90));
    QCOMPARE(w.status(), QStringLiteral("DJI GO4"));
    // The same limit has to show up in three places: the slider value, its label and the optics in
    // the state.
    QCOMPARE(w.view().values.mg, 15);
    QVERIFY(!w.view().maxGimbalEnabled);
    QCOMPARE(w.view().labelMG, QStringLiteral("15°"));
    QCOMPARE(s.optics.maxGimbal, 15);
}

void TestPresets::pointsAreTheWrittenAngles_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("firstPitch");
    // The first pitch differs between cameras because each table has its own shooting order; the
    // Spark even starts above the horizon.
    QTest::newRow("Mavic Pro") << "MAV" << -90;
    QTest::newRow("Mavic Air") << "AIR" << -15;
    QTest::newRow("Mavic 2 Pro") << "HAS" << -17;
    QTest::newRow("Mavic 2 Zoom") << "ZOO" << -17;
    QTest::newRow("Spark") << "SPA" << 15;
    QTest::newRow("Phantom 4 Pro") << "X4S" << -90;
}

void TestPresets::pointsAreTheWrittenAngles() {
    // The tables are angles: the XML and the preview points come from the same degrees, whatever
    // size the preview has.
    QFETCH(QString, code);
    QFETCH(int, firstPitch);
    AppState s = freshState();
    PlanSession w(s);
    // Set before loading, so that the added zenith pictures go through the angle comparison as
    // well as the table's own.
    w.setZenith(3);
    w.loadPreset(code);
    const QVector<Entry> list = entries(w.xmlText());
    QCOMPARE(list.first().pitch, firstPitch);
    QCOMPARE(list.size(), s.mappedPlan().mapPoints().size());
    for (int i = 0; i < list.size(); ++i) {
        QCOMPARE(90 - s.mappedPlan().mapPoints().at(i).y(), double(list.at(i).pitch));
        // The XML folds the yaw into -180..179; the preview keeps 0..360.
        const int yaw = int(s.mappedPlan().mapPoints().at(i).x());
        // A yaw of 340 becomes -20 and 180 becomes -180. A preview value of 360 becomes 0, so both
        // ends of the range give the same written yaw.
        QCOMPARE(yaw >= 180 ? yaw - 360 : yaw, list.at(i).yaw);
    }
}

void TestPresets::pointCounts_data() {
    QTest::addColumn<int>("zenith");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<int>>("lastPitches");
    QTest::addColumn<QVector<int>>("lastYaws");
    // The zenith column is the position in the box, not a number of pictures: 0, 1, 2 and 3 add 0,
    // 2, 5 and 9 pictures to the table's 34. With nothing added, the last entry is the table's
    // own.
    QTest::newRow("0 zenith") << 0 << 34 << QVector<int>{0} << QVector<int>{-20};
    QTest::newRow("2 zenith") << 1 << 36 << QVector<int>{90, 90} << QVector<int>{0, 90};
    QTest::newRow("5 zenith") << 2 << 39 << QVector<int>{60, 60, 60, 60, 90}
                              << QVector<int>{0, 90, -180, -90, 0};
    // Our choice for "9 Zenith": the computed plans' ring at pitch 75 every 45 degrees, then the top.
    QTest::newRow("9 zenith") << 3 << 43 << QVector<int>{75, 75, 75, 75, 75, 75, 75, 75, 90}
                              << QVector<int>{0, 45, 90, 135, -180, -135, -90, -45, 0};
}

void TestPresets::pointCounts() {
    QFETCH(int, zenith);
    QFETCH(int, count);
    QFETCH(QVector<int>, lastPitches);
    QFETCH(QVector<int>, lastYaws);
    AppState s = freshState();
    PlanSession w(s);
    {
        // The zenith box's value without its handler, as the layout sets it.
        Controls c = w.view().values;
        c.zenith = zenith;
        w.applyControls(c);
    }
    w.loadPreset(*presets::byCode(QStringLiteral("MAV")));
    const QVector<Entry> list = entries(w.xmlText());
    QCOMPARE(list.size(), count);
    QCOMPARE(s.mappedPlan().mapPoints().size(), count);
    // Ids start at 1 and run on through the added pictures, so the last id equals the total.
    QCOMPARE(list.last().id, count);
    // Compares only the tail, whose length comes from the data row: for 43 pictures and 9 expected
    // pitches it starts at index 34, the first picture after the table.
    QCOMPARE(pitches(list.mid(count - lastPitches.size())), lastPitches);
    QCOMPARE(yaws(list.mid(count - lastYaws.size())), lastYaws);
    // The file name carries the box position as well, so nine zenith pictures give ZENITH-3.
    QCOMPARE(s.files.xml, QStringLiteral("/home/pilot/Documents/orbisk/MAV-GO4-ZENITH-%1.xml").arg(zenith));
}

void TestPresets::mavicProPoint32() {
    AppState s = freshState();
    PlanSession w(s);
    w.loadPreset(*presets::byCode(QStringLiteral("MAV")));
    const QVector<Entry> list = entries(w.xmlText());
    QCOMPARE(list.at(31).id, 32);
    // Pictures of one row may differ by a few degrees, here -27 against -25, so a table cannot be
    // rebuilt from one pitch per row.
    QCOMPARE(list.at(31).pitch, -27);
    QCOMPARE(list.at(31).yaw, -40);
    QCOMPARE(list.at(27).pitch, -25); // point 28, same row at x 420
}

void TestPresets::mavicAirStartsAtYawZeroInTheMiddle() {
    AppState s = freshState();
    PlanSession w(s);
    w.loadPreset(*presets::byCode(QStringLiteral("AIR")));
    const QVector<Entry> list = entries(w.xmlText());
    QCOMPARE(list.size(), 25);
    QCOMPARE(yaws(list.mid(0, 4)), QVector<int>({0, 0, 0, 0}));
    // The table runs column by column: four pitches at yaw 0, then three at yaw -45, then on to
    // -90.
    QCOMPARE(pitches(list.mid(0, 7)), QVector<int>({-15, 15, -55, -90, -55, -15, 15}));
    QCOMPARE(yaws(list.mid(4, 4)), QVector<int>({-45, -45, -45, -90}));
    QCOMPARE(list.last().yaw, 45);
    // The map points keep 360 here, while the XML yaws checked above are 0.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(s.mappedPlan().mapPoints().at(i).x(), 360.0);
    QCOMPARE(s.files.xml, QStringLiteral("/home/pilot/Documents/orbisk/AIR-GO4-ZENITH-0.xml"));
    QVERIFY(w.xmlText().contains(QStringLiteral("    <title>DJI GO4 AIR</title>\n")));
}

void TestPresets::phantom4ProRows() {
    AppState s = freshState();
    PlanSession w(s);
    w.loadPreset(*presets::byCode(QStringLiteral("X4S")));
    const QVector<Entry> list = entries(w.xmlText());
    QCOMPARE(list.size(), 34);
    QCOMPARE(pitches(list.mid(0, 5)), QVector<int>({-90, -60, -25, 25, 0}));
    // Same place and yaw as in the MAV table, which has -27 there; the two tables are not
    // interchangeable.
    QCOMPARE(list.at(31).pitch, -25);
    QCOMPARE(list.at(31).yaw, -40);
    QCOMPARE(w.view().values.mg, 25);
    // X4S: CROP 2.727, FOCAL 8.801; coef 2.7, focal 9, 24 mm, 3:2.
    QVERIFY(w.xmlText().contains(QStringLiteral("<sensor coef=\"2.7\" ratio=\"3:2\"/>\n")));
    QVERIFY(w.xmlText().contains(QStringLiteral("    <focal>9</focal>\n")));
    QVERIFY(w.xmlText().contains(
        QStringLiteral("<preset>DJI GO4 X4S Raster spherical 24mm</preset></header>\n")));
}

void TestPresets::sparkAndMavic2Tables() {
    AppState s = freshState();
    PlanSession w(s);
    w.loadPreset(*presets::byCode(QStringLiteral("SPA")));
    QVector<Entry> list = entries(w.xmlText());
    QCOMPARE(list.size(), 46);
    // This table has no picture straight down; the steepest pitch checked here is -70, taken four
    // times.
    QVERIFY(!pitches(list).contains(-90));
    QCOMPARE(pitches(list).count(-70), 4);
    QCOMPARE(pitches(list).count(-45), 6);
    QCOMPARE(pitches(list).count(0), 12);
    QCOMPARE(list.at(4).yaw, 15);
    QCOMPARE(list.last().yaw, -15);

    // Loaded into the same session on purpose: the 26 pictures must replace the previous 46, not
    // join them.
    w.loadPreset(*presets::byCode(QStringLiteral("HAS")));
    list = entries(w.xmlText());
    QCOMPARE(list.size(), 26);
    QCOMPARE(pitches(list.mid(0, 4)), QVector<int>({-17, 13, -47, -75}));
    QCOMPARE(pitches(list).count(-75), 2);
    QCOMPARE(list.at(16).yaw, -180);
    QCOMPARE(list.at(16).pitch, -75);
    QCOMPARE(w.view().values.mg, 13);
    QVERIFY(w.view().zoomLabelEnabled == false && w.view().zoomEnabled == false);
}

void TestPresets::zoomPresetUsesTheZoomSliderAndDisablesIt() {
    AppState s = freshState();
    PlanSession w(s);
    // The zoom has to be chosen first, since the focal length comes from it and the preset then
    // disables the slider.
    w.setZoom(48);
    w.loadPreset(*presets::byCode(QStringLiteral("ZOO")));
    // FOCAL round(48 / 5.835, 3) = 8.226: focal 8, 8.226 x 5.835 + 0.5 gives 48 mm.
    QCOMPARE(s.optics.focal, Number::real(8.226));
    QVERIFY(w.xmlText().contains(QStringLiteral("    <focal>8</focal>\n")));
    // 8.226 x 5.835 is 47.9987, so without the added half the whole number would be 47.
    QVERIFY(w.xmlText().contains(QStringLiteral("<preset>DJI GO4 ZOO Raster spherical 48mm</preset>")));
    QCOMPARE(entries(w.xmlText()).size(), 26);
    QVERIFY(!w.view().zoomEnabled);
    QVERIFY(!w.view().zoomLabelEnabled);
    QCOMPARE(s.files.xml, QStringLiteral("/home/pilot/Documents/orbisk/ZOO-GO4-ZENITH-0.xml"));
}

void TestPresets::cameraAlreadySelectedRunsNoHandler() {
    AppState s = freshState();
    PlanSession w(s);
    w.loadPreset(*presets::byCode(QStringLiteral("MAV")));
    // A reading leaves its "CAM ..." status behind it.
    const auto readings = [](const QSignalSpy &spy) {
        int n = 0;
        for (const QList<QVariant> &args : spy)
            n += args.at(0).toString().startsWith(QLatin1String("CAM ")) ? 1 : 0;
        return n;
    };
    // Created after the first load, so the readings caused by selecting the camera then are not
    // counted.
    QSignalSpy statuses(&w, &PlanSession::statusChanged);
    w.loadPreset(*presets::byCode(QStringLiteral("MAV")));
    QCOMPARE(readings(statuses), 0);
    // The plan is still there, so the absence of readings does not mean that the load was skipped.
    QCOMPARE(s.mappedPlan().mapPoints().size(), 34);

    // A different camera goes through the selector's handler, which reads the controls.
    statuses.clear();
    w.loadPreset(*presets::byCode(QStringLiteral("AIR")));
    QVERIFY(readings(statuses) > 0);
    QCOMPARE(w.view().values.camera, 6);
}

void TestPresets::presetLeavesCsvAndScriptAlone() {
    AppState s = freshState();
    PlanSession w(s);
    // Gives the CSV and the script real content first; the preset must then leave it in place.
    w.create();
    // A copy by value: the session goes on changing s, while this keeps the state from before the
    // preset.
    const AppState before = s;
    w.loadPreset(*presets::byCode(QStringLiteral("SPA")));
    // Guards the comparisons below, which would also pass if both sides were empty.
    QVERIFY(!planCsv(before.listedPlan).isEmpty());
    QVERIFY(!planScript(before.scriptedPlan).isEmpty());
    QCOMPARE(w.csvText(), planCsv(before.listedPlan));
    QCOMPARE(w.scriptText(), planScript(before.scriptedPlan));
    QCOMPARE(s.files.csv, before.files.csv);
    QCOMPARE(s.files.script, before.files.script);
    QCOMPARE(s.files.svg, before.files.svg);
}

void TestPresets::createAfterPresetMakesNoPlan() {
    AppState s = freshState();
    PlanSession w(s);
    w.create();
    QVERIFY(w.view().saveJsEnabled);
    w.loadPreset(*presets::byCode(QStringLiteral("MAV")));
    const QString presetXml = w.xmlText();
    // With a preset loaded, create() reports false and turns script saving off, but the preset's
    // XML stays as it was.
    QVERIFY(!w.create());
    QVERIFY(!w.view().saveJsEnabled);
    QCOMPARE(w.xmlText(), presetXml);
    QCOMPARE(w.status(), QStringLiteral("Simulate camera MAV DJI GO4 No AEB"));

    w.setZenith(1); // a change of zenith makes a normal plan and frees the slider
    // The computed plan also takes over the grid direction and the XML title, so no "DJI GO4"
    // setting lingers from the preset.
    QCOMPARE(s.plan.kind, Plan::Kind::Row);
    QVERIFY(w.view().maxGimbalEnabled);
    QCOMPARE(s.options.gridDirection, QStringLiteral("skarvelSpherical"));
    QVERIFY(w.xmlText().contains(QStringLiteral("<title>skarvelSpherical MAV ")));
}

// Runs without an application object and so without an event loop; the signals counted above have
// to be delivered directly.
QTEST_APPLESS_MAIN(TestPresets)
#include "tst_presets.moc"
