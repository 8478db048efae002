#include "coverage/plancoverage.h"
#include "model/appstate.h"
#include "optics/catalogue.h"
#include "session/plansession.h"

#include <QtTest>

// The coverage check of the largest plans: 25 columns, 12 rows, nadir and 9 zenith pictures
// (310 pictures in the Litchi column plan, which shoots every row of every column). The window
// checks every plan as it is made, so one check must stay well under a frame's worth of time.
class BenchCoverage : public QObject {
    Q_OBJECT
  private slots:
    void check_data();
    void check();
};

void BenchCoverage::check_data() {
    QTest::addColumn<QString>("camera");
    QTest::addColumn<int>("app");
    QTest::addColumn<bool>("fixes");
    QTest::newRow("X3 Litchi up-down") << QStringLiteral("X3") << 0 << false;
    QTest::newRow("AI3T Litchi up-down") << QStringLiteral("AI3T") << 0 << false;
    QTest::newRow("M4PT Litchi up-down") << QStringLiteral("M4PT") << 0 << false;
    QTest::newRow("AI3T skarvel left-right") << QStringLiteral("AI3T") << 3 << false;
    QTest::newRow("AI3T Litchi up-down, with fixes") << QStringLiteral("AI3T") << 0 << true;
}

void BenchCoverage::check() {
    QFETCH(QString, camera);
    QFETCH(int, app);
    QFETCH(bool, fixes);
    AppState s = AppState::startValues(fixedClock(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9))));
    PlanSession w(s);
    w.setCamera(cameraIndex(camera));
    w.setZenith(3);
    w.setApp(app);
    w.setColumns(25);
    w.setRows(12);
    w.create();
    QVERIFY(coverage::writtenPictures(s.plan).size() > 100);
    coverage::Options options;
    options.withFixes = fixes;
    QBENCHMARK {
        const auto report = coverage::checkPlan(s.checkedPlan(), s.optics, options);
        QVERIFY(report);
    }
}

QTEST_APPLESS_MAIN(BenchCoverage)
#include "bench_coverage.moc"
