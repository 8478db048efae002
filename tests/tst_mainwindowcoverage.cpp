#include "coverage/plancoverage.h"
#include "model/appstate.h"
#include "optics/catalogue.h"
#include "session/plansession.h"
#include "shell/coveragestatusfield.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

// The window's side of the coverage check: the red gaps on the preview, the status field and
// its tooltip, the switch that hides the gaps (for this run only) and the
// command that closes them.
class TestMainWindowCoverage : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void gapIsPaintedRedAndNamedInTheStatusField();
    void completePlanShowsNothing();
    void showSwitchHidesTheGapsForThisRunOnly();
    void closeCommandAddsThePicturesAndClearsTheGaps();

  private:
    template <typename T> T *child(const char *name) { return m_window->findChild<T *>(QLatin1String(name)); }
    // The preview's pixel at a plan direction (yaw 0 in the middle of the area).
    QColor pixelAt(const QImage &shot, double yaw, double pitch) const;
    void makeSparkPlanWithTwoZenith();

    AppState m_state;
    MainWindow *m_window = nullptr;
};

void TestMainWindowCoverage::initTestCase() {
    Q_INIT_RESOURCE(images);
}

void TestMainWindowCoverage::init() {
    m_state = AppState::startValues(fixedClock(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9))));
    m_state.SYSTEM = QStringLiteral("Linux");
    m_window = new MainWindow(m_state);
}

void TestMainWindowCoverage::cleanup() {
    delete m_window;
    m_window = nullptr;
}

QColor TestMainWindowCoverage::pixelAt(const QImage &shot, double yaw, double pitch) const {
    const QWidget *area = m_window->findChild<QWidget *>(QStringLiteral("widget"));
    const QPoint corner = m_window->previewOrigin();
    const double scale = area->width() / 360.0;
    const double x = corner.x() + (yaw + 180) * scale;
    const double y = corner.y() + (90 - pitch) * scale;
    return shot.pixelColor(int(x), int(y));
}

void TestMainWindowCoverage::makeSparkPlanWithTwoZenith() {
    child<QComboBox>("comboBox_D")->setCurrentIndex(cameraIndex(QStringLiteral("SPA")));
    child<QComboBox>("comboBox_Z")->setCurrentIndex(1); // 2 zenith pictures: a plan with a ring gap
}

void TestMainWindowCoverage::gapIsPaintedRedAndNamedInTheStatusField() {
    makeSparkPlanWithTwoZenith();
    const QImage shot = m_window->grab().toImage();
    const auto report = coverage::checkPlan(m_state.checkedPlan(), m_state.optics);
    QVERIFY(report && report->gaps.size() == 1);
    const coverage::Region &gap = report->gaps.first();
    const QColor inGap = pixelAt(shot, gap.yaw, gap.pitch);
    QVERIFY2(inGap.red() > inGap.green() + 60 && inGap.red() > inGap.blue() + 60, qPrintable(inGap.name()));
    // Covered sky keeps its footprint colours.
    const QColor covered = pixelAt(shot, 10, -20);
    QVERIFY2(!(covered.red() > covered.green() + 60 && covered.red() > covered.blue() + 60),
             qPrintable(covered.name()));

    const QString field = m_window->coverageStatusField()->text();
    QVERIFY2(field.startsWith(QLatin1String("Coverage 83.")), qPrintable(field));
    QVERIFY2(field.contains(QLatin1String(" % of the sphere, a gap 28.")), qPrintable(field));
    QVERIFY(field.endsWith(QLatin1String(" degrees across")));
    const QString tip = m_window->coverageStatusField()->toolTip();
    QVERIFY(tip.contains(QLatin1String("Gap at yaw")));
    QVERIFY(tip.contains(QLatin1String("Row 0: 7 pictures")));
    QVERIFY(m_window->closeCoverageGapsAction()->isEnabled());
}

void TestMainWindowCoverage::completePlanShowsNothing() {
    // The start-up camera's row plan: complete but for the open top the user chose.
    child<QComboBox>("comboBox_P")->setCurrentIndex(1);
    child<QComboBox>("comboBox_P")->setCurrentIndex(3);
    const QImage shot = m_window->grab().toImage();
    // The open top is named with its size: the plan leaves it unshot.
    QCOMPARE(m_window->coverageStatusField()->text(),
             QStringLiteral("Coverage 94.1 % of the sphere, no gap, 5.9 % open round the zenith"));
    // The chosen cap is not painted.
    const QColor top = pixelAt(shot, 0, 85);
    QVERIFY2(!(top.red() > top.green() + 60 && top.red() > top.blue() + 60), qPrintable(top.name()));
    QVERIFY(m_window->coverageStatusField()->toolTip().contains(QLatin1String("Open zenith cap")));
    QVERIFY(!m_window->closeCoverageGapsAction()->isEnabled());
}

void TestMainWindowCoverage::showSwitchHidesTheGapsForThisRunOnly() {
    QVERIFY(m_window->showCoverageGapsAction()->isChecked()); // on by default
    makeSparkPlanWithTwoZenith();
    const auto report = coverage::checkPlan(m_state.checkedPlan(), m_state.optics);
    const coverage::Region gap = report->gaps.first();
    const QImage shown = m_window->grab().toImage();
    m_window->showCoverageGapsAction()->trigger();
    QVERIFY(!m_window->showCoverageGapsAction()->isChecked());
    const QImage hiddenShot = m_window->grab().toImage();
    // In the gap the red layer is gone, leaving the background: less red against green.
    // A degree into the gap: its centre may lie on the red meridian at yaw -180.
    const double yaw = gap.yaw + qMin(1.0, gap.radiusDeg / 2);
    const QColor was = pixelAt(shown, yaw, gap.pitch);
    const QColor hidden = pixelAt(hiddenShot, yaw, gap.pitch);
    QVERIFY2(was != hidden, qPrintable(hidden.name()));
    QVERIFY2(was.red() - was.green() > hidden.red() - hidden.green(), qPrintable(was.name() + hidden.name()));
    // Covered sky looks the same either way.
    QCOMPARE(pixelAt(hiddenShot, 10, -20), pixelAt(shown, 10, -20));
    // The field still reports the gap.
    QVERIFY(m_window->coverageStatusField()->text().contains(QLatin1String("a gap")));

    // Nothing is kept between runs: a new window shows the gaps again.
    delete m_window;
    m_window = new MainWindow(m_state);
    QVERIFY(m_window->showCoverageGapsAction()->isChecked());
}

void TestMainWindowCoverage::closeCommandAddsThePicturesAndClearsTheGaps() {
    makeSparkPlanWithTwoZenith();
    m_window->grab();
    const int before = coverage::writtenPictures(m_state.plan).size();
    const QString xml = m_window->session().xmlText();
    m_window->closeCoverageGapsAction()->trigger();
    const int after = coverage::writtenPictures(m_state.plan).size();
    QVERIFY(after > before);
    QVERIFY(
        m_window->statusBar()->currentMessage().contains(QStringLiteral("%1 picture").arg(after - before)));
    QVERIFY(m_window->session().xmlText().startsWith(xml.left(xml.size() - 24)));
    m_window->grab();
    QCOMPARE(m_window->coverageStatusField()->text(), QStringLiteral("Coverage 100 % of the sphere, no gap"));
    QCOMPARE(child<QWidget>("textEdit")->property("plainText").toString(), m_window->session().xmlText());
}

QTEST_MAIN(TestMainWindowCoverage)
#include "tst_mainwindowcoverage.moc"
