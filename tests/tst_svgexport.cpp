/*
 * Exports a plan preview as SVG, reads it back as XML and checks element counts, attributes and
 * texts. Each test starts from x3State, most place pictures with showPoints, and parse turns the
 * exported bytes into a flat list that named, texts and footprintCount filter. The map covers 360
 * by 180 degrees with yaw 0 in the middle, so the 540 x 270 canvas has 1.5 pixels per degree. The
 * last two tests go through writePreviewSvg and look at what is on disk afterwards.
 */
#include "model/appstate.h"
#include "render/footprint.h"
#include "render/svgexport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// The exported SVG read back as XML: the canvas, one filled outline per picture, the circles, the
// numbers, the path and the two text lines.
class TestSvgExport : public QObject {
    Q_OBJECT
  private slots:
    void canvasIsTheAreaSize();
    // Qt Test runs the _data slot first, then the slot of the same name once for each row.
    void onePolygonPerPicture_data();
    void onePolygonPerPicture();
    void noPlanHasNoFootprint();
    void emptyPlanDrawsNothing();
    void circlesAreNotCutToPixels();
    void widerCanvasMapsTheSameDegrees();
    void numbersAndPath();
    void textLinesUseTheLensFocalLength();
    void largeBackgroundIsScaledToTheCanvas();
    void writesTheFileWhole();
    void unwritablePathLeavesNoFile();
};

namespace {

// The text stays empty for all elements except "text".
struct Element {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
};

// Elements come out in document order with the nesting dropped, so the first entry is the root.
// Malformed XML gives a warning and the elements read up to that point.
QVector<Element> parse(const QByteArray &svg) {
    QVector<Element> out;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The attributes must be taken here, because readElementText moves the reader on to the
        // end tag.
        Element e{xml.name().toString(), xml.attributes(), QString()};
        if (e.name == QLatin1String("text"))
            e.text = xml.readElementText().trimmed();
        out.append(e);
    }
    if (xml.hasError())
        qWarning() << xml.errorString();
    return out;
}

QVector<Element> named(const QVector<Element> &all, const QString &name) {
    QVector<Element> out;
    for (const Element &e : all)
        if (e.name == name)
            out.append(e);
    return out;
}

// Footprints are the only filled outlines of the drawing.
int footprintCount(const QVector<Element> &all) {
    int n = 0;
    for (const Element &e : all)
        if ((e.name == QLatin1String("path") || e.name == QLatin1String("polygon")) &&
            e.attributes.value(QLatin1String("fill-rule")) == QLatin1String("evenodd"))
            ++n;
    return n;
}

QStringList texts(const QVector<Element> &all) {
    QStringList out;
    for (const Element &e : named(all, QStringLiteral("text")))
        out << e.text;
    return out;
}

// The plan is left at its default kind, None; a test that needs pictures calls showPoints
// afterwards.
AppState x3State() {
    AppState s;
    s.options.camera = QStringLiteral("X3");
    s.options.picturesPerRow = 6;
    s.options.rows = 3;
    s.optics.horizontalField = 83.97;
    s.optics.verticalField = 67.14;
    s.optics.focal = Number::real(4.8);
    s.optics.crop = 5.833; // 35 mm equivalent 28
    s.optics.overlap = 30.0;
    s.optics.pixelWidth = 4000;
    s.optics.pixelHeight = 3000;
    return s;
}

// x is the yaw and y the angle down from the zenith, both in degrees. Yaws past 180 wrap round to
// the left half: (270, 90) lands at x = 270 + 270 * 1.5 - 540 = 135.
QVector<QPointF> fourPoints() {
    return {QPointF(0, 90), QPointF(270, 90), QPointF(90, 90), QPointF(300, 0)};
}

// A plan on the map with its pictures at `points` (degrees), in shooting order.
void showPoints(AppState &s, const QVector<QPointF> &points) {
    // Starting from a fresh plan drops shots of an earlier call. The kind must differ from None
    // even for an empty list, since the two cases are drawn differently.
    s.plan = Plan();
    s.plan.kind = Plan::Kind::Row;
    for (const QPointF &point : points) {
        Shot shot;
        shot.mapPoint = point;
        s.plan.shots.append(shot);
    }
    s.planOnMap = true;
}

// Two by one pixels has the same 2:1 shape as the canvas. A new QImage holds undefined pixels, so
// without the fill two exports could differ.
QImage plainBackground() {
    QImage image(2, 1, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    return image;
}

QByteArray exportOf(const AppState &s) {
    return previewSvg(s, plainBackground());
}

} // namespace

void TestSvgExport::canvasIsTheAreaSize() {
    const QVector<Element> all = parse(exportOf(x3State()));
    QVERIFY(!all.isEmpty());
    const Element &root = all.first();
    QCOMPARE(root.name, QStringLiteral("svg"));
    // The view box is in canvas pixels, while width and height are physical: 540 / 72 * 25.4 =
    // 190.5 and 270 / 72 * 25.4 = 95.25.
    QCOMPARE(root.attributes.value(QLatin1String("viewBox")).toString(), QStringLiteral("0 0 540 270"));
    // 540 by 270 at the generator's default 90 dots per inch.
    QCOMPARE(root.attributes.value(QLatin1String("width")).toString(), QStringLiteral("190.5mm"));
    QCOMPARE(root.attributes.value(QLatin1String("height")).toString(), QStringLiteral("95.25mm"));
}

void TestSvgExport::onePolygonPerPicture_data() {
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("footprints");
    QTest::newRow("three pictures") << 3 << 3;
    QTest::newRow("twenty pictures") << 20 << 20;
    // A footprint needs at least three pictures; below that the circles still appear, but no
    // filled outline.
    QTest::newRow("two pictures: path and circles only") << 2 << 0;
    QTest::newRow("one picture: circle only") << 1 << 0;
}

void TestSvgExport::onePolygonPerPicture() {
    QFETCH(int, pictures);
    QFETCH(int, footprints);
    AppState s = x3State();
    QVector<QPointF> points;
    // Steps of 18 degrees keep twenty yaws inside one turn (0 to 342), so no two pictures share a
    // point. The second angle runs from 0 to 81 and starts again at the eleventh picture.
    for (int i = 0; i < pictures; ++i)
        points.append(QPointF(18 * i, 9 * (i % 10)));
    showPoints(s, points);
    const QVector<Element> all = parse(exportOf(s));
    QCOMPARE(footprintCount(all), footprints);
    // A circle may be written as either element, so both are counted.
    QCOMPARE(named(all, QStringLiteral("circle")).size() + named(all, QStringLiteral("ellipse")).size(),
             pictures);
}

// With no plan at all one circle is still drawn, unlike the empty plan in the next test, which
// draws none.
void TestSvgExport::noPlanHasNoFootprint() {
    AppState s = x3State();
    QCOMPARE(s.plan.kind, Plan::Kind::None);
    const QVector<Element> all = parse(exportOf(s));
    QCOMPARE(footprintCount(all), 0);
    // Its circle lies at yaw 0 (the middle) on the top edge.
    const QVector<Element> circles = named(all, QStringLiteral("circle"));
    QCOMPARE(circles.size(), 1);
    QCOMPARE(circles.first().attributes.value(QLatin1String("cx")).toDouble(), 270.0);
    QCOMPARE(circles.first().attributes.value(QLatin1String("cy")).toDouble(), 0.0);
}

void TestSvgExport::emptyPlanDrawsNothing() {
    AppState s = x3State();
    showPoints(s, {});
    const QVector<Element> all = parse(exportOf(s));
    QVERIFY(s.mappedPlan().mapPoints().isEmpty()); // not replaced by the export
    QCOMPARE(footprintCount(all), 0);
    QCOMPARE(named(all, QStringLiteral("circle")).size(), 0);
    // Only the grid (36 + 18) and the two axes.
    QCOMPARE(named(all, QStringLiteral("polyline")).size(), 36 + 18 + 2);
    // Just the two description lines; with no pictures there are no numbers.
    QCOMPARE(texts(all).size(), 2);
}

void TestSvgExport::circlesAreNotCutToPixels() {
    AppState s = x3State();
    showPoints(s, {QPointF(0.5, 90.5), QPointF(90, 90)});
    const QVector<Element> circles = named(parse(exportOf(s)), QStringLiteral("circle"));
    QCOMPARE(circles.size(), 2);
    // 270 + 0.5 * 1.5 = 270.75 across and 90.5 * 1.5 = 135.75 down. Rounding to whole pixels
    // anywhere on the way would lose the .75.
    QCOMPARE(circles.first().attributes.value(QLatin1String("cx")).toDouble(), 270.75);
    QCOMPARE(circles.first().attributes.value(QLatin1String("cy")).toDouble(), 135.75);
    QCOMPARE(circles.first().attributes.value(QLatin1String("r")).toDouble(), 4.0);
}

void TestSvgExport::widerCanvasMapsTheSameDegrees() {
    // At 720 x 360 the map has 2 pixels per degree; the plan's angles stay what they are.
    AppState s = x3State();
    showPoints(s, {QPointF(0.5, 90.5), QPointF(90, 45)});
    const QVector<Element> circles =
        named(parse(previewSvg(s, plainBackground(), QSize(720, 360))), QStringLiteral("circle"));
    QCOMPARE(circles.size(), 2);
    QCOMPARE(circles.at(0).attributes.value(QLatin1String("cx")).toDouble(), 361.0);
    QCOMPARE(circles.at(0).attributes.value(QLatin1String("cy")).toDouble(), 181.0);
    // 360 + 90 * 2 = 540 across and 45 * 2 = 90 down.
    QCOMPARE(circles.at(1).attributes.value(QLatin1String("cx")).toDouble(), 540.0);
    QCOMPARE(circles.at(1).attributes.value(QLatin1String("cy")).toDouble(), 90.0);
}

void TestSvgExport::numbersAndPath() {
    AppState s = x3State();
    showPoints(s, fourPoints());
    const QVector<Element> all = parse(exportOf(s));
    const QStringList t = texts(all);
    for (const char *number : {"1", "2", "3", "4"})
        QVERIFY2(t.contains(QLatin1String(number)), number);

    // The path is the one polyline through more than two points.
    QStringList paths;
    for (const Element &e : named(all, QStringLiteral("polyline"))) {
        // Trimming matters for the count below: a trailing space would give a two-point grid line
        // two spaces and make it pass for a path.
        const QString points = e.attributes.value(QLatin1String("points")).toString().trimmed();
        if (points.count(QLatin1Char(' ')) >= 2)
            paths << points;
    }
    // The points keep the shooting order and are joined directly, even where the yaw wraps. The
    // last one is 270 + 300 * 1.5 - 540 = 180 across, at the top edge.
    QCOMPARE(paths, QStringList{QStringLiteral("270,135 135,135 405,135 180,0")});

    // The zenith picture's number sits below its circle at the canvas top.
    for (const Element &e : named(all, QStringLiteral("text")))
        if (e.text == QLatin1String("4")) {
            // Ten pixels left of the circle centre at 180. The loop cannot pass by finding
            // nothing, as the number "4" was required above.
            QCOMPARE(e.attributes.value(QLatin1String("x")).toInt(), 170);
            QCOMPARE(e.attributes.value(QLatin1String("y")).toInt(), 14);
        }
}

void TestSvgExport::textLinesUseTheLensFocalLength() {
    AppState s = x3State();
    showPoints(s, fourPoints());
    const QVector<Element> all = parse(exportOf(s));
    const QStringList t = texts(all);
    // The focal length 4.8 is shown as 4, cut and not rounded, and the 35 mm equivalent of 28 does
    // not appear.
    QVERIFY2(t.contains(QStringLiteral("6x3 X3 FOV 67.14° x FOH 83.97° 4mm")), qPrintable(t.join('|')));
    // The figures match the pixels of a full sphere, cut to whole numbers: 4000 * 360 / 83.97 =
    // 17148.98 and 3000 * 180 / 67.14 = 8042.9.
    QVERIFY(t.contains(QStringLiteral("CUT 30% Pixel 17148x8042")));
    // The font is checked on the picture numbers too, not just on the two lines.
    for (const Element &e : named(all, QStringLiteral("text"))) {
        QCOMPARE(e.attributes.value(QLatin1String("font-family")).toString(), QStringLiteral("Arial"));
        QCOMPARE(e.attributes.value(QLatin1String("font-size")).toString(), QStringLiteral("8"));
        if (e.text.startsWith(QLatin1String("6x3"))) {
            QCOMPARE(e.attributes.value(QLatin1String("x")).toInt(), 275);
            QCOMPARE(e.attributes.value(QLatin1String("y")).toInt(), 12);
        }
    }
}

void TestSvgExport::largeBackgroundIsScaledToTheCanvas() {
    // One bit per pixel keeps this image near 3.5 MB, where 32 bits would take over 110 MB.
    QImage pano(7500, 3750, QImage::Format_Mono);
    pano.fill(0);
    AppState s = x3State();
    showPoints(s, fourPoints());
    const QVector<Element> images = named(parse(previewSvg(s, pano)), QStringLiteral("image"));
    QCOMPARE(images.size(), 1);
    const QXmlStreamAttributes &a = images.first().attributes;
    QCOMPARE(a.value(QLatin1String("x")).toInt(), 0);
    QCOMPARE(a.value(QLatin1String("y")).toInt(), 0);
    // The image element has the canvas size, not 7500 x 3750, so the background fills the map
    // exactly.
    QCOMPARE(a.value(QLatin1String("width")).toInt(), 540);
    QCOMPARE(a.value(QLatin1String("height")).toInt(), 270);
}

void TestSvgExport::writesTheFileWhole() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AppState s = x3State();
    showPoints(s, fourPoints());
    const QString path = dir.filePath(QStringLiteral("plan.svg"));
    QString error;
    QVERIFY(writePreviewSvg(path, s, plainBackground(), &error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Comparing against a second export requires that the same state and background give the same
    // bytes each time.
    QCOMPARE(f.readAll(), exportOf(s));
}

void TestSvgExport::unwritablePathLeavesNoFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const AppState s = x3State();
    const QString inMissingFolder = dir.filePath(QStringLiteral("missing/plan.svg"));
    QString error;
    QVERIFY(!writePreviewSvg(inMissingFolder, s, plainBackground(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(inMissingFolder));

    // A folder in the way of the name.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.svg")));
    // The error argument can be left out.
    QVERIFY(!writePreviewSvg(dir.filePath(QStringLiteral("taken.svg")), s, plainBackground()));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.svg"))).isDir());
    // Only files are listed, so the folder taken.svg does not count; a partly written file left
    // beside it would.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// Drawing text in Qt needs fonts, which need an application object; this macro creates one before
// the tests run.
QTEST_MAIN(TestSvgExport)
#include "tst_svgexport.moc"
