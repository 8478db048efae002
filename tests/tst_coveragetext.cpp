// The coverage text every place shows: what it says for the figures of a check.

#include "coverage/coverage.h"
#include "coverage/coveragetext.h"

#include <QtTest>

// Needed for Figures to be a column of the data table.
Q_DECLARE_METATYPE(coverage::Figures)

class TestCoverageText : public QObject {
    Q_OBJECT
  private slots:
    void text_data();
    void text();
    void figuresOfAReport();
};

namespace {

// Shares are in percent of the sphere, and the radius is in degrees. The figures are set freely
// and need not add up to 100, so a row can combine cases a real check might seldom give.
coverage::Figures figures(double covered, int gaps, double radius, double zenith, double nadir) {
    coverage::Figures f;
    f.coveredPercent = covered;
    f.gaps = gaps;
    f.largestGapRadiusDeg = radius;
    f.zenithOpenPercent = zenith;
    f.nadirOpenPercent = nadir;
    return f;
}

} // namespace

void TestCoverageText::text_data() {
    QTest::addColumn<coverage::Figures>("figures");
    QTest::addColumn<QString>("text");
    // With no gap and nothing open, 99.98 is shown as a whole sphere. The same share further down,
    // with 0.02 open, must read 99.9.
    QTest::newRow("whole sphere, the grid a hair short")
        << figures(99.98, 0, 0, 0, 0) << "100 % of the sphere, no gap";
    QTest::newRow("import with the sky open")
        << figures(10.94, 0, 0, 89.06, 0) << "10.9 % of the sphere, no gap, 89.1 % open round the zenith";
    QTest::newRow("both poles open")
        << figures(80, 0, 0, 12.5, 7.5)
        << "80.0 % of the sphere, no gap, 12.5 % open round the zenith and 7.5 % round the nadir";
    QTest::newRow("open round the nadir")
        << figures(93, 0, 0, 0, 7) << "93.0 % of the sphere, no gap, 7.0 % open round the nadir";
    QTest::newRow("one gap, across is twice the radius")
        << figures(98.5, 1, 3.2, 0, 0) << "98.5 % of the sphere, a gap 6.4 degrees across";
    // The width is twice the radius: 2 * 14.2 = 28.4 degrees.
    QTest::newRow("gaps and an open cap")
        << figures(73.24, 2, 14.2, 10.9, 0)
        << "73.2 % of the sphere, 2 gaps, the largest 28.4 degrees across, 10.9 % open round the zenith";
    // A gap never lets the share round up to a whole sphere, nor a sliver of open sky vanish.
    QTest::newRow("a tiny gap keeps the share below 100")
        << figures(99.97, 1, 0.3, 0, 0) << "99.9 % of the sphere, a gap 0.6 degrees across";
    // 0.02 would round to 0.0, so the text raises it to 0.1, the smallest share it can show.
    QTest::newRow("a sliver of open sky is named")
        << figures(99.98, 0, 0, 0.02, 0) << "99.9 % of the sphere, no gap, 0.1 % open round the zenith";
    QTest::newRow("nothing covered") << figures(0, 1, 90, 0, 0)
                                     << "0.0 % of the sphere, a gap 180.0 degrees across";
}

void TestCoverageText::text() {
    QFETCH(coverage::Figures, figures);
    QFETCH(QString, text);
    QCOMPARE(coverage::coverageText(figures), text);
}

void TestCoverageText::figuresOfAReport() {
    // A row of eight pictures round the horizon: gaps between them, both caps open by choice.
    QVector<coverage::Picture> pictures;
    // Yaws run from -180 to 135 in steps of 45, closing the circle without a second picture at
    // 180. A 60 degree lens overlaps its neighbour by 15 degrees on the horizon.
    for (int i = 0; i < 8; ++i)
        pictures.append({-180.0 + 45 * i, 0, 0});
    const coverage::Report report = coverage::check(pictures, {60, 45}, 30);
    const coverage::Figures f = coverage::figuresOf(report);
    QCOMPARE(f.coveredPercent, report.coveredPercent);
    QCOMPARE(f.gaps, int(report.gaps.size()));
    // The two caps must add up to the report's chosen share, so none of it is lost when it is
    // split by pole.
    QCOMPARE(f.zenithOpenPercent + f.nadirOpenPercent, report.chosenPercent());
    // Without this, the sum above would also hold if one cap had been given the other's share.
    QVERIFY(f.zenithOpenPercent > 0 && f.nadirOpenPercent > 0);
    // The text made straight from a report must match the one made through its figures.
    QCOMPARE(coverage::coverageText(report), coverage::coverageText(f));
}

QTEST_MAIN(TestCoverageText)
#include "tst_coveragetext.moc"
