/*
 * Holds the coverage module's geometry against slower calculations made here. For distances, a
 * test builds a Frame, works out its four corners on its own with corners(), searches the edges
 * for the nearest point with boundaryDistance() and compares that angle with Frame::distanceDeg.
 * For coverage, check() runs on a set of pictures and its percentage must match a cell-by-cell sum
 * over the same standard grid. Both references use Frame::contains, and direction() supplies the
 * view and point directions, so what is compared is the distance and the sum built on them.
 */
#include "coverage/coverage.h"
#include "coverage/frame.h"
#include "coverage/plancoverage.h"
#include "coverage/spheregrid.h"
#include "model/appstate.h"
#include "optics/catalogue.h"
#include "planfixtures.h"
#include "session/plansession.h"

#include <QtTest>

#include <cmath>
#include <random>

using namespace coverage;

// QTest carries table cells as QVariant, so a type needs this declaration before addColumn and
// QFETCH can use it.
Q_DECLARE_METATYPE(QVector<coverage::Picture>)
Q_DECLARE_METATYPE(coverage::Lens)

// The check takes short cuts (pre-built points, cells marked without a test, candidates kept
// between distance look-ups). These tests hold its results against the plain definitions: a cell
// is covered when a picture's frame holds its centre, and a distance is the least angle to the
// frame's boundary.
class TestCoverageGeometry : public QObject {
    Q_OBJECT
  private slots:
    void gridPointsAreTheirDirections();
    // QTest runs a slot once for each row that the slot of the same name ending in _data has
    // added.
    void distanceIsTheLeastAngleToTheBoundary_data();
    void distanceIsTheLeastAngleToTheBoundary();
    void distanceOfRandomPoints();
    void coveredShareCountsEveryCellInsideAPicture_data();
    void coveredShareCountsEveryCellInsideAPicture();
};

namespace {

constexpr double kPi = 3.14159265358979323846;
// Multiplying by this turns degrees into radians; dividing an angle in radians by it gives
// degrees.
constexpr double kRad = kPi / 180.0;

// The point at fraction t of the great-circle arc from a to b. For ends 60 degrees apart and t =
// 0.5, both weights are sin 30 / sin 60 = 0.577. The ends must not be opposite each other, where
// the sine is zero and no single arc exists.
Vec3 slerp(const Vec3 &a, const Vec3 &b, double t) {
    // The dot product of two unit vectors can round to just over 1, and acos would then return
    // NaN.
    const double ang = std::acos(std::clamp(dot(a, b), -1.0, 1.0));
    // Ends that coincide would lead to a division by a sine of zero.
    if (ang < 1e-15)
        return a;
    const double s = std::sin(ang);
    const double wa = std::sin((1 - t) * ang) / s, wb = std::sin(t * ang) / s;
    return normalized({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z});
}

// The frame's corners, the same way round as the picture: the directions of the image corners.
std::vector<Vec3> corners(double yaw, double pitch, double roll, double foh, double fov) {
    const Vec3 f = direction(yaw, pitch);
    const double y = yaw * kRad, p = pitch * kRad;
    // The sideways axis depends on yaw alone, so it is still defined when the picture looks
    // straight up or down. Roll then turns it and the upward axis together about the view
    // direction: at roll 90, r equals u0 and u equals -r0.
    const Vec3 r0{-std::sin(y), std::cos(y), 0};
    const Vec3 u0{-std::sin(p) * std::cos(y), -std::sin(p) * std::sin(y), std::cos(p)};
    const double c = std::cos(roll * kRad), s = std::sin(roll * kRad);
    const Vec3 r{c * r0.x + s * u0.x, c * r0.y + s * u0.y, c * r0.z + s * u0.z};
    const Vec3 u{-s * r0.x + c * u0.x, -s * r0.y + c * u0.y, -s * r0.z + c * u0.z};
    // Half extents of the image on a plane at distance 1. A 60 x 40 degree frame gives 0.577 and
    // 0.364.
    const double th = std::tan(foh / 2 * kRad), tv = std::tan(fov / 2 * kRad);
    std::vector<Vec3> out;
    // The signs go round the outline, so neighbours in the result share an edge, and so do the
    // last and the first. boundaryDistance depends on this order.
    for (auto [sx, sy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
        out.push_back(normalized({f.x + sx * th * r.x + sy * tv * u.x, f.y + sx * th * r.y + sy * tv * u.y,
                                  f.z + sx * th * r.z + sy * tv * u.z}));
    return out;
}

// Least angle from v to the frame's boundary by search along each edge: a coarse walk, then a
// ternary search round the best step (the angle to a great-circle arc has one minimum there).
double boundaryDistance(const Frame &frame, const std::vector<Vec3> &c, const Vec3 &v) {
    if (frame.contains(v))
        return 0;
    double best = 180;
    for (int k = 0; k < 4; ++k) {
        const Vec3 &a = c[size_t(k)];
        const Vec3 &b = c[size_t((k + 1) % 4)];
        // For an edge 60 degrees long one step is 0.03 degrees, which leaves a narrow bracket for
        // the fine search.
        const int steps = 2000;
        int bestStep = 0;
        double edgeBest = 180;
        for (int i = 0; i <= steps; ++i) {
            const double d = angleDeg(v, slerp(a, b, double(i) / steps));
            if (d < edgeBest) {
                edgeBest = d;
                bestStep = i;
            }
        }
        // The bracket reaches one step to either side of the best one and is cut off at the edge's
        // ends. With bestStep 0 it runs from 0 to 0.0005, so a corner can still be the nearest
        // point.
        double lo = std::max(0, bestStep - 1) / double(steps),
               hi = std::min(steps, bestStep + 1) / double(steps);
        for (int i = 0; i < 200; ++i) {
            const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (angleDeg(v, slerp(a, b, m1)) < angleDeg(v, slerp(a, b, m2)))
                hi = m2;
            else
                lo = m1;
        }
        // Keeping the coarse result as well means the fine search can't make the answer worse.
        edgeBest = std::min(edgeBest, angleDeg(v, slerp(a, b, (lo + hi) / 2)));
        best = std::min(best, edgeBest);
    }
    return best;
}

// The covered share the plain way: every cell whose centre some picture holds.
double coveredPercentCellByCell(const QVector<Picture> &pictures, const Lens &lens) {
    // Cells differ in size from band to band, so each counts with its band's share of the sphere
    // instead of as one.
    const SphereGrid &grid = SphereGrid::standard();
    std::vector<Frame> frames;
    for (const Picture &p : pictures)
        frames.emplace_back(p.yaw, p.pitch, p.roll, lens.foh, lens.fov);
    double share = 0;
    for (int b = 0; b < grid.bands(); ++b)
        for (int c = grid.bandStart(b); c < grid.bandStart(b) + grid.bandCount(b); ++c)
            for (const Frame &f : frames)
                if (f.contains(grid.point(c))) {
                    // The loop stops at the first picture that holds the cell; otherwise an
                    // overlap of two pictures would add the cell twice.
                    share += grid.cellShare(b);
                    break;
                }
    return share * 100;
}

} // namespace

void TestCoverageGeometry::gridPointsAreTheirDirections() {
    const SphereGrid coarse(7);
    for (const SphereGrid *grid : {&SphereGrid::standard(), &coarse}) {
        for (int c = 0; c < grid->size(); ++c) {
            const Vec3 expected = direction(grid->yaw(c), grid->pitch(c));
            const Vec3 &p = grid->point(c);
            // Compared without a tolerance: a stored point must have the same doubles as a
            // direction computed afresh from the cell's yaw and pitch.
            if (p.x != expected.x || p.y != expected.y || p.z != expected.z)
                QFAIL(qPrintable(QStringLiteral("cell %1 of %2 bands").arg(c).arg(grid->bands())));
        }
    }
}

void TestCoverageGeometry::distanceIsTheLeastAngleToTheBoundary_data() {
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("roll");
    QTest::addColumn<double>("pointYaw");
    QTest::addColumn<double>("pointPitch");
    // Frame 60 x 40 degrees.
    QTest::newRow("inside") << 0.0 << 0.0 << 0.0 << 10.0 << 5.0;
    QTest::newRow("beside the right edge") << 0.0 << 0.0 << 0.0 << 40.0 << 3.0;
    // The upper edge is a great circle and sinks away from its middle. At yaw 2 it lies at
    // atan(tan 20 * cos 2) = 19.989 degrees, so this point is about 0.011 degrees outside.
    QTest::newRow("just above the upper edge") << 0.0 << 0.0 << 0.0 << 2.0 << 20.0001;
    // The corners lie at yaw 30 and pitch atan(tan 20 * cos 30) = 17.5 degrees, not 20, with
    // either sign.
    QTest::newRow("off a corner") << 0.0 << 0.0 << 0.0 << 45.0 << 35.0;
    QTest::newRow("just off a corner") << 0.0 << 0.0 << 0.0 << 30.001 << -21.0;
    QTest::newRow("behind") << 0.0 << 0.0 << 0.0 << 180.0 << 0.0;
    QTest::newRow("behind, high") << 30.0 << 10.0 << 0.0 << -140.0 << 70.0;
    QTest::newRow("pitched up, below its lower edge") << 90.0 << 50.0 << 0.0 << 90.0 << 25.0;
    QTest::newRow("pitched up, under a lower corner") << 90.0 << 50.0 << 0.0 << 125.0 << 22.0;
    QTest::newRow("turned") << -60.0 << -20.0 << 35.0 << -20.0 << -45.0;
    // Straight up, yaw no longer moves the view direction but still turns the frame about it.
    QTest::newRow("at the zenith") << 45.0 << 90.0 << 0.0 << -120.0 << 40.0;
    QTest::newRow("at the nadir") << 0.0 << -90.0 << 0.0 << 170.0 << -55.0;
}

void TestCoverageGeometry::distanceIsTheLeastAngleToTheBoundary() {
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    QFETCH(double, roll);
    QFETCH(double, pointYaw);
    QFETCH(double, pointPitch);
    const Frame frame(yaw, pitch, roll, 60, 40);
    const Vec3 v = direction(pointYaw, pointPitch);
    const double expected = boundaryDistance(frame, corners(yaw, pitch, roll, 60, 40), v);
    const double got = frame.distanceDeg(v);
    QVERIFY2(std::abs(got - expected) < 1e-7,
             qPrintable(QStringLiteral("%1 instead of %2").arg(got, 0, 'g', 12).arg(expected, 0, 'g', 12)));
}

void TestCoverageGeometry::distanceOfRandomPoints() {
    // The fixed seed makes a failure repeat on the next run.
    std::mt19937 rng(20260301);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 150; ++i) {
        // About half the frames stay level; the others draw a second number for a roll of up to 90
        // degrees.
        const double yaw = u(rng) * 360 - 180, pitch = u(rng) * 180 - 90,
                     roll = u(rng) < 0.5 ? 0 : u(rng) * 90;
        const double foh = 10 + u(rng) * 110, fov = 10 + u(rng) * 100;
        const Frame frame(yaw, pitch, roll, foh, fov);
        // The arc sine spreads the points evenly over the sphere: a draw of 0.75 gives asin(0.5),
        // pitch 30. An even spread of pitch would crowd them at the poles.
        const Vec3 v = direction(u(rng) * 360 - 180, std::asin(u(rng) * 2 - 1) / kRad);
        const double expected = boundaryDistance(frame, corners(yaw, pitch, roll, foh, fov), v);
        const double got = frame.distanceDeg(v);
        if (std::abs(got - expected) >= 1e-7)
            QFAIL(qPrintable(QStringLiteral("frame %1 %2 %3 %4x%5: %6 instead of %7")
                                 .arg(yaw)
                                 .arg(pitch)
                                 .arg(roll)
                                 .arg(foh)
                                 .arg(fov)
                                 .arg(got, 0, 'g', 12)
                                 .arg(expected, 0, 'g', 12)));
    }
}

void TestCoverageGeometry::coveredShareCountsEveryCellInsideAPicture_data() {
    QTest::addColumn<QVector<Picture>>("pictures");
    QTest::addColumn<Lens>("lens");
    QTest::newRow("one picture") << QVector<Picture>{{10, 20, 0}} << Lens{70, 50};
    QTest::newRow("zenith and nadir pictures") << QVector<Picture>{{0, 90, 0}, {37, -90, 0}} << Lens{80, 60};
    QTest::newRow("turned pictures") << QVector<Picture>{{-170, 5, 30}, {100, -40, 75}, {3, 60, 10}}
                                     << Lens{90, 40};
    // The two 3 x 2 degree frames are shifted by 2 and 1 degrees, so they overlap in a small patch
    // that must count once.
    QTest::newRow("narrow lens") << QVector<Picture>{{0, 0, 0}, {2, 1, 0}} << Lens{3, 2};

    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    QVector<Picture> scattered;
    for (int i = 0; i < 40; ++i)
        scattered.append({std::floor(u(rng) * 360 - 180), std::floor(u(rng) * 180 - 90),
                          i % 3 ? 0.0 : std::floor(u(rng) * 90)});
    QTest::newRow("scattered") << scattered << Lens{55, 40};

    for (const char *camera : {"X3", "AI3T"}) {
        // The session works on s, so the finished plan and the lens angles are read from s after
        // create().
        AppState s = planfixtures::freshState();
        PlanSession w(s);
        w.setCamera(cameraIndex(QString::fromLatin1(camera)));
        w.setZenith(3);
        w.setColumns(25);
        w.setRows(12);
        w.create();
        QTest::newRow(qPrintable(QStringLiteral("%1 25 x 12").arg(QLatin1String(camera))))
            << writtenPictures(s.plan) << Lens{s.optics.horizontalField, s.optics.verticalField};
    }
}

void TestCoverageGeometry::coveredShareCountsEveryCellInsideAPicture() {
    QFETCH(QVector<Picture>, pictures);
    QFETCH(Lens, lens);
    const Report report = check(pictures, lens, 20);
    const double expected = coveredPercentCellByCell(pictures, lens);
    // Both sides add up the same cell shares, so only rounding may differ; one wrongly marked cell
    // would exceed this tolerance.
    QVERIFY2(std::abs(report.coveredPercent - expected) < 1e-9,
             qPrintable(QStringLiteral("%1 instead of %2")
                            .arg(report.coveredPercent, 0, 'g', 15)
                            .arg(expected, 0, 'g', 15)));
}

// Runs the tests without an application object. The moc file is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TestCoverageGeometry)
#include "tst_coveragegeometry.moc"
