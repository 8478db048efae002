#include "coverage/cellmarking.h"
#include "coverage/checkgeometry.h"
#include "coverage/frame.h"
#include "coverage/gapfixing.h"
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
    void closeGaps_data();
    void closeGaps();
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

// A sharper lower bound: gaps of which no picture (whole-degree yaw and pitch, no roll, as every
// fix is) touches two need one picture each. The gaps in order of fewest such neighbours, each
// taken when no gap taken before shares a picture with it; the larger of their number and the
// area bound. A picture that touches a gap and other sky holds a cell of the gap's rim, so only
// the rims are looked at.
int exactFixBound(const coverage::Report &r, const coverage::Lens &lens) {
    using namespace coverage;
    const SphereGrid &grid = *r.grid;
    const QVector<int> &gapOf = *r.gapOfCell;
    const size_t gaps = size_t(r.gaps.size());
    // Per band, the rim cells as (index in the band, gap), in order.
    std::vector<std::vector<std::pair<int, int>>> rim(size_t(grid.bands()));
    std::vector<Vec3> sum(gaps);
    for (int c = 0; c < grid.size(); ++c) {
        const int k = gapOf.at(c);
        if (k < 0)
            continue;
        const Vec3 &p = grid.point(c);
        sum[size_t(k)] = {sum[size_t(k)].x + p.x, sum[size_t(k)].y + p.y, sum[size_t(k)].z + p.z};
        bool edge = false;
        grid.forNeighbours(c, [&](int n) { edge = edge || gapOf.at(n) != k; });
        if (edge) {
            const int b = grid.bandOf(c);
            rim[size_t(b)].push_back({c - grid.bandStart(b), k});
        }
    }
    std::vector<Vec3> centre(gaps);
    std::vector<double> extent(gaps, 0);
    for (size_t k = 0; k < gaps; ++k)
        centre[k] = normalized(sum[k]);
    for (int c = 0; c < grid.size(); ++c)
        if (const int k = gapOf.at(c); k >= 0)
            extent[size_t(k)] =
                std::max(extent[size_t(k)], angleDeg(centre[size_t(k)], grid.point(c)) + grid.stepDeg());
    const double cap = Frame(0, 0, 0, lens.foh, lens.fov).capRadiusDeg();
    std::vector<std::vector<unsigned char>> shared(gaps, std::vector<unsigned char>(gaps, 0));
    std::vector<int> touched;
    std::vector<size_t> near;
    for (int pitch = -90; pitch <= 90; ++pitch) {
        SphereGrid::CapWidths widths;
        for (int yaw = -180; yaw < 180; ++yaw) {
            const Frame f(yaw, pitch, 0, lens.foh, lens.fov);
            near.clear();
            for (size_t k = 0; k < gaps; ++k)
                if (angleDeg(f.axis(), centre[k]) <= cap + extent[k])
                    near.push_back(k);
            if (near.size() < 2)
                continue;
            touched.clear();
            grid.forCapRanges(
                f.axis(), f.capRadiusDeg(),
                [&](int band, int first, int last) {
                    const auto &cells = rim[size_t(band)];
                    auto it = std::lower_bound(cells.begin(), cells.end(), std::make_pair(first, -1));
                    for (; it != cells.end() && it->first <= last; ++it)
                        if (std::find(touched.begin(), touched.end(), it->second) == touched.end() &&
                            f.contains(grid.point(grid.bandStart(band) + it->first)))
                            touched.push_back(it->second);
                },
                &widths);
            for (size_t a = 0; a < touched.size(); ++a)
                for (size_t b = 0; b < touched.size(); ++b)
                    shared[size_t(touched[a])][size_t(touched[b])] = 1;
        }
    }
    std::vector<int> degree(gaps, 0);
    for (size_t a = 0; a < gaps; ++a)
        for (size_t b = 0; b < gaps; ++b)
            degree[a] += a != b && shared[a][b];
    std::vector<size_t> order(gaps);
    for (size_t k = 0; k < gaps; ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return degree[a] < degree[b]; });
    std::vector<size_t> alone;
    for (size_t k : order) {
        bool free = true;
        for (size_t a : alone)
            free = free && !shared[k][a];
        if (free)
            alone.push_back(k);
    }
    double area = 0;
    for (const Region &g : r.gaps)
        area += g.areaPercent;
    const double picture = frameSolidAngle(lens.foh, lens.fov) / (4 * kPi) * 100;
    return std::max(int(std::ceil(area / picture - 1e-9)), int(alone.size()));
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

void BenchCoverage::closeGaps_data() {
    QTest::addColumn<int>("plan");
    for (int i = 0; i < int(std::size(kPlans)); ++i)
        QTest::newRow(kPlans[i].name) << i;
}

// The fix computation alone, on the open sky the check leaves: the same pictures as the report's.
void BenchCoverage::closeGaps() {
    using namespace coverage;
    QFETCH(int, plan);
    const AppState s = makePlan(kPlans[plan]);
    coverage::Options options;
    options.withFixes = true;
    const auto report = checkPlan(s.checkedPlan(), s.optics, options);
    QVERIFY(report);
    if (report->gaps.isEmpty())
        QSKIP("the plan leaves no gap");
    const SphereGrid &grid = *report->grid;
    const Lens lens = report->lens;
    std::vector<unsigned char> covered(size_t(grid.size()), 0);
    for (const Picture &p : writtenPictures(s.checkedPlan()))
        markPicture(grid, Frame(p.yaw, p.pitch, p.roll, lens.foh, lens.fov), covered);
    std::vector<std::vector<int>> cells(size_t(report->gaps.size()));
    for (int c = 0; c < grid.size(); ++c)
        if (const int k = report->gapOfCell->at(c); k >= 0)
            cells[size_t(k)].push_back(c);
    std::vector<const std::vector<int> *> gapCells;
    std::vector<Vec3> centres;
    for (int k = 0; k < report->gaps.size(); ++k) {
        gapCells.push_back(&cells[size_t(k)]);
        centres.push_back(direction(report->gaps[k].yaw, report->gaps[k].pitch));
    }
    const double reach = std::min(90.0, double(s.optics.maxGimbal));
    QVector<QVector<Position>> fix;
    QBENCHMARK {
        std::vector<unsigned char> open = covered;
        fix = coverage::closeGaps(grid, gapCells, centres, open, lens, reach);
    }
    QCOMPARE(fix.size(), report->gaps.size());
    for (int k = 0; k < fix.size(); ++k)
        QCOMPARE(fix[k], report->gaps[k].fix);
}

void BenchCoverage::fixCounts() {
    std::vector<double> ratios, exactRatios;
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
        const int exact = exactFixBound(*report, lens);
        const int fixes = report->fixPictureCount();
        // The fix pictures are such pictures: each gap of the bound's set needs its own.
        QVERIFY(exact <= fixes);
        ratios.push_back(double(fixes) / bound);
        exactRatios.push_back(double(fixes) / exact);
        qInfo("%-42s %3d gaps %4d fixes, bound %3d, ratio %.2f; exact bound %3d, ratio %.2f", c.name,
              int(report->gaps.size()), fixes, bound, ratios.back(), exact, exactRatios.back());
    }
    QVERIFY(!ratios.empty());
    std::sort(ratios.begin(), ratios.end());
    std::sort(exactRatios.begin(), exactRatios.end());
    qInfo("fixes over bound: median %.2f, worst %.2f", ratios[ratios.size() / 2], ratios.back());
    qInfo("fixes over exact bound: median %.2f, worst %.2f", exactRatios[exactRatios.size() / 2],
          exactRatios.back());
}

QTEST_APPLESS_MAIN(BenchCoverage)
#include "bench_coverage.moc"
