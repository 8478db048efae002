#include "coverage/coverage.h"
#include "coverage/coveragejson.h"
#include "coverage/frame.h"
#include "coverage/plancoverage.h"
#include "coverage/spheregrid.h"
#include "model/appstate.h"
#include "optics/catalogue.h"
#include "planfixtures.h"
#include "plans/flightscript.h"
#include "plans/presets.h"
#include "plans/xmlwriter.h"
#include "session/plansession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

using namespace coverage;

Q_DECLARE_METATYPE(QVector<coverage::Picture>)
Q_DECLARE_METATYPE(coverage::Lens)

// Hand-made plans whose coverage is known in closed form, and plans of the generators whose gaps
// are known from the way their rows are laid out.
class TestCoverage : public QObject {
    Q_OBJECT
  private slots:
    void coveredShare_data();
    void coveredShare();
    void missingPictureOfARingIsAGapOfKnownRadius();
    void classification_data();
    void classification();
    void rowOverlap_data();
    void rowOverlap();
    void narrowDipBetweenRows();
    void gapRadiusIsItsFarthestPoint_data();
    void gapRadiusIsItsFarthestPoint();
    void rowOverlapIsTheLeastOnEveryMeridian_data();
    void rowOverlapIsTheLeastOnEveryMeridian();
    void pictureOffItsRowPitch_data();
    void pictureOffItsRowPitch();
    void fixClosesTheGap_data();
    void fixClosesTheGap();
    void fixesClosePlansWithFewerPictures_data();
    void fixesClosePlansWithFewerPictures();
    void planGaps_data();
    void planGaps();
    void appendedPicturesFollowThePlan();
    void importWithoutCatalogueCameraIsNotChecked();
    void importWithoutCatalogueCameraTakesTheImagesAngles();
    void pictureWithItsOwnFrame_data();
    void pictureWithItsOwnFrame();
    void jsonFields();
};

namespace {

constexpr double kPi = 3.14159265358979323846;

double framePercent(double a, double b) {
    return frameSolidAngle(a, b) / (4 * kPi) * 100;
}

// n pictures at pitch 0 whose side edges touch: each side edge is a meridian plane, so they
// neither overlap nor leave anything between them.
QVector<Picture> touchingRow(int n, int skip = -1) {
    QVector<Picture> row;
    for (int i = 0; i < n; ++i)
        if (i != skip)
            row.append({-180 + i * 360.0 / n, 0, 0});
    return row;
}

QVector<Picture> ringWithHoleAndPoles() {
    QVector<Picture> pictures = touchingRow(6, 2);
    pictures += QVector<Picture>{{0, 90, 0}, {90, 90, 0}, {0, -90, 0}, {90, -90, 0}};
    return pictures;
}

// Application indices of the app selector, camera by code.
enum App { LitchiUpDown = 0, LitchiLeftRight = 1, SkarvelUpDown = 2, SkarvelLeftRight = 3, SkarvelSplit = 4 };

struct PlanSpec {
    const char *camera;
    int app;
    int zenithIndex; // 0..3
    bool nadir = true;
    int maxGimbal = -1;
};

// The window's state after choosing the camera, app and zenith, as a user does.
AppState makePlan(const PlanSpec &spec) {
    AppState s = planfixtures::freshState();
    PlanSession w(s);
    w.setCamera(cameraIndex(QString::fromLatin1(spec.camera)));
    w.setNadir(spec.nadir);
    w.setZenith(spec.zenithIndex);
    w.setApp(spec.app);
    if (spec.maxGimbal >= 0)
        w.setMaxGimbal(spec.maxGimbal);
    w.create();
    return s;
}

// A plan as the user makes it, with the overlap box and the portrait box set.
AppState makePlan(const PlanSpec &spec, int overlap, bool portrait) {
    AppState s = planfixtures::freshState();
    PlanSession w(s);
    w.setCamera(cameraIndex(QString::fromLatin1(spec.camera)));
    w.setOverlap(overlap);
    w.setPortrait(portrait);
    w.setNadir(spec.nadir);
    w.setZenith(spec.zenithIndex);
    w.setApp(spec.app);
    w.optimize(); // the counts that the overlap and the portrait turn suggest, as orbisk-plan takes them
    w.create();
    return s;
}

AppState presetPlan(const char *code, int zoom) {
    AppState s = makePlan({"X3", SkarvelLeftRight, 0});
    PlanSession w(s);
    w.setZoom(zoom);
    w.loadPreset(*presets::byCode(QString::fromLatin1(code)));
    return s;
}

AppState importPlan(const char *folder) {
    AppState s = planfixtures::freshState();
    PlanSession w(s);
    w.importFolder(QStringLiteral(ORBISK_TEST_DATA "/import/") + QLatin1String(folder));
    return s;
}

// The least overlap between two rows by brute force: every meridian a hundredth of a degree
// apart, each row's pictures' spans on it joined where they touch, the joined span that holds the
// row's pitch taken. Degrees; none where the rows never meet one meridian.
std::optional<double> leastOverlapOnMeridians(const QVector<Picture> &pictures, const Lens &lens,
                                              double upperPitch, double lowerPitch) {
    auto rowSpanAt = [&](double rowPitch, double yaw, double *lo, double *hi) {
        std::vector<std::pair<double, double>> spans;
        for (const Picture &p : pictures) {
            if (std::abs(p.pitch - rowPitch) > 3)
                continue;
            double l, h;
            if (Frame(p.yaw, p.pitch, p.roll, lens.foh, lens.fov).meridianSpan(yaw, &l, &h))
                spans.push_back({l, h});
        }
        std::sort(spans.begin(), spans.end());
        for (size_t i = 0; i < spans.size(); ++i) {
            double l = spans[i].first, h = spans[i].second;
            while (i + 1 < spans.size() && spans[i + 1].first <= h + 1e-9)
                h = std::max(h, spans[++i].second);
            if (l - 1e-9 <= rowPitch && rowPitch <= h + 1e-9) {
                *lo = l;
                *hi = h;
                return true;
            }
        }
        return false;
    };
    std::optional<double> least;
    auto overlapAt = [&](double yaw) -> std::optional<double> {
        double ul, uh, ll, lh;
        if (rowSpanAt(upperPitch, yaw, &ul, &uh) && rowSpanAt(lowerPitch, yaw, &ll, &lh))
            return lh - ul;
        return std::nullopt;
    };
    auto take = [&](const std::optional<double> &o) {
        if (o && (!least || *o < *least))
            least = o;
    };
    constexpr double kStep = 0.01;
    std::optional<double> previous = overlapAt(-180);
    double bestYaw = -180;
    for (int k = 1; k <= 36000; ++k) {
        const double yaw = -180 + k * kStep;
        const auto o = overlapAt(yaw);
        if (o && (!least || *o < *least))
            bestYaw = yaw;
        take(o);
        // Where a row stops meeting the meridians its span shrinks steeply: the last meridian
        // that meets both rows, by bisection.
        if (bool(o) != bool(previous)) {
            double in = o ? yaw : yaw - kStep, out = o ? yaw - kStep : yaw;
            for (int i = 0; i < 60; ++i) {
                const double mid = (in + out) / 2;
                (overlapAt(mid) ? in : out) = mid;
            }
            take(overlapAt(in));
        }
        previous = o;
    }
    for (int i = -100; i <= 100; ++i)
        take(overlapAt(bestYaw + i * kStep / 100));
    return least;
}

} // namespace

Q_DECLARE_METATYPE(PlanSpec)

void TestCoverage::coveredShare_data() {
    QTest::addColumn<QVector<Picture>>("pictures");
    QTest::addColumn<Lens>("lens");
    QTest::addColumn<double>("exactPercent");

    QTest::newRow("one picture at the horizon")
        << QVector<Picture>{{0, 0, 0}} << Lens{60, 40} << framePercent(60, 40);
    QTest::newRow("one wide picture pitched up")
        << QVector<Picture>{{37, 50, 0}} << Lens{83.97, 67.14} << framePercent(83.97, 67.14);
    QTest::newRow("one picture over the zenith")
        << QVector<Picture>{{10, 90, 0}} << Lens{50, 40} << framePercent(50, 40);
    QTest::newRow("one picture turned about its axis")
        << QVector<Picture>{{-120, -35, 30}} << Lens{28.84, 19.45} << framePercent(28.84, 19.45);
    QTest::newRow("one picture across the seam")
        << QVector<Picture>{{-180, 10, 0}} << Lens{90, 60} << framePercent(90, 60);
    QTest::newRow("row of 6 touching") << touchingRow(6) << Lens{60, 40} << 6 * framePercent(60, 40);
    QTest::newRow("row of 9 touching, tall") << touchingRow(9) << Lens{40, 120} << 9 * framePercent(40, 120);
    QTest::newRow("ring of 6 with one missing")
        << touchingRow(6, 2) << Lens{60, 40} << 5 * framePercent(60, 40);
    QTest::newRow("the same picture twice")
        << QVector<Picture>{{0, 0, 0}, {0, 0, 0}} << Lens{60, 40} << framePercent(60, 40);
}

void TestCoverage::coveredShare() {
    QFETCH(QVector<Picture>, pictures);
    QFETCH(Lens, lens);
    QFETCH(double, exactPercent);
    const Report r = check(pictures, lens, 30);
    QVERIFY2(std::abs(r.coveredPercent - exactPercent) < 0.3,
             qPrintable(QStringLiteral("%1 against %2").arg(r.coveredPercent).arg(exactPercent)));
    // Everything not covered is in some region, and nothing twice.
    double open = r.chosenPercent();
    for (const Region &g : r.gaps)
        open += g.areaPercent;
    QVERIFY(std::abs(open + r.coveredPercent - 100) < 1e-6);
}

void TestCoverage::missingPictureOfARingIsAGapOfKnownRadius() {
    // Six tall pictures round the horizon, each pole covered by two pictures a quarter turn
    // apart that overlap the row all round; the third picture left out leaves a hole whose middle
    // (yaw -60, pitch 0) lies 30 degrees from its neighbours' side edges (meridians), and more
    // than 40 degrees from the pole pictures.
    const Report r = check(ringWithHoleAndPoles(), Lens{60, 120}, 30);
    QCOMPARE(r.gaps.size(), 1);
    QVERIFY(r.chosenCaps.isEmpty());
    const Region &g = r.gaps.first();
    QVERIFY2(std::abs(g.radiusDeg - 30) < 0.5, qPrintable(QString::number(g.radiusDeg)));
    QVERIFY2(std::abs(g.yaw - -60) < 1 && std::abs(g.pitch) < 1,
             qPrintable(QStringLiteral("%1 %2").arg(g.yaw).arg(g.pitch)));
    QCOMPARE(g.pole, Pole::None);
    QVERIFY(!g.chosen);
}

void TestCoverage::classification_data() {
    QTest::addColumn<QVector<Picture>>("pictures");
    QTest::addColumn<Lens>("lens");
    QTest::addColumn<int>("gaps");
    QTest::addColumn<QString>("chosen"); // poles of the chosen caps, in order

    // A full ring at the horizon: both open caps stay inside its centre line.
    QTest::newRow("full ring: two chosen caps")
        << touchingRow(6) << Lens{60, 40} << 0 << QStringLiteral("zenith nadir");
    // One picture missing joins the caps through the hole: not a cap, a gap.
    QTest::newRow("ring with a hole: one gap") << touchingRow(6, 0) << Lens{60, 40} << 1 << QString();
    // A zenith picture that does not reach the row: the open ring is a gap though it holds no pole.
    QVector<Picture> withZenith = touchingRow(6);
    withZenith.append({0, 90, 0});
    QTest::newRow("zenith picture short of the row")
        << withZenith << Lens{60, 40} << 1 << QStringLiteral("nadir");
    // Upper row too sparse: the open top reaches down between its pictures, past its centre line,
    // to the full ring below; the open bottom stays below the ring's centre line.
    QVector<Picture> sparseTop = touchingRow(9);
    for (int i = 0; i < 6; ++i)
        sparseTop.append({i * 60.0, 30, 0});
    QTest::newRow("open top reaching between the top row")
        << sparseTop << Lens{40, 40} << 1 << QStringLiteral("nadir");
}

void TestCoverage::classification() {
    QFETCH(QVector<Picture>, pictures);
    QFETCH(Lens, lens);
    QFETCH(int, gaps);
    QFETCH(QString, chosen);
    const Report r = check(pictures, lens, 30);
    QCOMPARE(r.gaps.size(), gaps);
    QStringList poles;
    for (const Region &c : r.chosenCaps)
        poles << (c.pole == Pole::Zenith ? QStringLiteral("zenith") : QStringLiteral("nadir"));
    QCOMPARE(poles.join(QLatin1Char(' ')), chosen);
}

void TestCoverage::rowOverlap_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<Lens>("lens");
    QTest::addColumn<double>("along");   // expected along the upper row
    QTest::addColumn<double>("between"); // expected between the rows at +pitch and -pitch

    // Along the horizon a picture is FOH wide, so neighbours 360/n apart overlap by 1 - 360/(n FOH).
    // Between a row at +p and its mirror at -p, both at the same yaws: on the meridian theta from a
    // picture's axis the lower edge of the upper picture lies at -atan(cos theta tan(FOV/2 - p)),
    // so the overlap is 2 atan(cos theta tan(FOV/2 - p)), smallest half-way between two pictures.
    auto between = [](int n, double p, double fov) {
        return 2 * std::atan(std::cos(kPi / n) * std::tan((fov / 2 - p) * kPi / 180)) * 180 / kPi / fov * 100;
    };
    QTest::newRow("6 at 0") << 6 << 0.0 << Lens{84, 60} << (1 - 360.0 / (6 * 84)) * 100 << 100.0;
    QTest::newRow("8 at 0, tight") << 8 << 0.0 << Lens{50, 40} << (1 - 360.0 / (8 * 50)) * 100 << 100.0;
    QTest::newRow("6 at +-20") << 6 << 20.0 << Lens{90, 60} << -999.0 << between(6, 20, 60);
    QTest::newRow("12 at +-15") << 12 << 15.0 << Lens{40, 50} << -999.0 << between(12, 15, 50);
}

void TestCoverage::rowOverlap() {
    QFETCH(int, n);
    QFETCH(double, pitch);
    QFETCH(Lens, lens);
    QFETCH(double, along);
    QFETCH(double, between);
    QVector<Picture> pictures;
    for (int i = 0; i < n; ++i) {
        pictures.append({-180 + i * 360.0 / n, pitch, 0});
        if (pitch != 0)
            pictures.append({-180 + i * 360.0 / n, -pitch, 0});
    }
    const Report r = check(pictures, lens, 30);
    QCOMPARE(r.rows.size(), pitch != 0 ? 2 : 1);
    QCOMPARE(r.rows.first().pictures, n);
    if (along > -999) {
        QVERIFY(r.rows.first().alongPercent);
        QVERIFY2(std::abs(*r.rows.first().alongPercent - along) < 0.1,
                 qPrintable(QStringLiteral("%1 against %2").arg(*r.rows.first().alongPercent).arg(along)));
    }
    if (pitch != 0) {
        QVERIFY(r.rows[0].belowPercent && r.rows[1].abovePercent);
        QCOMPARE(*r.rows[0].belowPercent, *r.rows[1].abovePercent);
        QVERIFY2(std::abs(*r.rows[0].belowPercent - between) < 0.2,
                 qPrintable(QStringLiteral("%1 against %2").arg(*r.rows[0].belowPercent).arg(between)));
        QVERIFY(!r.rows[0].abovePercent);
        QVERIFY(*r.rows[0].overlapPercent() <= *r.rows[0].belowPercent);
    }
}

void TestCoverage::narrowDipBetweenRows() {
    // Portrait pictures of the Mini 4 Pro tele at 20 % overlap: between the rows at +47 and +24
    // the overlap dips to 5.48 % near yaw 167.5, in a trough under two degrees wide.
    const AppState s = makePlan({"M4PT", SkarvelLeftRight, 0}, 20, true);
    const auto r = checkPlan(s.checkedPlan(), s.optics);
    QVERIFY(r);
    bool found = false;
    for (int k = 0; k + 1 < r->rows.size(); ++k)
        if (r->rows[k].pitch == 47 && r->rows[k + 1].pitch == 24) {
            found = true;
            QVERIFY(r->rows[k].belowPercent);
            QVERIFY2(std::abs(*r->rows[k].belowPercent - 5.48) < 0.005,
                     qPrintable(QString::number(*r->rows[k].belowPercent)));
        }
    QVERIFY(found);
}

void TestCoverage::gapRadiusIsItsFarthestPoint_data() {
    QTest::addColumn<QVector<Picture>>("pictures");
    QTest::addColumn<Lens>("lens");
    auto add = [](const char *name, const AppState &s) {
        QTest::newRow(name) << writtenPictures(s.plan)
                            << Lens{s.optics.horizontalField, s.optics.verticalField};
    };
    // Two pictures at -75 leave strips a quarter of a degree wide down to the nadir, whose
    // farthest points lie at the nadir at the end of a long, nearly flat ridge.
    add("Zoom preset at 50 mm", presetPlan("ZOO", 50));
    add("M4PT left-right, 20 %, portrait", makePlan({"M4PT", SkarvelLeftRight, 0}, 20, true));
    // Two pictures whose edges meet at the zenith at a small angle: a wedge whose farthest
    // point lies on the ridge between them.
    QTest::newRow("wedge to the zenith")
        << QVector<Picture>{{0, 60, 0}, {182, 60, 0}, {91, 0, 0}} << Lens{50, 60};
}

void TestCoverage::gapRadiusIsItsFarthestPoint() {
    // Every gap's radius is at least the largest distance to the pictures found by trying
    // points a twentieth of a cell apart all over its cells.
    QFETCH(QVector<Picture>, pictures);
    QFETCH(Lens, lens);
    const Report r = check(pictures, lens, 30);
    QVERIFY(!r.gaps.isEmpty());
    std::vector<Frame> frames;
    for (const Picture &p : pictures)
        frames.emplace_back(p.yaw, p.pitch, p.roll, lens.foh, lens.fov);
    const SphereGrid &grid = *r.grid;
    std::vector<std::vector<int>> cells(size_t(r.gaps.size()));
    for (int c = 0; c < grid.size(); ++c)
        if (const int k = r.gapOfCell->at(c); k >= 0)
            cells[size_t(k)].push_back(c);
    int tried = 0;
    for (int k = 0; k < r.gaps.size(); ++k) {
        if (cells[size_t(k)].size() > 200)
            continue;
        ++tried;
        double most = 0;
        for (int c : cells[size_t(k)]) {
            const int b = grid.bandOf(c);
            const double width = 360.0 / grid.bandCount(b);
            const double lo = std::max(-90.0, grid.pitch(c) - grid.stepDeg() / 2);
            const double hi = std::min(90.0, grid.pitch(c) + grid.stepDeg() / 2);
            constexpr int kSamples = 20;
            for (int i = 0; i <= kSamples; ++i)
                for (int j = 0; j <= kSamples; ++j) {
                    const Vec3 v = direction(grid.yaw(c) + width * (double(i) / kSamples - 0.5),
                                             lo + (hi - lo) * j / kSamples);
                    double nearest = 180;
                    for (const Frame &f : frames)
                        nearest = std::min(nearest, f.distanceDeg(v));
                    most = std::max(most, nearest);
                }
        }
        QVERIFY2(r.gaps[k].radiusDeg >= most - 0.002,
                 qPrintable(QStringLiteral("gap %1 at %2, %3: radius %4, a point %5 from the pictures")
                                .arg(k)
                                .arg(r.gaps[k].yaw)
                                .arg(r.gaps[k].pitch)
                                .arg(r.gaps[k].radiusDeg)
                                .arg(most)));
    }
    QVERIFY(tried > 0);
}

void TestCoverage::rowOverlapIsTheLeastOnEveryMeridian_data() {
    QTest::addColumn<QVector<Picture>>("pictures");
    QTest::addColumn<Lens>("lens");
    auto add = [](const char *name, const AppState &s) {
        QTest::newRow(name) << writtenPictures(s.plan)
                            << Lens{s.optics.horizontalField, s.optics.verticalField};
    };
    add("M4PT left-right, 20 %, portrait", makePlan({"M4PT", SkarvelLeftRight, 0}, 20, true));
    add("M4PT up-down, 30 %", makePlan({"M4PT", LitchiUpDown, 0}, 30, false));
    add("AI3T split, 2 zenith", makePlan({"AI3T", SkarvelSplit, 1}));
    add("X3 left-right, portrait", makePlan({"X3", SkarvelLeftRight, 0}, 25, true));
    add("Spark, 2 zenith", makePlan({"SPA", SkarvelLeftRight, 1}));
    add("Zoom preset at 75 mm", presetPlan("ZOO", 75));
    QVector<Picture> staggered;
    for (int i = 0; i < 9; ++i) {
        staggered.append({-180 + i * 40.0, 20, 0});
        staggered.append({-160 + i * 40.0, -15, 0});
    }
    QTest::newRow("staggered rows") << staggered << Lens{50, 45};
}

void TestCoverage::rowOverlapIsTheLeastOnEveryMeridian() {
    QFETCH(QVector<Picture>, pictures);
    QFETCH(Lens, lens);
    const Report r = check(pictures, lens, 30);
    QVERIFY(r.rows.size() > 1);
    for (int k = 0; k + 1 < r.rows.size(); ++k) {
        const auto least = leastOverlapOnMeridians(pictures, lens, r.rows[k].pitch, r.rows[k + 1].pitch);
        QCOMPARE(bool(r.rows[k].belowPercent), bool(least));
        if (!least)
            continue;
        const double expected = *least / lens.fov * 100;
        // Both find the least to within a hundredth of a point; where a row stops meeting the
        // meridians either may come a little closer to the edge.
        const double got = *r.rows[k].belowPercent;
        QVERIFY2(got <= expected + 0.01 && got >= expected - 0.1,
                 qPrintable(QStringLiteral("rows %1 and %2: %3 against %4")
                                .arg(r.rows[k].pitch)
                                .arg(r.rows[k + 1].pitch)
                                .arg(got)
                                .arg(expected)));
    }
}

void TestCoverage::pictureOffItsRowPitch_data() {
    // Nine pictures 40 degrees apart at pitch -25, one of them `offset` degrees lower, as an
    // imported folder gives them: up to three degrees off it still belongs to the row.
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("inFirstRow");
    QTest::addColumn<double>("along"); // the first row's overlap along its parallel
    QTest::newRow("none") << 0.0 << 1 << 9 << 44.82;
    QTest::newRow("2 degrees") << 2.0 << 1 << 9 << 44.82;
    QTest::newRow("3 degrees") << 3.0 << 1 << 9 << 44.82;
    QTest::newRow("3.5 degrees") << 3.5 << 2 << 8 << -10.37;
    QTest::newRow("7 degrees") << 7.0 << 2 << 8 << -10.37;
}

void TestCoverage::pictureOffItsRowPitch() {
    QFETCH(double, offset);
    QFETCH(int, rows);
    QFETCH(int, inFirstRow);
    QFETCH(double, along);
    QVector<Picture> pictures;
    for (int i = 0; i < 9; ++i)
        pictures.append({-180 + i * 40.0, i == 4 ? -25 - offset : -25.0, 0});
    const Report r = check(pictures, Lens{65, 50}, 30);
    QCOMPARE(r.rows.size(), rows);
    QCOMPARE(r.rows.first().pitch, -25.0);
    QCOMPARE(r.rows.first().pictures, inFirstRow);
    QVERIFY(r.rows.first().alongPercent);
    QVERIFY2(std::abs(*r.rows.first().alongPercent - along) < 0.01,
             qPrintable(QString::number(*r.rows.first().alongPercent)));
    if (rows == 2) {
        QCOMPARE(r.rows.last().pitch, -25 - offset);
        QCOMPARE(r.rows.last().pictures, 1);
    }
}

void TestCoverage::fixClosesTheGap_data() {
    QTest::addColumn<QVector<Picture>>("pictures");
    QTest::addColumn<Lens>("lens");
    QTest::addColumn<int>("most"); // no more pictures than this; 0: twice what the open area needs at least

    QTest::newRow("ring with a hole") << ringWithHoleAndPoles() << Lens{60, 120} << 1;
    QTest::newRow("ring with a hole, open poles") << touchingRow(6, 4) << Lens{60, 40} << 0;
    QVector<Picture> withZenith = touchingRow(6);
    withZenith.append({0, 90, 0});
    QTest::newRow("zenith picture short of the row") << withZenith << Lens{60, 40} << 0;
    // Two wide rings between a row on the horizon and a picture at each pole: rows tiled over
    // them, their counts and pitches chosen together.
    QVector<Picture> withPoles = touchingRow(12);
    withPoles += QVector<Picture>{{0, 90, 0}, {0, -90, 0}};
    QTest::newRow("wide rings between a row and the poles") << withPoles << Lens{30, 20} << 76;
}

void TestCoverage::fixClosesTheGap() {
    QFETCH(QVector<Picture>, pictures);
    QFETCH(Lens, lens);
    QFETCH(int, most);
    coverage::Options options;
    options.withFixes = true;
    const Report r = check(pictures, lens, 30, options);
    QVERIFY(!r.gaps.isEmpty());
    if (most == 0) {
        double open = 0;
        for (const Region &g : r.gaps)
            open += g.areaPercent;
        most = 2 * int(std::ceil(open / framePercent(lens.foh, lens.fov)));
    }
    const QVector<Position> fix = r.allFixes();
    QVERIFY(!fix.isEmpty());
    QVERIFY2(fix.size() <= most, qPrintable(QString::number(fix.size())));
    QVector<Picture> closed = pictures;
    for (const Position &p : fix) {
        QVERIFY(p.yaw >= -180 && p.yaw < 180 && p.pitch >= -90 && p.pitch <= 90);
        closed.append({double(p.yaw), double(p.pitch), 0});
    }
    const Report again = check(closed, lens, 30);
    QVERIFY2(again.gaps.isEmpty(), qPrintable(QString::number(again.gaps.size())));
}

void TestCoverage::fixesClosePlansWithFewerPictures_data() {
    QTest::addColumn<int>("plan");
    QTest::addColumn<int>("most"); // what the rows tiled over the large gaps take
    QTest::newRow("AI3T split, 2 zenith") << 0 << 21;
    QTest::newRow("Spark, 2 zenith") << 1 << 5;
    QTest::newRow("M4PT left-right, 20 %, portrait (15 slivers)") << 2 << 15;
    QTest::newRow("Zoom preset at 75 mm") << 3 << 96;
    // At the 26 mm its 16:9 images say (the catalogue's Mavic Pro has 28 mm at 4:3).
    QTest::newRow("imported Mavic Pro images") << 4 << 22;
    QTest::newRow("Air 3 tele, 2 zenith, gimbal at 20") << 5 << 26;
}

void TestCoverage::fixesClosePlansWithFewerPictures() {
    QFETCH(int, plan);
    QFETCH(int, most);
    AppState s;
    switch (plan) {
    case 0:
        s = makePlan({"AI3T", SkarvelSplit, 1});
        break;
    case 1:
        s = makePlan({"SPA", SkarvelLeftRight, 1});
        break;
    case 2:
        s = makePlan({"M4PT", SkarvelLeftRight, 0}, 20, true);
        break;
    case 3:
        s = presetPlan("ZOO", 75);
        break;
    case 4:
        s = importPlan("mavicpro");
        break;
    default:
        s = makePlan({"AI3T", SkarvelLeftRight, 1, true, 20});
        break;
    }
    coverage::Options options;
    options.withFixes = true;
    const auto r = checkPlan(s.checkedPlan(), s.optics, options);
    QVERIFY(r);
    QVERIFY(!r->gaps.isEmpty());
    const QVector<Position> fix = r->allFixes();
    QVERIFY2(fix.size() <= most, qPrintable(QString::number(fix.size())));
    for (const Region &g : r->gaps)
        for (const Position &p : g.fix)
            QVERIFY(p.yaw >= -180 && p.yaw < 180 && p.pitch >= -90 && p.pitch <= 90);
    // The largest gap gets pictures of its own.
    QVERIFY(!r->gaps.first().fix.isEmpty());
    const int added = closeGaps(s);
    QCOMPARE(added, fix.size());
    const auto again = checkPlan(s.checkedPlan(), s.optics);
    QVERIFY(again);
    QVERIFY2(again->gaps.isEmpty(), qPrintable(QString::number(again->gaps.size())));
}

void TestCoverage::planGaps_data() {
    QTest::addColumn<PlanSpec>("spec");
    QTest::addColumn<double>("covered"); // percent of the sphere, to within a point
    QTest::addColumn<int>("gaps");
    QTest::addColumn<double>("largestRadius"); // degrees, -1: no gap
    QTest::addColumn<QString>("chosen");

    // The start-up plan: its only open sky is the top cap the user left without zenith pictures.
    QTest::newRow("X3 row plan at start-up")
        << PlanSpec{"X3", SkarvelLeftRight, 0} << 94.1 << 0 << -1.0 << QStringLiteral("zenith");
    QTest::newRow("X3 column plan") << PlanSpec{"X3", LitchiUpDown, 0} << 94.1 << 0 << -1.0
                                    << QStringLiteral("zenith");
    QTest::newRow("X3 without nadir")
        << PlanSpec{"X3", SkarvelLeftRight, 0, false} << 93.7 << 0 << -1.0 << QStringLiteral("zenith nadir");
    // Zenith pictures at fixed pitches that do not reach the top row of a long lens: a ring.
    QTest::newRow("Air 3 tele split, 2 zenith")
        << PlanSpec{"AI3T", SkarvelSplit, 1} << 83.5 << 1 << 17.9 << QString();
    QTest::newRow("Spark, 2 zenith") << PlanSpec{"SPA", SkarvelLeftRight, 1} << 83.5 << 1 << 14.2
                                     << QString();
}

void TestCoverage::planGaps() {
    QFETCH(PlanSpec, spec);
    QFETCH(double, covered);
    QFETCH(int, gaps);
    QFETCH(double, largestRadius);
    QFETCH(QString, chosen);
    const AppState s = makePlan(spec);
    const auto r = checkPlan(s.checkedPlan(), s.optics);
    QVERIFY(r);
    QVERIFY2(std::abs(r->coveredPercent - covered) < 1, qPrintable(QString::number(r->coveredPercent)));
    QCOMPARE(r->gaps.size(), gaps);
    if (largestRadius >= 0)
        QVERIFY2(std::abs(r->largestGap()->radiusDeg - largestRadius) < 0.5,
                 qPrintable(QString::number(r->largestGap()->radiusDeg)));
    QStringList poles;
    for (const Region &c : r->chosenCaps)
        poles << (c.pole == Pole::Zenith ? QStringLiteral("zenith") : QStringLiteral("nadir"));
    QCOMPARE(poles.join(QLatin1Char(' ')), chosen);
    // Covered and open add up.
    double open = r->chosenPercent();
    for (const Region &g : r->gaps)
        open += g.areaPercent;
    QVERIFY(std::abs(open + r->coveredPercent - 100) < 1e-6);
}

void TestCoverage::appendedPicturesFollowThePlan() {
    AppState s = makePlan({"AI3T", SkarvelSplit, 1});
    const Plan plan = s.plan;
    const QString xml = planXml(s.plan);
    const QString csv = planCsv(s.listedPlan);
    const QString js = planScript(s.scriptedPlan);
    const int points = s.mappedPlan().mapPoints().size();
    // Checking changes nothing.
    QVERIFY(checkPlan(s.checkedPlan(), s.optics));
    QCOMPARE(planXml(s.plan), xml);

    const int added = closeGaps(s);
    QVERIFY(added > 0);
    QCOMPARE(s.mappedPlan().mapPoints().size(), points + added);
    // The plan's own text stays in front, the new entries follow before the closing lines.
    const QString footer = QStringLiteral("</shoot>\n</papywizard>\n");
    const QString closed = planXml(s.plan);
    QVERIFY(closed.startsWith(xml.left(xml.size() - footer.size())));
    QVERIFY(closed.endsWith(footer));
    QVERIFY(closed.contains(QLatin1String(xmlcomment::coverageFixes)));
    QCOMPARE(writtenPictures(s.plan).size(), writtenPictures(plan).size() + added);
    QVERIFY(planCsv(s.listedPlan).startsWith(csv));
    QCOMPARE(planCsv(s.listedPlan).count(QLatin1Char('\n')), csv.count(QLatin1Char('\n')) + added);
    QVERIFY(planScript(s.scriptedPlan).startsWith(js));
    const auto again = checkPlan(s.checkedPlan(), s.optics);
    QVERIFY(again);
    QVERIFY(again->gaps.isEmpty());
    QVERIFY(again->coveredPercent > 99.99);

    // Ids go on from the plan's last one.
    const auto summary = planfixtures::summary(planXml(s.plan));
    QVERIFY(!summary.isEmpty());

    // A preset keeps the CSV and script of the last computed plan, so do its extra pictures.
    AppState p = makePlan({"X3", SkarvelLeftRight, 0});
    PlanSession w(p);
    w.setZoom(75); // the Zoom preset at 75 mm covers a third of the sphere
    w.loadPreset(*presets::byCode(QStringLiteral("ZOO")));
    const QString presetCsv = planCsv(p.listedPlan);
    const QString presetJs = planScript(p.scriptedPlan);
    QCOMPARE(p.plan.kind, Plan::Kind::Preset);
    QVERIFY(closeGaps(p) > 0);
    QCOMPARE(planCsv(p.listedPlan), presetCsv);
    QCOMPARE(planScript(p.scriptedPlan), presetJs);
    QVERIFY(checkPlan(p.checkedPlan(), p.optics)->gaps.isEmpty());
}

void TestCoverage::pictureWithItsOwnFrame_data() {
    QTest::addColumn<double>("foh"); // the second picture's own angles, 0: the check's lens
    QTest::addColumn<double>("fov");
    QTest::newRow("the check's lens") << 0.0 << 0.0;
    QTest::newRow("zoomed in") << 30.0 << 20.0;
    QTest::newRow("wider") << 90.0 << 70.0;
}

void TestCoverage::pictureWithItsOwnFrame() {
    QFETCH(double, foh);
    QFETCH(double, fov);
    // Two pictures on opposite sides of the horizon share no sky: what they cover together is
    // what each covers alone, the second with its own frame.
    const Lens lens{60, 45};
    const Picture first{0, 0, 0};
    const Picture second{180, 0, 0, foh, fov};
    const double together = check({first, second}, lens, 30).coveredPercent;
    const double firstAlone = check({first}, lens, 30).coveredPercent;
    const double secondAlone =
        check({Picture{180, 0, 0}}, foh > 0 ? Lens{foh, fov} : lens, 30).coveredPercent;
    QVERIFY2(std::abs(together - (firstAlone + secondAlone)) < 1e-9,
             qPrintable(QStringLiteral("%1 against %2 + %3").arg(together).arg(firstAlone).arg(secondAlone)));
    // A frame of its own is not the check's lens.
    QCOMPARE(secondAlone == check({Picture{180, 0, 0}}, lens, 30).coveredPercent, foh == 0);
}

void TestCoverage::importWithoutCatalogueCameraIsNotChecked() {
    AppState s = makePlan({"X3", SkarvelLeftRight, 0});
    // What an import leaves: an imported plan made with the images' camera, which has no lens
    // in the catalogue.
    s.plan.kind = Plan::Kind::Import;
    s.plan.options.gridDirection = QStringLiteral("GENERIC");
    s.options.camera = QStringLiteral("P4P");
    s.plan.options.camera = s.options.camera;
    QString why;
    QVERIFY(!checkPlan(s.checkedPlan(), s.optics, {}, &why));
    QVERIFY(why.contains(QLatin1String("P4P")));
    s.options.camera = QStringLiteral("X3");
    s.plan.options.camera = s.options.camera;
    QVERIFY(checkPlan(s.checkedPlan(), s.optics));
    QCOMPARE(s.checkedPlan().kind, Plan::Kind::Import);
}

void TestCoverage::importWithoutCatalogueCameraTakesTheImagesAngles() {
    AppState s = makePlan({"X3", SkarvelLeftRight, 0});
    s.plan.kind = Plan::Kind::Import;
    s.plan.options.gridDirection = QStringLiteral("GENERIC");
    s.options.camera = QStringLiteral("P3P");
    s.plan.options.camera = s.options.camera;
    // The images' own angles, wider than the X3's the optics still hold: fewer gaps.
    s.plan.imageAngles = AnglesOfView{100, 80, 15};
    const auto report = checkPlan(s.checkedPlan(), s.optics);
    QVERIFY(report);
    QCOMPARE(report->anglesFrom, AnglesFrom::Images);
    QCOMPARE(report->lens.foh, 100.0);
    QCOMPARE(report->lens.fov, 80.0);
    QCOMPARE(report->focal35, 15.0);
    const QJsonObject images = QJsonDocument::fromJson(planCoverageJson(s)).object();
    QCOMPARE(images.value(QStringLiteral("angles_from")).toString(), QStringLiteral("images"));
    QCOMPARE(images.value(QStringLiteral("foh")).toDouble(), 100.0);
    QCOMPARE(images.value(QStringLiteral("fov")).toDouble(), 80.0);
    QCOMPARE(images.value(QStringLiteral("focal35_mm")).toDouble(), 15.0);

    // A catalogue camera whose images were taken with its lens keeps the lens: the import then
    // leaves the plan without the images' angles.
    s.options.camera = QStringLiteral("X3");
    s.plan.options.camera = s.options.camera;
    s.plan.imageAngles.reset();
    const auto own = checkPlan(s.checkedPlan(), s.optics);
    QVERIFY(own);
    QCOMPARE(own->anglesFrom, AnglesFrom::Optics);
    QCOMPARE(own->lens.foh, s.optics.horizontalField);
    const QJsonObject catalogue = QJsonDocument::fromJson(planCoverageJson(s)).object();
    QCOMPARE(catalogue.value(QStringLiteral("angles_from")).toString(), QStringLiteral("catalogue"));
    QCOMPARE(catalogue.value(QStringLiteral("foh")).toDouble(), s.optics.horizontalField);
    QVERIFY(!catalogue.contains(QStringLiteral("focal35_mm")));
    // A computed plan says nothing of where its angles came from.
    QVERIFY(!QJsonDocument::fromJson(planCoverageJson(makePlan({"X3", SkarvelLeftRight, 0})))
                 .object()
                 .contains(QStringLiteral("angles_from")));
}

void TestCoverage::jsonFields() {
    const AppState s = makePlan({"SPA", SkarvelLeftRight, 1});
    const QJsonDocument doc = QJsonDocument::fromJson(planCoverageJson(s));
    QVERIFY(doc.isObject());
    const QJsonObject o = doc.object();
    QCOMPARE(o.value(QStringLiteral("checked")).toBool(), true);
    QVERIFY(o.value(QStringLiteral("covered_percent")).isDouble());
    QCOMPARE(o.value(QStringLiteral("asked_overlap_percent")).toDouble(), 30.0);
    const QJsonArray gaps = o.value(QStringLiteral("gaps")).toArray();
    QCOMPARE(gaps.size(), 1);
    const QJsonObject gap = gaps.first().toObject();
    for (const char *key : {"yaw", "pitch", "radius_deg", "area_percent"})
        QVERIFY2(gap.value(QLatin1String(key)).isDouble(), key);
    const QJsonArray fix = gap.value(QStringLiteral("fix")).toArray();
    QVERIFY(!fix.isEmpty());
    for (const QJsonValue &f : fix) {
        QCOMPARE(f.toArray().size(), 2);
        QVERIFY(f.toArray().at(0).isDouble() && f.toArray().at(1).isDouble());
    }
    QVERIFY(o.value(QStringLiteral("chosen_caps")).isArray());
    const QJsonArray rows = o.value(QStringLiteral("rows")).toArray();
    QVERIFY(rows.size() >= 4);
    for (const QJsonValue &row : rows) {
        const QJsonObject r = row.toObject();
        QVERIFY(r.value(QStringLiteral("pitch")).isDouble());
        QVERIFY(r.value(QStringLiteral("pictures")).isDouble());
        QVERIFY(r.contains(QStringLiteral("overlap_percent")));
    }

    const AppState x3 = makePlan({"X3", SkarvelLeftRight, 0});
    const QJsonArray caps =
        QJsonDocument::fromJson(planCoverageJson(x3)).object().value(QStringLiteral("chosen_caps")).toArray();
    QCOMPARE(caps.size(), 1);
    QCOMPARE(caps.first().toObject().value(QStringLiteral("pole")).toString(), QStringLiteral("zenith"));
    QVERIFY(caps.first().toObject().value(QStringLiteral("area_percent")).toDouble() > 5);

    AppState none = planfixtures::freshState();
    const QJsonObject unchecked = QJsonDocument::fromJson(planCoverageJson(none)).object();
    QCOMPARE(unchecked.value(QStringLiteral("checked")).toBool(), false);
    QVERIFY(!unchecked.value(QStringLiteral("reason")).toString().isEmpty());
}

QTEST_APPLESS_MAIN(TestCoverage)
#include "tst_coverage.moc"
