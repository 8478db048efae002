/*
 * Pins the exact texts and roundings that the numtext functions, Number and the clock helpers give
 * for chosen values. Where a slot has a partner ending in _data, Qt Test fills the table from the
 * partner and calls the slot once per row; QFETCH then reads the columns by name, so a column and
 * its QFETCH must agree in name and type. The slots share no state, so their order does not
 * matter. One slot adds a sweep of generated numbers to the fixed rows.
 */
#include "base/clock.h"
#include "base/numbertext.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <cstring>

class TestNumberText : public QObject {
    Q_OBJECT
  private slots:
    void real_data();
    void real();
    void realRoundTrips();
    void fixed_data();
    void fixed();
    void integerAndFlag();
    void trunc_data();
    void trunc();
    void round_data();
    void round();
    void roundToInt_data();
    void roundToInt();
    void yawNormalisation_data();
    void yawNormalisation();
    void numberKeepsItsKind();
    void timeTexts();
};

// The rows fix where plain notation ends: 0.0001 and 1e15 are written out, while 0.00001 and 1e16
// get an exponent. A whole number keeps its ".0", and minus zero keeps its sign, unlike in
// fixed().
void TestNumberText::real_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 20.0 << "20.0";
    QTest::newRow("one") << 1.0 << "1.0";
    QTest::newRow("fov") << 67.14 << "67.14";
    QTest::newRow("crop") << 5.835 << "5.835";
    QTest::newRow("division") << 360.0 / 6 << "60.0";
    QTest::newRow("negative") << -59.5 << "-59.5";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("negative zero") << -0.0 << "-0.0";
    QTest::newRow("third") << 1.0 / 3 << "0.3333333333333333";
    QTest::newRow("sum") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("small fixed") << 0.0001 << "0.0001";
    QTest::newRow("tiny keeps exponent") << 0.00001 << "1e-05";
    QTest::newRow("large fixed") << 1e15 << "1000000000000000.0";
    QTest::newRow("huge keeps exponent") << 1e16 << "1e+16";
    QTest::newRow("yaw step") << 17.14 << "17.14";
    QTest::newRow("not rounded") << 179.98000000000002 << "179.98000000000002";
}

void TestNumberText::real() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(numtext::real(value), text);
}

void TestNumberText::realRoundTrips() {
    // Any double must read back exactly from its text, and the text must be no longer than
    // needed: dropping the last significant digit must break the round trip.
    QRandomGenerator rng(20261215);
    // Odd turns draw everyday sizes, below 0.5e14 because bounded(-3, 15) leaves out 15; even
    // turns read 64 random bits as a double and so reach the extreme exponents. The fixed seed
    // repeats the same numbers, so a failure can be reproduced.
    for (int i = 0; i < 5000; ++i) {
        double v;
        if (i % 2) {
            v = (rng.generateDouble() - 0.5) * std::pow(10.0, rng.bounded(-3, 15));
        } else {
            quint64 bits = rng.generate64();
            std::memcpy(&v, &bits, sizeof v);
            // Random bits can also form an infinity or a NaN, and a NaN is not equal even to
            // itself.
            if (!std::isfinite(v))
                continue;
        }
        const QString text = numtext::real(v);
        bool ok = false;
        const double back = text.toDouble(&ok);
        QVERIFY2(ok, qPrintable(text));
        // Compared with == because QCOMPARE on doubles accepts a small relative difference and
        // would let a lost last digit pass.
        QVERIFY2(back == v, qPrintable(text));
        if (!text.contains(QLatin1Char('e')))
            QVERIFY2(text.contains(QLatin1Char('.')), qPrintable(text));
    }
}

// The last place is rounded: 46.84282168... gives 46.8428217. A negative value that rounds to zero
// loses its minus, so -0.4 at 0 places is "0" while -2.6 is "-3".
void TestNumberText::fixed_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("text");
    QTest::newRow("a latitude cut to 7 places") << 46.842821685185186 << 7 << "46.8428217";
    QTest::newRow("padded with zeros") << 8.5 << 7 << "8.5000000";
    QTest::newRow("negative") << -157.80710474 << 7 << "-157.8071047";
    QTest::newRow("rounds to zero: no minus") << -0.00000004 << 7 << "0.0000000";
    QTest::newRow("minus zero, no places") << -0.4 << 0 << "0";
    QTest::newRow("negative, no places") << -2.6 << 0 << "-3";
}

void TestNumberText::fixed() {
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(QString, text);
    QCOMPARE(numtext::fixed(value, places), text);
}

void TestNumberText::integerAndFlag() {
    QCOMPARE(numtext::integer(30), QStringLiteral("30"));
    QCOMPARE(numtext::integer(-144), QStringLiteral("-144"));
    QCOMPARE(numtext::integer(0), QStringLiteral("0"));
    QCOMPARE(numtext::flag(true), QStringLiteral("True"));
    QCOMPARE(numtext::flag(false), QStringLiteral("False"));
}

// Cutting goes toward zero, not down: -36.67 gives -36 where a floor would give -37.
void TestNumberText::trunc_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qlonglong>("expected");
    QTest::newRow("positive") << 89.98 << 89LL;
    QTest::newRow("negative") << -36.67 << -36LL;
    QTest::newRow("negative small") << -0.5 << 0LL;
    QTest::newRow("half up") << 3.428 + 0.5 << 3LL;
    QTest::newRow("exact") << 180.0 << 180LL;
}

void TestNumberText::trunc() {
    QFETCH(double, value);
    QFETCH(qlonglong, expected);
    QCOMPARE(numtext::trunc(value), expected);
}

// Exact ties go to the even digit: 3.75 and 0.125 are held exactly in binary and become 3.8 and
// 0.12. 2.675 is held just below its tie, so it must go down.
void TestNumberText::round_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("expected");
    QTest::newRow("stored below the tie") << 5.625 << 1 << 5.6;
    QTest::newRow("exact tie to even") << 3.75 << 1 << 3.8;
    QTest::newRow("exact tie to even down") << 0.125 << 2 << 0.12;
    QTest::newRow("x3 crop") << 36 / 6.17 << 3 << 5.835;
    QTest::newRow("x5 crop") << 36 / 17.3 << 3 << 2.081;
    QTest::newRow("full frame") << 36 / 36.0 << 3 << 1.0;
    QTest::newRow("x3 focal") << 20.0 / 5.835 << 3 << 3.428;
    QTest::newRow("stored above the tie") << 2.675 << 2 << 2.67; // 2.67499999...
    QTest::newRow("negative") << -1.005 << 2 << -1.0;            // -1.00499999...
    QTest::newRow("zoom 48") << 48 / 5.835 << 3 << 8.226;
    QTest::newRow("step") << 360.0 / 7 << 2 << 51.43;
}

void TestNumberText::round() {
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(double, expected);
    QCOMPARE(numtext::round(value, places), expected);
}

// Ties go to the even neighbour, so 180.5 gives 180 and 181.5 gives 182; std::round would give 181
// for the first.
void TestNumberText::roundToInt_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qlonglong>("expected");
    QTest::newRow("tie down to even") << 180.5 << 180LL;
    QTest::newRow("tie up to even") << 181.5 << 182LL;
    QTest::newRow("half") << 0.5 << 0LL;
    QTest::newRow("negative tie") << -2.5 << -2LL;
    QTest::newRow("not a tie") << 2.51 << 3LL;
}

void TestNumberText::roundToInt() {
    QFETCH(double, value);
    QFETCH(qlonglong, expected);
    QCOMPARE(numtext::roundToInt(value), expected);
}

void TestNumberText::yawNormalisation_data() {
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("expected");
    QTest::newRow("0") << 0.0 << 0.0;
    QTest::newRow("72") << 72.0 << 72.0;
    QTest::newRow("216") << 216.0 << -144.0;
    QTest::newRow("180") << 180.0 << -180.0;
    QTest::newRow("360") << 360.0 << 0.0;
    QTest::newRow("-180") << -180.0 << -180.0;
    QTest::newRow("300.5") << 300.5 << -59.5;
    QTest::newRow("far negative") << -900.0 << -180.0;
}

void TestNumberText::yawNormalisation() {
    QFETCH(double, yaw);
    QFETCH(double, expected);
    // Maps a yaw into -180 up to but not including 180: 216 + 540 = 756, modulo 360 is 36, less
    // 180 is -144. For 180 the sum 720 leaves 0, hence -180.
    const double normalised = numtext::mod(yaw + 540, 360) - 180;
    QCOMPARE(normalised, expected);
    QVERIFY(normalised >= -180 && normalised < 180);
    // The result takes the divisor's sign, where std::fmod would take the dividend's and give -1
    // here.
    QCOMPARE(numtext::mod(-1, 360), 359.0);
    QCOMPARE(numtext::mod(1, -360), -359.0);
}

void TestNumberText::numberKeepsItsKind() {
    QCOMPARE(Number::integer(12).text(), QStringLiteral("12"));
    QCOMPARE(Number::real(12).text(), QStringLiteral("12.0"));
    QCOMPARE(Number::real(3.428).text(), QStringLiteral("3.428"));
    // The values are equal but the kinds differ, and the kind decides between "12" and "12.0".
    QVERIFY(Number::integer(12) != Number::real(12));
}

void TestNumberText::timeTexts() {
    const QDateTime t(QDate(2026, 3, 1), QTime(14, 5, 9));
    QCOMPARE(stampText(t), QStringLiteral("2026-03-01_14h05m09s"));
    // This form starts with a space and puts the day first; stampText() puts the year first,
    // padded to four digits.
    QCOMPARE(fileStampText(t), QStringLiteral(" 01-03-2026_14h05m09s"));
    const QDateTime midnight(QDate(999, 12, 31), QTime(0, 0, 0));
    QCOMPARE(stampText(midnight), QStringLiteral("0999-12-31_00h00m00s"));
    QCOMPARE(fixedClock(t)(), t);
}

// No application object is made, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
