#include "model/appstate.h"
#include "render/previewbackground.h"
#include "render/previewpainter.h"
#include "shell/previewwidget.h"

#include <QPainter>
#include <QtTest>

#include <future>

// The preview painted into an image the size of the window's top part, area at (20, 100), over a
// plain grey background so that every translucent fill has one predictable colour.
class TestPreviewPainter : public QObject {
    Q_OBJECT
  private slots:
    void gridMeridiansAreRed();
    void firstFootprintYellowSecondBlue();
    void polePictureIsYellow();
    void numberBelowCircleAtTopEdge();
    void noPlanShowsOneFootprintInTheMiddle();
    void onePointPlanHasNoCircle();
    void twoPointPlanHasCirclesButNoFootprints();
    void nothingOutsideTheArea();
    void textLines();
    void captionFitsInsideTheMap_data();
    void captionFitsInsideTheMap();
    void captionKeepsItsPlacesWhereTheyFit();
    void scaledBackgroundFillsTheArea_data();
    void scaledBackgroundFillsTheArea();
    void widgetMapsDegreesToItsOwnSize();
};

namespace {

const QColor kGrey(60, 60, 60);

AppState x3State() {
    AppState s;
    s.options.camera = QStringLiteral("X3");
    s.options.picturesPerRow = 6;
    s.options.rows = 3;
    s.optics.horizontalField = 30.0; // small fields keep the footprints apart
    s.optics.verticalField = 20.0;
    s.optics.focal = Number::real(4.8);
    s.optics.crop = 5.833;
    s.optics.overlap = 30.0;
    s.optics.pixelWidth = 4000;
    s.optics.pixelHeight = 3000;
    return s;
}

// Points in degrees (yaw, below the zenith): on an area at (20, 100) and 1.5 pixels per degree,
// after the half-turn shift, they land at x 290 (yaw 0), 155 (yaw -90), 425 (yaw +90), all on the
// horizon, and 200 on the top edge.
QVector<QPointF> fourPoints() {
    return {QPointF(0, 90), QPointF(270, 90), QPointF(90, 90), QPointF(300, 0)};
}

// A plan on the map with its pictures at `points` (degrees), in shooting order.
void showPoints(AppState &s, const QVector<QPointF> &points) {
    s.plan = Plan();
    s.plan.kind = Plan::Kind::Row;
    for (const QPointF &point : points) {
        Shot shot;
        shot.mapPoint = point;
        s.plan.shots.append(shot);
    }
    s.planOnMap = true;
}

QImage render(AppState &s) {
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QImage grey(2, 1, QImage::Format_RGB32);
    grey.fill(kGrey);
    const PreviewBackground background(grey);

    PreviewContext ctx;
    ctx.xoffset = 20;
    ctx.yoffset = 100;
    ctx.background = &background;
    QPainter painter(&image);
    paintPreview(painter, s, ctx);
    painter.end();
    return image;
}

QColor over(const QColor &fill) {
    QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
    one.fill(kGrey);
    QPainter p(&one);
    p.fillRect(0, 0, 1, 1, fill);
    p.end();
    return one.pixelColor(0, 0);
}

bool near(const QColor &a, const QColor &b) {
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

QString describe(const QColor &c) {
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

#define QCOMPARE_COLOR(actual, expected)                                                                     \
    QVERIFY2(near(actual, expected),                                                                         \
             qPrintable(describe(actual) + QStringLiteral(" != ") + describe(expected)))

} // namespace

void TestPreviewPainter::gridMeridiansAreRed() {
    AppState s = x3State();
    showPoints(s, fourPoints());
    const QImage image = render(s);
    QCOMPARE(image.pixelColor(20, 150), QColor(Qt::red));  // yaw -180
    QCOMPARE(image.pixelColor(155, 180), QColor(Qt::red)); // yaw -90
    QCOMPARE(image.pixelColor(425, 180), QColor(Qt::red)); // yaw +90
    QCOMPARE(image.pixelColor(35, 150), QColor(Qt::gray));
    QCOMPARE(image.pixelColor(100, 145), QColor(Qt::gray)); // parallel at pitch 60
    // Equator and centre meridian in black over the grid.
    QCOMPARE(image.pixelColor(100, 235), QColor(Qt::black));
    QCOMPARE(image.pixelColor(290, 180), QColor(Qt::black));
    // The grid lines stop one pixel short; the axes do not.
    QCOMPARE(image.pixelColor(20, 369), QColor(Qt::red));
    QCOMPARE(image.pixelColor(290, 369), QColor(Qt::black));
    QCOMPARE(image.pixelColor(559, 235), QColor(Qt::black));
}

void TestPreviewPainter::firstFootprintYellowSecondBlue() {
    AppState s = x3State();
    showPoints(s, fourPoints());
    const QImage image = render(s);
    QCOMPARE_COLOR(image.pixelColor(300, 242), over(previewcolors::yellow)); // picture 1
    QCOMPARE_COLOR(image.pixelColor(165, 242), over(previewcolors::blue));   // picture 2
    QCOMPARE_COLOR(image.pixelColor(435, 242), over(previewcolors::yellow)); // picture 3
    QCOMPARE_COLOR(image.pixelColor(100, 300), kGrey);                       // no picture there
}

void TestPreviewPainter::polePictureIsYellow() {
    AppState s = x3State();
    showPoints(s, fourPoints()); // picture 4 would be blue, but it stands on the zenith
    const QImage image = render(s);
    QCOMPARE_COLOR(image.pixelColor(240, 111), over(previewcolors::yellow));
    // The same picture at pitch 60 keeps its even count's blue.
    showPoints(s, fourPoints());
    s.plan.shots[3].mapPoint = QPointF(300, 30);
    const QImage lower = render(s);
    QCOMPARE_COLOR(lower.pixelColor(210, 152), over(previewcolors::blue));
}

void TestPreviewPainter::numberBelowCircleAtTopEdge() {
    AppState s = x3State();
    showPoints(s, fourPoints());
    const QImage image = render(s);
    // Circle of picture 4 at (200, 100); its number starts at (190, 114), below the circle.
    int dark = 0;
    for (int x = 186; x < 200; ++x)
        for (int y = 104; y <= 114; ++y)
            if (image.pixelColor(x, y).red() < 60)
                ++dark;
    QVERIFY2(dark > 3, qPrintable(QString::number(dark)));

    // Moved down to pitch 60 the number goes above and left of the circle instead.
    s.plan.shots[3].mapPoint = QPointF(300, 30);
    const QImage lower = render(s);
    int below = 0;
    for (int x = 186; x < 200; ++x)
        for (int y = 151; y <= 159; ++y)
            if (lower.pixelColor(x, y).red() < 60)
                ++below;
    QCOMPARE(below, 0);
}

void TestPreviewPainter::noPlanShowsOneFootprintInTheMiddle() {
    AppState s = x3State();
    showPoints(s, {});
    const QImage image = render(s);
    QVERIFY(s.mappedPlan().mapPoints().isEmpty()); // the state is only read
    QCOMPARE_COLOR(image.pixelColor(296, 240), over(previewcolors::blue));
    QCOMPARE_COLOR(image.pixelColor(296, 290), kGrey);
    // No plan at all shows the same.
    AppState none = x3State();
    const QImage noneImage = render(none);
    QCOMPARE_COLOR(noneImage.pixelColor(296, 240), over(previewcolors::blue));
    QCOMPARE_COLOR(noneImage.pixelColor(296, 290), kGrey);
}

void TestPreviewPainter::onePointPlanHasNoCircle() {
    AppState s = x3State();
    showPoints(s, {QPointF(90, 90)}); // would be drawn at x 425
    const QImage image = render(s);
    QCOMPARE_COLOR(image.pixelColor(296, 240), over(previewcolors::blue));
    QCOMPARE_COLOR(image.pixelColor(428, 238), kGrey);
    QCOMPARE_COLOR(image.pixelColor(435, 242), kGrey);
}

void TestPreviewPainter::twoPointPlanHasCirclesButNoFootprints() {
    AppState s = x3State();
    showPoints(s, {QPointF(0, 90), QPointF(90, 50)}); // drawn at (290, 235) and (425, 175)
    const QImage image = render(s);
    QCOMPARE_COLOR(image.pixelColor(300, 242), kGrey);                       // no footprint
    QCOMPARE_COLOR(image.pixelColor(427, 177), over(previewcolors::blue));   // circle 2
    QCOMPARE_COLOR(image.pixelColor(292, 237), over(previewcolors::yellow)); // circle 1
    bool path = false;                                                       // crosses x 357 near y 205
    for (int y = 200; y <= 210; ++y)
        path = path || image.pixelColor(357, y) == QColor(Qt::black);
    QVERIFY(path);
}

void TestPreviewPainter::nothingOutsideTheArea() {
    AppState s = x3State();
    showPoints(s, fourPoints()); // the zenith footprint is far wider than the map
    const QImage image = render(s);
    for (int x = 0; x < image.width(); ++x) {
        QCOMPARE(image.pixelColor(x, 99), QColor(Qt::white));
        QCOMPARE(image.pixelColor(x, 370), QColor(Qt::white));
    }
    for (int y = 0; y < image.height(); ++y) {
        QCOMPARE(image.pixelColor(19, y), QColor(Qt::white));
        QCOMPARE(image.pixelColor(560, y), QColor(Qt::white));
    }
}

void TestPreviewPainter::textLines() {
    AppState s = x3State();
    s.optics.horizontalField = 83.97;
    s.optics.verticalField = 67.14;
    QCOMPARE(previewLensLine(s, focal35(s)), QStringLiteral("6x3 X3 FOV 67.14° x FOH 83.97° 28mm"));
    QCOMPARE(previewLensLine(s, 4), QStringLiteral("6x3 X3 FOV 67.14° x FOH 83.97° 4mm"));
    QCOMPARE(previewPixelLine(s), QStringLiteral("CUT 30% Pixel 17148x8042"));
    s.optics.verticalField = 40.0;
    QCOMPARE(previewLensLine(s, 28), QStringLiteral("6x3 X3 FOV 40.0° x FOH 83.97° 28mm"));

    // The white text starts 5 pixels right of the centre meridian, near the top.
    const QImage image = render(s);
    int white = 0;
    for (int x = 295; x < 400; ++x)
        for (int y = 100; y < 126; ++y)
            if (image.pixelColor(x, y).lightness() > 200)
                ++white;
    QVERIFY(white > 20);
}

void TestPreviewPainter::captionFitsInsideTheMap_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("lens");
    QTest::addColumn<QString>("pixel");
    const QString start = QStringLiteral("6x3 X3 FOV 67.14° x FOH 83.97° 20mm");
    const QString startPixel = QStringLiteral("CUT 30% Pixel 17148x8042");
    const QString longest = QStringLiteral("25x12 ZOO FOV 102.34° x FOH 116.67° 166mm");
    const QString longestPixel = QStringLiteral("CUT 40% Pixel 123456x61728");
    // 7 points is the Windows size, 11 the size elsewhere (7 + the font step 4).
    QTest::newRow("Windows, start") << 7 << start << startPixel;
    QTest::newRow("Linux, start") << 11 << start << startPixel;
    QTest::newRow("Windows, longest") << 7 << longest << longestPixel;
    QTest::newRow("Linux, longest") << 11 << longest << longestPixel;
    QTest::newRow("large font") << 16 << start << startPixel;
}

// Both lines lie wholly inside the map and apart: nothing cut off at the top or right edge.
void TestPreviewPainter::captionFitsInsideTheMap() {
    QFETCH(int, points);
    QFETCH(QString, lens);
    QFETCH(QString, pixel);
    const QSize area(540, 270);
    const int textX = int(5 + 180 * 1.5);
    const CaptionLayout c =
        captionLayout(QFont(QStringLiteral("Arial"), points), {lens, pixel}, captionRoom(area, 1.5));
    const QFontMetrics fm(c.font);
    const QRect first = fm.boundingRect(lens).translated(textX, c.baseline1);
    const QRect second = fm.boundingRect(pixel).translated(textX, c.baseline2);
    const QRect map(QPoint(0, 0), area);
    QVERIFY2(map.contains(first), qPrintable(QStringLiteral("first line %1,%2 to %3,%4")
                                                 .arg(first.left())
                                                 .arg(first.top())
                                                 .arg(first.right())
                                                 .arg(first.bottom())));
    QVERIFY2(map.contains(second), qPrintable(QStringLiteral("second line %1,%2 to %3,%4")
                                                  .arg(second.left())
                                                  .arg(second.top())
                                                  .arg(second.right())
                                                  .arg(second.bottom())));
    QVERIFY2(
        first.bottom() < second.top(),
        qPrintable(
            QStringLiteral("first ends at %1, second starts at %2").arg(first.bottom()).arg(second.top())));
    QVERIFY(c.font.pointSizeF() <= points);
}

void TestPreviewPainter::captionKeepsItsPlacesWhereTheyFit() {
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(7);
    const CaptionLayout c = captionLayout(
        small,
        {QStringLiteral("6x3 X3 FOV 67.14° x FOH 83.97° 20mm"), QStringLiteral("CUT 30% Pixel 17148x8042")},
        captionRoom(QSize(540, 270), 1.5));
    QCOMPARE(c.baseline1, 12);
    QCOMPARE(c.baseline2, 24);
    QCOMPARE(c.font, small);
}

void TestPreviewPainter::scaledBackgroundFillsTheArea_data() {
    QTest::addColumn<QString>("given");
    QTest::newRow("picture") << "picture";
    // The window hands over a picture still being decoded on another thread.
    QTest::newRow("picture being decoded") << "pending";
    QTest::newRow("picture set after one being decoded") << "replaced";
}

void TestPreviewPainter::scaledBackgroundFillsTheArea() {
    QFETCH(QString, given);
    AppState s = x3State();
    s.plan = Plan(); // no plan
    QImage pano(2, 1, QImage::Format_RGB32);
    pano.setPixelColor(0, 0, QColor(200, 0, 0));
    pano.setPixelColor(1, 0, QColor(0, 0, 200));
    PreviewBackground background;
    if (given == QLatin1String("picture")) {
        background.setImage(pano);
    } else {
        QImage other(1, 1, QImage::Format_RGB32);
        other.fill(Qt::green);
        const QImage pending = given == QLatin1String("pending") ? pano : other;
        background.setPending(std::async(std::launch::async, [pending] { return pending; }).share());
        if (given == QLatin1String("replaced"))
            background.setImage(pano);
    }
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    PreviewContext ctx;
    ctx.background = &background;
    QPainter painter(&image);
    paintPreview(painter, s, ctx);
    painter.end();
    QCOMPARE(image.pixelColor(27, 360), QColor(200, 0, 0));
    QCOMPARE(image.pixelColor(553, 360), QColor(0, 0, 200));
    QCOMPARE(background.image(), pano);
}

void TestPreviewPainter::widgetMapsDegreesToItsOwnSize() {
    // At 720 x 360 the widget has 2 pixels per degree: the same plan, twice as large.
    AppState s = x3State();
    showPoints(s, {QPointF(0, 90), QPointF(90, 50)}); // circles at (360, 180) and (540, 100)
    const AppState before = s;
    QImage grey(2, 1, QImage::Format_RGB32);
    grey.fill(kGrey);
    const PreviewBackground background(grey);
    PreviewWidget widget(s);
    widget.setBackground(&background);
    widget.resize(720, 360);
    const QImage image = widget.grab().toImage();
    QCOMPARE(image.size(), QSize(720, 360));
    QCOMPARE_COLOR(image.pixelColor(362, 182), over(previewcolors::yellow)); // circle 1
    QCOMPARE_COLOR(image.pixelColor(542, 102), over(previewcolors::blue));   // circle 2
    QCOMPARE_COLOR(image.pixelColor(455, 182), kGrey);                       // plain background between them
    QCOMPARE(s.mappedPlan().mapPoints(), before.mappedPlan().mapPoints());
}

QTEST_MAIN(TestPreviewPainter)
#include "tst_previewpainter.moc"
