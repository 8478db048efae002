#include "stitch/alignment.h"

#include <QtTest>

#include <cmath>

using namespace stitch;

Q_DECLARE_METATYPE(Placement)

// The choice between control points and the gimbal's angles, on projects made here: pictures whose
// true placements are known, control points put where both pictures of a pair truly show the same
// direction, and an optimiser's answer stood in for by placements given outright.
class TestAlignment : public QObject {
    Q_OBJECT
  private slots:
    void choosesAndLevels_data();
    void choosesAndLevels();
    void variablesLeaveOneAnchorPerGroup();
};

namespace {

constexpr int width = 400, height = 300;
constexpr double fov = 60;

// A project of pictures placed at `placements`, with `points` control points between each pair
// of `pairs`, where the `truth` placements show the same directions.
QString project(const QVector<Placement> &placements, const QVector<Placement> &truth,
                const QVector<QPair<int, int>> &pairs, const QVector<int> &points) {
    QString text = QStringLiteral("# hugin project file\np f2 w3600 h1800 v360 n\"TIFF_m\"\nm i0\n");
    for (int i = 0; i < placements.size(); ++i)
        text += QStringLiteral("i w%1 h%2 f0 v%3 r%4 p%5 y%6 n\"p%7.jpg\"\n")
                    .arg(width)
                    .arg(height)
                    .arg(i == 0 ? QString::number(fov) : QStringLiteral("=0"))
                    .arg(placements[i].roll, 0, 'g', 17)
                    .arg(placements[i].pitch, 0, 'g', 17)
                    .arg(placements[i].yaw, 0, 'g', 17)
                    .arg(i);
    PtoImage image;
    image.width = width;
    image.height = height;
    image.fov = fov;
    const double focal = width / 2.0 / std::tan(fov / 2 * 3.14159265358979323846 / 180);
    for (int k = 0; k < pairs.size(); ++k) {
        const int a = pairs[k].first, b = pairs[k].second;
        const Rotation ta = placementRotation(truth[a]), tb = placementRotation(truth[b]);
        // Directions between the two pictures' centres, spread up and down.
        for (int n = 0; n < points.value(k); ++n) {
            const double t = 0.35 + 0.3 * (n % 3) / 2.0;
            const double lift = (n - points.value(k) / 2.0) * 4;
            const Vector3 ca = ta * Vector3{0, 0, 1}, cb = tb * Vector3{0, 0, 1};
            const Vector3 mid{ca.x * (1 - t) + cb.x * t, ca.y * (1 - t) + cb.y * t + std::sin(lift / 57.3),
                              ca.z * (1 - t) + cb.z * t};
            const auto pixel = [&](const Rotation &r, double *x, double *y) {
                const Vector3 own = r.transposed() * mid;
                *x = width / 2.0 + focal * own.x / own.z;
                *y = height / 2.0 - focal * own.y / own.z;
            };
            double x1, y1, x2, y2;
            pixel(ta, &x1, &y1);
            pixel(tb, &x2, &y2);
            text += QStringLiteral("c n%1 N%2 x%3 y%4 X%5 Y%6 t0\n")
                        .arg(a)
                        .arg(b)
                        .arg(x1, 0, 'g', 17)
                        .arg(y1, 0, 'g', 17)
                        .arg(x2, 0, 'g', 17)
                        .arg(y2, 0, 'g', 17);
        }
    }
    return text;
}

PtoProject parsed(const QString &text) {
    PtoProject p;
    QString error;
    if (!p.parse(text, &error))
        qWarning() << error;
    return p;
}

// The turn between two placements, degrees.
double apart(const Placement &a, const Placement &b) {
    return turnBetween(placementRotation(a), placementRotation(b));
}

} // namespace

void TestAlignment::choosesAndLevels_data() {
    QTest::addColumn<QVector<Placement>>("truth");
    QTest::addColumn<QVector<int>>("points"); // per pair (0,1), (1,2), (2,3)
    QTest::addColumn<double>("pull");         // how far the optimiser's answer moves picture 1 off the truth
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("byAngles");
    const QVector<Placement> near = {{1, 0.5, -0.5}, {41.5, -1, 1}, {78, 1, 0}, {122, 0, 0.5}};
    const QVector<Placement> farOff = {{1, 0.5, -0.5}, {41.5, -1, 1}, {95, 1, 0}, {122, 0, 0.5}};
    QTest::newRow("every pair tied") << near << QVector<int>{8, 8, 8} << 0.0 << "control points" << 0;
    QTest::newRow("last picture without points")
        << near << QVector<int>{8, 8, 0} << 0.0 << "mixed: 1 picture by angles" << 1;
    QTest::newRow("three points tie no pair")
        << near << QVector<int>{8, 3, 8} << 0.0 << "control points" << 0;
    QTest::newRow("points that disagree") << near << QVector<int>{8, 8, 8} << 2.0 << "gimbal angles" << 4;
    QTest::newRow("a picture further off than a gimbal errs")
        << farOff << QVector<int>{8, 8, 8} << 0.0 << "gimbal angles" << 4;
    QTest::newRow("no point at all") << near << QVector<int>{0, 0, 0} << 0.0 << "gimbal angles" << 4;
}

void TestAlignment::choosesAndLevels() {
    QFETCH(QVector<Placement>, truth);
    QFETCH(QVector<int>, points);
    QFETCH(double, pull);
    QFETCH(QString, method);
    QFETCH(int, byAngles);
    // The gimbal claims round numbers; the truth is off them by up to 3 degrees (17 for farOff).
    const QVector<Placement> gimbal = {{0, 0, 0}, {40, 0, 0}, {80, 0, 0}, {120, 0, 0}};
    const QVector<QPair<int, int>> pairs = {{0, 1}, {1, 2}, {2, 3}};
    const PtoProject placed = parsed(project(gimbal, truth, pairs, points));
    QCOMPARE(placed.points().size(), points[0] + points[1] + points[2]);

    const AlignmentPlan plan = planAlignment(placed, false);
    // The optimiser's answer: the truth as seen from the anchor, which stays where the gimbal put it.
    QVector<Placement> answer = gimbal;
    for (int g = 0; g < plan.anchors.size(); ++g) {
        const int anchor = plan.anchors[g];
        const Rotation shift =
            placementRotation(gimbal[anchor]) * placementRotation(truth[anchor]).transposed();
        for (int i = 0; i < gimbal.size(); ++i)
            if (plan.group[i] == g)
                answer[i] = placementOf(shift * placementRotation(truth[i]));
    }
    answer[1].yaw += pull;
    PtoProject optimised = parsed(project(answer, truth, pairs, points));
    const AlignmentReport report = finishAlignment(placed, plan, &optimised);
    QCOMPARE(report.text(), method);
    QCOMPARE(report.byAngles, byAngles);
    QCOMPARE(report.pictures, 4);

    // Every picture: at its gimbal placement, or tied ones turned so that their claims' mean error
    // is none (here the truth is off the claims by a spread of turns; their mean is what is taken out).
    QVector<Rotation> errors;
    for (int i = 0; i < 4; ++i) {
        const Placement &now = optimised.images()[i].placement;
        if (plan.group[i] < 0 || report.method == AlignmentMethod::GimbalAngles) {
            QVERIFY2(apart(now, gimbal[i]) < 1e-6, qPrintable(QString::number(i)));
            continue;
        }
        errors << placementRotation(gimbal[i]) * placementRotation(now).transposed();
    }
    if (!errors.isEmpty()) {
        QVERIFY2(turnBetween(meanRotation(errors.constData(), errors.size()), Rotation()) < 1e-6,
                 "the tied pictures are not levelled to the gimbal's mean");
        QVERIFY2(report.meanErrorPx < 0.01, qPrintable(QString::number(report.meanErrorPx)));
        QVERIFY(report.controlPoints > 0);
    }
    // The written project holds what the report says.
    PtoProject reread = parsed(optimised.text());
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(reread.images()[i].placement.yaw, optimised.images()[i].placement.yaw);
        QCOMPARE(reread.images()[i].placement.pitch, optimised.images()[i].placement.pitch);
        QCOMPARE(reread.images()[i].placement.roll, optimised.images()[i].placement.roll);
    }
}

void TestAlignment::variablesLeaveOneAnchorPerGroup() {
    const QVector<Placement> gimbal = {{0, 0, 0}, {40, 0, 0}, {80, 0, 0}, {120, 0, 0}};
    // Two groups: (0, 1) and (2, 3); the better tied picture of each stays put.
    const PtoProject placed =
        parsed(project(gimbal, gimbal, {{0, 1}, {1, 2}, {2, 3}}, QVector<int>{6, 2, 9}));
    const AlignmentPlan plan = planAlignment(placed, true);
    QCOMPARE(plan.group, (QVector<int>{0, 0, 1, 1}));
    QCOMPARE(plan.anchors.size(), 2);
    // Picture 1 has the pair's six and two more; picture 2 the pair's nine and two more.
    QCOMPARE(plan.anchors[0], 1);
    QCOMPARE(plan.anchors[1], 2);
    QCOMPARE(plan.variables, (QStringList{QStringLiteral("y0"), QStringLiteral("p0"), QStringLiteral("r0"),
                                          QStringLiteral("y3"), QStringLiteral("p3"), QStringLiteral("r3"),
                                          QStringLiteral("v0")}));
    // Without points nothing moves, the angle of view neither.
    QVERIFY(planAlignment(parsed(project(gimbal, gimbal, {}, {})), true).variables.isEmpty());
}

QTEST_GUILESS_MAIN(TestAlignment)
#include "tst_alignment.moc"
