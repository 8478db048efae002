#include "optics/equivalentfocal.h"

#include <QtTest>

#include <cmath>

// Angles of view from a 35 mm-equivalent focal length and a picture's pixel size, against angles
// worked out by hand and against a real camera's calibrated focal length.
class TestEquivalentFocal : public QObject {
    Q_OBJECT
  private slots:
    void angles_data();
    void angles();
    void calibratedCamera();
    void nothingWithoutValues_data();
    void nothingWithoutValues();
};

namespace {
double degrees(double radians) {
    return radians * 180 / M_PI;
}
} // namespace

void TestEquivalentFocal::angles_data() {
    QTest::addColumn<double>("focal35");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("horizontal");
    QTest::addColumn<double>("vertical");
    // A 3:2 picture is the 35 mm frame itself: 36 x 24 mm.
    QTest::newRow("3:2 at 50 mm") << 50.0 << 6000 << 4000 << degrees(2 * std::atan(18.0 / 50))
                                  << degrees(2 * std::atan(12.0 / 50));
    // 4:3: the frame's diagonal 43.27 mm split 4:3:5, 34.61 x 25.96 mm.
    QTest::newRow("4:3 at 20 mm (Phantom 3)")
        << 20.0 << 4000 << 3000 << degrees(2 * std::atan(0.8 * 43.2666 / 40))
        << degrees(2 * std::atan(0.6 * 43.2666 / 40));
    // 16:9 of the same camera (FC300S): the diagonal split 16:9 over sqrt(337).
    QTest::newRow("16:9 at 20 mm (FC300S)")
        << 20.0 << 4000 << 2250 << degrees(2 * std::atan(16 / std::sqrt(337.0) * 43.2666 / 40))
        << degrees(2 * std::atan(9 / std::sqrt(337.0) * 43.2666 / 40));
    QTest::newRow("upright 3:2") << 50.0 << 4000 << 6000 << degrees(2 * std::atan(12.0 / 50))
                                 << degrees(2 * std::atan(18.0 / 50));
}

void TestEquivalentFocal::angles() {
    QFETCH(double, focal35);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, horizontal);
    QFETCH(double, vertical);
    const std::optional<AnglesOfView> a = anglesFromEquivalentFocal(focal35, width, height);
    QVERIFY(a);
    QVERIFY2(std::abs(a->horizontal - horizontal) < 0.01, qPrintable(QString::number(a->horizontal)));
    QVERIFY2(std::abs(a->vertical - vertical) < 0.01, qPrintable(QString::number(a->vertical)));
    QCOMPARE(a->focal35, focal35);
}

void TestEquivalentFocal::calibratedCamera() {
    // The multispectral Phantom 4's RGB camera (FC6360) writes 40 mm for its 1600 x 1300 pictures
    // and a calibrated focal length of 1913.33 pixels: 2 * atan(800 / 1913.33) = 45.37 degrees.
    const std::optional<AnglesOfView> a = anglesFromEquivalentFocal(40, 1600, 1300);
    QVERIFY(a);
    const double calibrated = degrees(2 * std::atan(800 / 1913.333374));
    QVERIFY2(std::abs(a->horizontal - calibrated) < 0.5, qPrintable(QString::number(a->horizontal)));
}

void TestEquivalentFocal::nothingWithoutValues_data() {
    QTest::addColumn<double>("focal35");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("no focal length") << 0.0 << 4000 << 3000;
    QTest::newRow("negative focal length") << -20.0 << 4000 << 3000;
    QTest::newRow("not a number") << double(NAN) << 4000 << 3000;
    QTest::newRow("no width") << 20.0 << 0 << 3000;
    QTest::newRow("no height") << 20.0 << 4000 << 0;
}

void TestEquivalentFocal::nothingWithoutValues() {
    QFETCH(double, focal35);
    QFETCH(int, width);
    QFETCH(int, height);
    QVERIFY(!anglesFromEquivalentFocal(focal35, width, height));
}

QTEST_APPLESS_MAIN(TestEquivalentFocal)
#include "tst_equivalentfocal.moc"
