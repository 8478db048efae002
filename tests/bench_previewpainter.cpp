/*
 * Times repaints of a plan with more than two hundred points into an in-memory image. initTestCase
 * builds one AppState, a large and a small background and the target image, which the benchmark
 * slots then share. Two slots send the whole preview through paintOnce, one per background, and
 * the third draws the large background alone, so its share of a full repaint can be told.
 */
#include "base/numbertext.h"
#include "model/appstate.h"
#include "plans/plangeometry.h"
#include "render/previewbackground.h"
#include "render/previewpainter.h"

#include <QPainter>
#include <QtTest>

#include <cmath>

// One repaint of the largest plan (25 pictures per row, 12 rows, nadir and 9 zenith pictures)
// over the largest background a user can load. Run by hand: bench_previewpainter [-iterations N]
class BenchPreviewPainter : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void largestPlanOverLargestBackground();
    void largestPlanOverBuiltInSizeBackground();
    void backgroundOnly();

  private:
    void paintOnce(const PreviewBackground &background);
    AppState m_state;
    QImage m_window{1000, 701, QImage::Format_ARGB32_Premultiplied};
    PreviewBackground m_large;
    PreviewBackground m_small;
};

namespace {

// The points of a spherical row plan laid out as the row generator lays them: serpentine rows
// from pitch 30 down to -80 every 10 degrees, fewer pictures towards the poles, then the nadir
// and the nine zenith pictures.
QVector<QPointF> largestRowPlan() {
    const int aho = 25;
    const int rows = 12;
    const double whc = 10.0;
    const double start = 60.0;
    QVector<QPointF> pts;
    for (int y = 0; y < rows; ++y) {
        const double yw = start + whc * y;
        const double c = std::cos((90 - yw) * 3.14159265358979323846 / 180);
        // The cosine thins the rows away from the horizon: at yw 60 (pitch 30), 25 * 0.866 + 0.5 =
        // 22.15 gives 22 pictures about 16.36 degrees apart; at yw 90 all 25 remain, at yw 170
        // only 4.
        int count = int(numtext::trunc(aho * c + 0.5));
        if (count < 1)
            count += 1;
        const double step = numtext::round(360.0 / count, 2);
        double xw = 0;
        for (int x = 0; x < count; ++x) {
            const double py = previewGrid(yw);
            // Odd rows start at 360 and run backwards, which makes the serpentine.
            if (y % 2 == 0)
                pts.append(QPointF(previewGrid(xw), py));
            else
                pts.append(QPointF(360 - numtext::trunc(xw), py));
            xw += step;
        }
    }
    pts.append(QPointF(0, 180)); // nadir
    for (int i = 0; i < 8; ++i)
        pts.append(QPointF(i * 45, 15));
    pts.append(QPointF(0, 0)); // zenith
    return pts;
}

// Red grows to the right, green downwards, and blue is the low byte of x xor y, so the picture has
// fine detail besides smooth gradients.
QImage pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 0xff);
    }
    return image;
}

} // namespace

void BenchPreviewPainter::initTestCase() {
    m_state.options.camera = QStringLiteral("X3");
    m_state.options.picturesPerRow = 25;
    m_state.options.rows = 12;
    m_state.optics.horizontalField = 83.97;
    m_state.optics.verticalField = 67.14;
    m_state.optics.focal = Number::real(3.61);
    m_state.optics.crop = 5.538;
    m_state.optics.pixelWidth = 4000;
    m_state.optics.pixelHeight = 3000;
    m_state.plan.kind = Plan::Kind::Row;
    for (const QPointF &point : largestRowPlan()) {
        Shot shot;
        shot.mapPoint = point;
        m_state.plan.shots.append(shot);
    }
    m_state.planOnMap = true;
    qInfo("points in the plan: %d", int(m_state.mappedPlan().mapPoints().size()));
    // A plan that came out too small would make the timings meaningless; a failure here keeps Qt
    // Test from running the benchmarks.
    QVERIFY(m_state.mappedPlan().mapPoints().size() > 200);

    m_large.setImage(pattern(7500, 3750));
    m_small.setImage(pattern(540, 270));
    m_window.fill(Qt::white);

    // One repaint saved to the path in the variable, outside the timed loops, shows what is being
    // measured.
    if (qEnvironmentVariableIsSet("ORBISK_BENCH_IMAGE")) {
        paintOnce(m_large);
        m_window.save(qEnvironmentVariable("ORBISK_BENCH_IMAGE"));
    }
}

// The painter must end with this scope, because a second one cannot start on m_window while it is
// active. The context holds a pointer, so the background has to outlive the call.
void BenchPreviewPainter::paintOnce(const PreviewBackground &background) {
    PreviewContext ctx;
    ctx.xoffset = 20;
    ctx.yoffset = 100;
    ctx.fs = 4;
    ctx.background = &background;
    QPainter painter(&m_window);
    paintPreview(painter, m_state, ctx);
}

void BenchPreviewPainter::largestPlanOverLargestBackground() {
    QBENCHMARK {
        paintOnce(m_large);
    }
}

void BenchPreviewPainter::largestPlanOverBuiltInSizeBackground() {
    QBENCHMARK {
        paintOnce(m_small);
    }
}

void BenchPreviewPainter::backgroundOnly() {
    QBENCHMARK {
        QPainter painter(&m_window);
        m_large.draw(painter, QRect(20, 100, 540, 270));
    }
}

QTEST_MAIN(BenchPreviewPainter)
#include "bench_previewpainter.moc"
