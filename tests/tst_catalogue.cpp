/*
 * Pins the camera catalogue to values written out by hand: the order of its entries, every field
 * checked per camera, and the lookups by index and by code. Nothing expected is derived from the
 * catalogue itself, so a changed, added or moved entry has to be changed here as well. Order
 * matters beyond this test, because the column plan tests pick cameras by bare index, such as 9
 * for the Spark.
 */
#include "optics/catalogue.h"

#include <QtTest>

// Qt Test finds the private slots through the meta-object and runs them in declaration order. A
// slot ending in _data is not a test: it fills the table, and the slot of the same name then runs
// once per row.
class TestCatalogue : public QObject {
    Q_OBJECT
  private slots:
    void entries_data();
    void entries();
    void orderAndCount();
    void lookupByCode_data();
    void lookupByCode();
    void focalList();
    void lensSources();
};

void TestCatalogue::entries_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("ccdWidth");
    QTest::addColumn<double>("ccdHeight");
    QTest::addColumn<int>("pixWidth");
    QTest::addColumn<int>("pixHeight");
    QTest::addColumn<double>("focal35");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<int>("maxGimbal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    // Values must be streamed in the order of the addColumn calls above and with their types. The
    // code doubles as the row name, so a failure names the camera.
    auto row = [](int i, const char *code, double w, double h, int pw, int ph, double f, const char *ratio,
                  int mg, const char *text, const char *icon) {
        QTest::newRow(code) << i << QString(code) << w << h << pw << ph << f << QString(ratio) << mg
                            << QString(text) << QString(icon);
    };
    row(0, "X3", 6.17, 4.55, 4000, 3000, 20.0, "4:3", 30, "Phantom 3 Pro, X3", ":/p3p.png");
    row(1, "X4S", 13.2, 8.8, 5477, 3612, 24.0, "3:2", 25, "Phantom 4 Pro, X4S", ":/p4p.png");
    row(2, "X5", 17.3, 13.0, 4618, 3464, 30.0, "4:3", 30, "Inspire 1 X5", ":/i1.png");
    row(3, "X5S", 17.3, 13.0, 5164, 3874, 15.0, "4:3", 30, "Inspire 2 / Matrice X5S", ":/i2.png");
    row(4, "X7", 23.52, 15.67, 6016, 4008, 24.0, "3:2", 30, "Inpire 2 X7", ":/i2.png");
    row(5, "MAV", 6.17, 4.55, 4000, 3000, 28.0, "4:3", 20, "Mavic Pro", ":/mav.png");
    row(6, "AIR", 6.17, 4.55, 4056, 3040, 24.0, "4:3", 15, "Mavic Air", ":/air.png");
    row(7, "HAS", 13.2, 8.8, 5472, 3648, 28.0, "3:2", 25, "Mavic Pro 2", ":/mavpro.png");
    row(8, "ZOO", 6.17, 4.55, 4000, 3000, 24.0, "4:3", 25, "Mavic 2 Zoom", ":/mavzoom.png");
    row(9, "SPA", 6.17, 4.55, 3968, 2976, 25.0, "4:3", 0, "Spark", ":/spark.png");
    row(10, "FUL", 36.0, 24.0, 9504, 6336, 50.0, "3:2", 30, "Ronin MX Full Frame", ":/7R 2.png");
    row(11, "MMI", 6.17, 4.55, 4000, 3000, 24.0, "4:3", 20, "Mavic Mini 1 & 2", ":/MMI.png");
    row(12, "AI2", 6.4, 4.8, 4000, 3000, 24.0, "4:3", 30, "Mavic Air 2", ":/mavpro.png");
    row(13, "AIS", 6.4, 4.8, 5464, 3640, 24.0, "4:3", 30, "Mavic Air 2S", ":/mavpro.png");
    row(14, "HAS2", 13.2, 8.8, 5280, 3956, 24.0, "4:3", 30, "Mavic 3, 3 Pro", ":/mavzoom.png");
    row(15, "MMI3", 9.6, 7.2, 4032, 3024, 24.0, "4:3", 60, "Mini 3 Pro", ":/MMI.png");
    row(16, "M3E", 13.2, 8.8, 5280, 3956, 24.0, "4:3", 30, "Mavic 3 Enterprise", ":/mavzoom.png");
    row(17, "MMI4", 9.6, 7.2, 4032, 3024, 24.0, "4:3", 60, "Mini 4, 5 Pro", ":/MMI.png");
    row(18, "AI3", 13.2, 8.8, 4032, 3024, 24.0, "4:3", 30, "Air 3, 3S 24mm", ":/MMI.png");
    row(19, "AI3T", 13.2, 8.8, 4032, 3024, 70.0, "4:3", 30, "Air 3, 3S  70mm", ":/MMI.png");
    row(20, "M4P", 17.3, 13.0, 6144, 4096, 28.0, "3:2", 70, "Mavic 4 Pro 28mm", ":/mavpro.png");
    row(21, "M4PT", 9.6, 7.2, 4032, 3024, 70.0, "4:3", 70, "Mavic 4 Pro 70mm", ":/mavpro.png");
}

void TestCatalogue::entries() {
    QFETCH(int, index);
    const CameraRecord *cam = cameraAt(index);
    // QVERIFY leaves the function on failure, so a null record is not dereferenced below.
    QVERIFY(cam);
    // QTEST compares with the named column of the current row; the field's type has to match the
    // column's type.
    QTEST(cam->code, "code");
    QTEST(cam->ccdWidth, "ccdWidth");
    QTEST(cam->ccdHeight, "ccdHeight");
    QTEST(cam->pixWidth, "pixWidth");
    QTEST(cam->pixHeight, "pixHeight");
    QTEST(cam->focal35, "focal35");
    QTEST(cam->ratio, "ratio");
    QTEST(cam->maxGimbal, "maxGimbal");
    QTEST(cam->displayText, "text");
    QTEST(cam->icon, "icon");
}

void TestCatalogue::orderAndCount() {
    QCOMPARE(CAM().size(), 22);
    // Valid indices run from 0 to 21, so 22 is the first one past the end.
    QVERIFY(!cameraAt(22));
    // -1 is what cameraIndex gives for an unknown code, so that result can be passed on and yields
    // null.
    QVERIFY(!cameraAt(-1));
    // A set drops repeats: one code used twice would leave 21 entries.
    QSet<QString> codes;
    for (const auto &c : CAM())
        codes.insert(c.code);
    QCOMPARE(codes.size(), 22); // codes are unique keys
}

void TestCatalogue::lookupByCode_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("index");
    QTest::newRow("first") << "X3" << 0;
    QTest::newRow("mavic 3") << "HAS2" << 14;
    QTest::newRow("air 3 tele") << "AI3T" << 19;
    QTest::newRow("last") << "M4PT" << 21;
    // From here on the expected index is -1, meaning not found.
    QTest::newRow("imported P4P has no entry") << "P4P" << -1;
    QTest::newRow("osmo has no entry") << "OSM" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("case matters") << "x3" << -1;
}

void TestCatalogue::lookupByCode() {
    QFETCH(QString, code);
    QFETCH(int, index);
    QCOMPARE(cameraIndex(code), index);
    const CameraRecord *cam = cameraByCode(code);
    if (index < 0) {
        QVERIFY(!cam);
    } else {
        QVERIFY(cam);
        // Compares addresses, not contents: the lookup has to point into the catalogue's own list,
        // and an equal copy would fail.
        QCOMPARE(cam, &CAM()[index]);
    }
}

void TestCatalogue::focalList() {
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(I_F(), (QVector<int>{12, 15, 17, 25, 45}));
    QCOMPARE(focalSelectorTexts(), (QStringList{"12mm", "15mm", "17mm", "25mm", "45mm"}));
}

void TestCatalogue::lensSources() {
    QStringList focalList, zoom;
    // Codes are gathered in catalogue order, so the lists below also fix the order: X7, ZOO and
    // FUL sit at 4, 8 and 10.
    for (const auto &c : CAM()) {
        if (usesFocalList(c.code))
            focalList << c.code;
        // Tested independently of the focal list, so a camera answering to both would show up in
        // both lists and fail.
        if (usesZoomSlider(c.code))
            zoom << c.code;
    }
    QCOMPARE(focalList, (QStringList{"X5", "X5S"}));
    QCOMPARE(zoom, (QStringList{"X7", "ZOO", "FUL"}));
}

QTEST_APPLESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
