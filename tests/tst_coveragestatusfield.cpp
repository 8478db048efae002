// The coverage field of the status bar: what it shows for a report it is given, line and tool tip.

#include "coverage/coverage.h"
#include "shell/coveragestatusfield.h"

#include <QtTest>

// Lets a whole Report be a cell of the data table, so each row can hand the field a finished one
// and no check has to run.
Q_DECLARE_METATYPE(coverage::Report)

class TestCoverageStatusField : public QObject {
    Q_OBJECT
  private slots:
    void showsTheReport_data();
    void showsTheReport();
    void notCheckedLeavesTheLineEmpty();
    void keepsItsObjectName();
};

namespace {

// The radius is in degrees and the area in percent of the sphere. They are independent here, so a
// row can pair a narrow gap with a large area.
coverage::Region gap(double yaw, double pitch, double radius, double area) {
    coverage::Region g;
    g.yaw = yaw;
    g.pitch = pitch;
    g.radiusDeg = radius;
    g.areaPercent = area;
    return g;
}

// A cap left open by choice. Its place and radius keep their defaults, because the expected tool
// tip names such a cap by its pole and area.
coverage::Region cap(coverage::Pole pole, double area) {
    coverage::Region c;
    c.pole = pole;
    c.areaPercent = area;
    c.chosen = true;
    return c;
}

// A row with a single picture has no neighbour to overlap with. It passes nullopt, which the tool
// tip shows as a dash.
coverage::RowOverlap row(double pitch, int pictures, std::optional<double> along) {
    coverage::RowOverlap r;
    r.pitch = pitch;
    r.pictures = pictures;
    r.alongPercent = along;
    return r;
}

} // namespace

void TestCoverageStatusField::showsTheReport_data() {
    QTest::addColumn<coverage::Report>("report");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tip");

    // 96.25 lies halfway between two written values: the line shows 96.2 and the tool tip 96.3, so
    // the two don't share one way of rounding.
    coverage::Report complete;
    complete.coveredPercent = 96.25;
    complete.askedOverlapPercent = 30;
    complete.chosenCaps = {cap(coverage::Pole::Zenith, 3.75)};
    complete.rows = {row(0, 6, 31.04), row(-90, 1, std::nullopt)};
    QTest::newRow("complete, open zenith")
        << complete << "Coverage 96.2 % of the sphere, no gap, 3.8 % open round the zenith"
        << QStringList{"96.3 % of the sphere covered",
                       "Open zenith cap (no zenith picture): 3.8 % of the sphere",
                       "Row 0: 6 pictures, overlap 31.0 % (asked 30.0 %)",
                       "Row -90: 1 picture, overlap - (asked 30.0 %)"};

    // The line gives the gap's width, 2 * 4.25 = 8.5 degrees, while the tool tip gives its radius,
    // rounded to 4.3. Positive angles carry a plus sign.
    coverage::Report oneGap;
    oneGap.coveredPercent = 98.5;
    oneGap.askedOverlapPercent = 25;
    oneGap.gaps = {gap(45, 62, 4.25, 0.125)};
    QTest::newRow("one gap") << oneGap << "Coverage 98.5 % of the sphere, a gap 8.5 degrees across"
                             << QStringList{
                                    "98.5 % of the sphere covered",
                                    "Gap at yaw +45, pitch +62: radius 4.3 deg, 0.13 % of the sphere"};

    // Gaps come largest in area first; the line names the widest one.
    coverage::Report twoGaps;
    // The gap with the larger area has radius 2, the other 9.5. The expected 19.0 degrees is 2 *
    // 9.5, so taking the first gap would fail.
    twoGaps.coveredPercent = 90;
    twoGaps.askedOverlapPercent = 20;
    twoGaps.gaps = {gap(-170, -30, 2, 6), gap(0, 80, 9.5, 4)};
    twoGaps.chosenCaps = {cap(coverage::Pole::Nadir, 1.5)};
    QTest::newRow("two gaps, open nadir")
        << twoGaps
        << "Coverage 90.0 % of the sphere, 2 gaps, the largest 19.0 degrees across, 1.5 % open round the "
           "nadir"
        << QStringList{"90.0 % of the sphere covered",
                       "Gap at yaw -170, pitch -30: radius 2.0 deg, 6.00 % of the sphere",
                       "Gap at yaw 0, pitch +80: radius 9.5 deg, 4.00 % of the sphere",
                       "Open nadir cap (no nadir picture): 1.5 % of the sphere"};

    // An import whose camera has no catalogue row was checked with its images' own angles.
    coverage::Report fromImages = oneGap;
    // With the gap unchanged the line stays the same as in the row before. Only the tool tip gains
    // an entry, between the covered share and the gap.
    fromImages.anglesFrom = coverage::AnglesFrom::Images;
    fromImages.lens = {86.62, 55.87};
    fromImages.focal35 = 20;
    QTest::newRow("angles from the images")
        << fromImages << "Coverage 98.5 % of the sphere, a gap 8.5 degrees across"
        << QStringList{"98.5 % of the sphere covered",
                       "Angles of view from the images (35 mm focal length 20 mm): 86.6 x 55.9 deg",
                       "Gap at yaw +45, pitch +62: radius 4.3 deg, 0.13 % of the sphere"};
}

void TestCoverageStatusField::showsTheReport() {
    QFETCH(coverage::Report, report);
    QFETCH(QString, text);
    QFETCH(QStringList, tip);

    CoverageStatusField field;
    // The field first holds another state, so setReport has to replace both the text and the tool
    // tip.
    field.setNotChecked(QStringLiteral("no plan"));
    field.setReport(report);
    QCOMPARE(field.text(), text);
    // Compared as a list of lines, so a failure points at the line that differs.
    QCOMPARE(field.toolTip().split(QLatin1Char('\n')), tip);
}

void TestCoverageStatusField::notCheckedLeavesTheLineEmpty() {
    coverage::Report report;
    report.coveredPercent = 100;
    CoverageStatusField field;
    // Filling the line first shows that setNotChecked clears it; a new field could be empty
    // anyway.
    field.setReport(report);
    QVERIFY(!field.text().isEmpty());
    field.setNotChecked(QStringLiteral("the camera XYZ has no lens data"));
    QCOMPARE(field.text(), QString());
    QCOMPARE(field.toolTip(), QStringLiteral("Coverage not checked: the camera XYZ has no lens data"));
}

void TestCoverageStatusField::keepsItsObjectName() {
    CoverageStatusField field;
    // Pins the name, so code or style sheets that look the field up by it keep finding it.
    QCOMPARE(field.objectName(), QStringLiteral("label_coverage"));
}

// Widgets need a QApplication, which this macro creates when Qt Widgets is in use.
QTEST_MAIN(TestCoverageStatusField)
#include "tst_coveragestatusfield.moc"
