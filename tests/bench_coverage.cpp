#include "coverage/frame.h"
#include "coverage/plancoverage.h"
#include "coverage/spheregrid.h"
#include "model/appstate.h"
#include "optics/catalogue.h"
#include "plans/presets.h"
#include "session/plansession.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

// The coverage check of the largest plans: 25 columns, 12 rows, nadir and 9 zenith pictures
// (310 pictures in the Litchi column plan, which shoots every row of every column), and of plans
// with gaps. The window checks every plan as it is made, so one check must stay well under a
// frame's worth of time. fixCounts prints, per plan with gaps, the fix pictures against a lower
// bound: the larger of the gaps' area over one picture's, and the number of gaps that lie too far
// apart for one picture to see two.
class BenchCoverage : public QObject {
    Q_OBJECT
  private slots:
    void check_data();
    void check();
    void fixCounts();
};

namespace {

struct PlanCase {
    const char *name;
    const char *camera;
    int app;
    int zenith;
    int columns = 25, rows = 12; // 0: Optimize's suggestion
    int overlap = 30;
    bool portrait = false;
    const char *preset = nullptr;
    int zoom = 24;
};

const PlanCase kPlans[] = {
    {"X3 Litchi up-down", "X3", 0, 3},
    {"AI3T Litchi up-down", "AI3T", 0, 3},
    {"M4PT Litchi up-down", "M4PT", 0, 3},
    {"AI3T skarvel left-right", "AI3T", 3, 3},
    {"ZOO preset at 50 mm", "X3", 3, 0, 0, 0, 30, false, "ZOO", 50},
    {"ZOO preset at 75 mm", "X3", 3, 0, 0, 0, 30, false, "ZOO", 75},
    {"M4PT skarvel left-right, 20 %, portrait", "M4PT", 3, 0, 0, 0, 20, true},
    {"AI3T skarvel split, 2 zenith", "AI3T", 4, 1, 0, 0},
    {"SPA skarvel left-right, 2 zenith", "SPA", 3, 1, 0, 0},
};

AppState makePlan(const PlanCase &c) {
    AppState s = AppState::startValues(fixedClock(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9))));
    PlanSession w(s);
    w.setCamera(cameraIndex(QString::fromLatin1(c.camera)));
    w.setOverlap(c.overlap);
    w.setPortrait(c.portrait);
    w.setZenith(c.zenith);
    w.setApp(c.app);
    w.optimize();
    if (c.columns > 0)
        w.setColumns(c.columns);
    if (c.rows > 0)
        w.setRows(c.rows);
    if (c.preset) {
        w.setZoom(c.zoom);
        w.loadPreset(*presets::byCode(QString::fromLatin1(c.preset)));
    } else {
        w.create();
    }
    return s;
}

// The lower bound of a report's fix pictures (see the class comment). Two gaps lie too far apart
// when their cells' bounding caps lie farther apart than a picture's diagonal.
int fixBound(const coverage::Report &r, const coverage::Lens &lens) {
    using namespace coverage;
    double area = 0;
    for (const Region &g : r.gaps)
        area += g.areaPercent;
    const double picture = frameSolidAngle(lens.foh, lens.fov) / (4 * 3.14159265358979323846) * 100;
    const int byArea = int(std::ceil(area / picture - 1e-9));
    const SphereGrid &grid = *r.grid;
    std::vector<Vec3> sum(size_t(r.gaps.size()));
    for (int c = 0; c < grid.size(); ++c)
        if (const int k = r.gapOfCell->at(c); k >= 0) {
            sum[size_t(k)].x += grid.point(c).x;
            sum[size_t(k)].y += grid.point(c).y;
            sum[size_t(k)].z += grid.point(c).z;
        }
    std::vector<Vec3> centre(sum.size());
    std::vector<double> extent(sum.size(), 0);
    for (size_t k = 0; k < sum.size(); ++k)
        centre[k] = normalized(sum[k]);
    for (int c = 0; c < grid.size(); ++c)
        if (const int k = r.gapOfCell->at(c); k >= 0)
            extent[size_t(k)] =
                std::max(extent[size_t(k)], angleDeg(centre[size_t(k)], grid.point(c)) + grid.stepDeg());
    const double diagonal = 2 * Frame(0, 0, 0, lens.foh, lens.fov).capRadiusDeg();
    std::vector<size_t> apart;
    for (size_t k = 0; k < sum.size(); ++k) {
        bool far = true;
        for (size_t a : apart)
            far = far && angleDeg(centre[k], centre[a]) - extent[k] - extent[a] > diagonal;
        if (far)
            apart.push_back(k);
    }
    return std::max(byArea, int(apart.size()));
}

} // namespace

void BenchCoverage::check_data() {
    QTest::addColumn<int>("plan");
    QTest::addColumn<bool>("fixes");
    for (int i = 0; i < int(std::size(kPlans)); ++i) {
        QTest::newRow(kPlans[i].name) << i << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, with fixes").arg(QLatin1String(kPlans[i].name))))
            << i << true;
    }
}

void BenchCoverage::check() {
    QFETCH(int, plan);
    QFETCH(bool, fixes);
    const AppState s = makePlan(kPlans[plan]);
    QVERIFY(coverage::writtenPictures(s.plan).size() > 10);
    coverage::Options options;
    options.withFixes = fixes;
    QBENCHMARK {
        const auto report = coverage::checkPlan(s.checkedPlan(), s.optics, options);
        QVERIFY(report);
    }
}

void BenchCoverage::fixCounts() {
    std::vector<double> ratios;
    for (const PlanCase &c : kPlans) {
        const AppState s = makePlan(c);
        coverage::Options options;
        options.withFixes = true;
        const auto report = coverage::checkPlan(s.checkedPlan(), s.optics, options);
        QVERIFY(report);
        if (report->gaps.isEmpty())
            continue;
        const coverage::Lens lens{s.optics.horizontalField, s.optics.verticalField};
        const int bound = fixBound(*report, lens);
        ratios.push_back(double(report->fixPictureCount()) / bound);
        qInfo("%-42s %3d gaps %4d fixes, bound %3d, ratio %.2f", c.name, int(report->gaps.size()),
              report->fixPictureCount(), bound, ratios.back());
    }
    QVERIFY(!ratios.empty());
    std::sort(ratios.begin(), ratios.end());
    qInfo("fixes over bound: median %.2f, worst %.2f", ratios[ratios.size() / 2], ratios.back());
}

QTEST_APPLESS_MAIN(BenchCoverage)
#include "bench_coverage.moc"
