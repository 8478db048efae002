#include "render/previewpainter.h"

#include "base/numbertext.h"
#include "model/appstate.h"
#include "render/footprint.h"
#include "render/mapdrawing.h"
#include "render/previewbackground.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

int cut(double value) {
    return int(numtext::trunc(value));
}

// Before the first lens computation FOH and FOV are 0 and the sphere's size is undefined; such a
// value prints as 0 rather than overflowing the cut.
long long cutOrZero(double value) {
    return std::isfinite(value) && std::abs(value) < 1e15 ? numtext::trunc(value) : 0;
}

void drawGrid(QPainter &painter, const MapDrawing &d) {
    const double left = d.left;
    const double top = d.top;
    const double scale = d.scale();
    for (int k = 0; k <= 35; ++k) {
        // Red at yaw -180, -90, 0 and +90; the line on the right edge is the left one again.
        painter.setPen(QPen(k % 9 == 0 ? Qt::red : Qt::gray, 1));
        const int x = cut(left + 10 * k * scale);
        painter.drawLine(QPoint(x, cut(top)), QPoint(x, cut(top + 180 * scale - 1)));
    }
    painter.setPen(QPen(Qt::gray, 1));
    painter.setBrush(d.brush);
    for (int k = 0; k <= 17; ++k) {
        const int y = cut(top + 10 * k * scale);
        painter.drawLine(QPoint(cut(left), y), QPoint(cut(left + 360 * scale - 1), y));
    }
}

// The points of the plan on the map; without one, a single point at yaw 0 on the zenith, which
// the window draws as the camera's field and the SVG as a numbered point.
QVector<QPointF> planPoints(const AppState &s) {
    const Plan &plan = s.mappedPlan();
    if (plan.kind == Plan::Kind::None)
        return {QPointF(0, 0)};
    return plan.mapPoints();
}

// numbersOnly: the numbers again, over what was drawn after them (the coverage gaps).
void drawPoints(QPainter &painter, const AppState &s, const MapDrawing &d, bool numbersOnly = false) {
    const bool window = d.target == MapDrawing::Target::Window;
    const double left = d.left;
    const double top = d.top;
    const double bottom = top + d.area.height();
    const double scale = d.scale();
    const int width = d.area.width();
    const QVector<QPointF> pts = planPoints(s);

    if (window && pts.size() <= 1) {
        // No plan: the current camera's field at yaw 0, pitch 0, wherever the point lies.
        painter.setBrush(d.brush);
        painter.drawPolygon(
            QPolygon(polyF12(0, 0, s.optics.horizontalField, s.optics.verticalField, scale, left, top)));
        return;
    }

    const QBrush yellow(previewcolors::yellow);
    for (int i = 0; i < pts.size(); ++i) {
        const int count = i + 1;
        QBrush fill = count % 2 == 1 ? yellow : d.brush;

        // Yaw 0 in the middle: half a turn to the right, and what passes the right edge comes in
        // from the left.
        const QPointF at = d.pixel(pts[i]);
        double x = at.x() + width / 2.0;
        if (x - left >= width)
            x -= width;
        const double y = at.y();

        const double xx = (x - left - width / 2.0) / scale;
        const double yy = 90 - (y - top) / scale;
        if (std::abs(yy) > 89)
            fill = yellow; // zenith and nadir pictures
        if (numbersOnly) {
            painter.drawText(numberPosition(x, y, top, left, bottom), numtext::integer(count));
            continue;
        }
        painter.setBrush(fill);

        if (pts.size() > 2)
            painter.drawPolygon(QPolygon(
                polyF12(xx, yy, s.optics.horizontalField, s.optics.verticalField, scale, left, top)));

        if (window)
            painter.drawEllipse(QRect(cut(x - 4), cut(y - 4), 8, 8));
        else
            painter.drawEllipse(QRectF(x - 4, y - 4, 8, 8));

        painter.drawText(numberPosition(x, y, top, left, bottom), numtext::integer(count));
    }
}

void drawPath(QPainter &painter, const AppState &s, const MapDrawing &d) {
    QVector<QPointF> pixels;
    const QVector<QPointF> pts = planPoints(s);
    pixels.reserve(pts.size());
    for (const QPointF &p : pts)
        pixels.append(d.pixel(p));
    const QVector<QPointF> shifted = transpose(pixels, d.area.width(), d.left);
    if (shifted.size() < 2)
        return; // a path of one point is nothing to see
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(poly(shifted));
}

} // namespace

void drawMap(QPainter &painter, const AppState &s, const MapDrawing &d) {
    const double left = d.left;
    const double top = d.top;

    painter.save();
    painter.setPen(d.pen);
    painter.setFont(d.numberFont);
    painter.setClipRect(QRect(d.left, d.top, d.area.width(), d.area.height()));

    const QRect target(d.left, d.top, d.area.width(), d.area.height());
    if (d.background)
        d.background->draw(painter, target);
    else if (d.image && !d.image->isNull())
        painter.drawImage(QRectF(target), *d.image, QRectF(d.image->rect()));

    drawGrid(painter, d);

    painter.setPen(QPen(Qt::black, 1));
    drawPoints(painter, s, d);
    if (!d.gaps.isEmpty()) {
        painter.save();
        painter.translate(d.left, d.top);
        painter.setPen(QPen(previewcolors::gapOutline, 1));
        painter.setBrush(previewcolors::gapFill);
        painter.drawPath(d.gaps);
        painter.restore();
        drawPoints(painter, s, d, true);
    }
    drawPath(painter, s, d);

    // Equator and centre meridian run the full width and height, over the grid lines.
    const double scale = d.scale();
    const int equator = cut(top + 90 * scale);
    painter.drawLine(QPoint(cut(left), equator), QPoint(cut(left + 360 * scale), equator));
    const int centre = cut(left + 180 * scale);
    painter.drawLine(QPoint(centre, cut(top)), QPoint(centre, cut(top + 180 * scale)));

    painter.setPen(QPen(Qt::white, 1));
    painter.setFont(d.textFont);
    const int textX = cut(left + 5 + 180 * scale);
    painter.drawText(QPoint(textX, cut(top + d.textBaseline1)), previewLensLine(s, d.focalMm));
    painter.drawText(QPoint(textX, cut(top + d.textBaseline2)), previewPixelLine(s));

    painter.restore();
}

void paintPreview(QPainter &painter, const AppState &s, const PreviewContext &ctx) {
    MapDrawing d;
    d.target = MapDrawing::Target::Window;
    d.left = ctx.xoffset;
    d.top = ctx.yoffset;
    d.area = ctx.area;
    d.pen = ctx.pen;
    d.brush = ctx.brush;
    d.numberFont = QFont(QStringLiteral("Arial"), 8 + ctx.fs);
    d.focalMm = focal35(s);
    const CaptionLayout caption =
        captionLayout(QFont(QStringLiteral("Arial"), 7 + ctx.fs),
                      {previewLensLine(s, d.focalMm), previewPixelLine(s)}, captionRoom(ctx.area, d.scale()));
    d.textFont = caption.font;
    d.textBaseline1 = caption.baseline1;
    d.textBaseline2 = caption.baseline2;
    d.background = ctx.background;
    if (ctx.gaps)
        d.gaps = *ctx.gaps;
    drawMap(painter, s, d);
}

int captionRoom(const QSize &area, double scale) {
    // The lines start 5 pixels right of the centre meridian; keep 2 pixels clear of the edge.
    return area.width() - cut(5 + 180 * scale) - 2;
}

CaptionLayout captionLayout(QFont font, const QStringList &lines, int room) {
    // The places 12 and 24 pixels below the top edge suit a small font (7 points at 96 dpi). A
    // larger one would have its first line cut by the top edge and the two lines touching, and a
    // long lens line would run past the right edge: the font gets smaller until the widest line
    // fits, and the baselines move down to what the font needs.
    const qreal smallest = 5;
    auto widest = [&lines](const QFontMetrics &fm) {
        int w = 0;
        for (const QString &line : lines)
            w = std::max(w, fm.boundingRect(line).right() + 1);
        return w;
    };
    while (widest(QFontMetrics(font)) > room && font.pointSizeF() - 0.5 >= smallest)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    const QFontMetrics fm(font);
    CaptionLayout layout;
    layout.font = font;
    layout.baseline1 = std::max(12, fm.ascent() + 1);
    layout.baseline2 = layout.baseline1 + std::max(12, fm.height() + 1);
    return layout;
}

long long focal35(const AppState &s) {
    return numtext::trunc(s.optics.focal.value() * s.optics.crop + 0.5);
}

QString previewLensLine(const AppState &s, long long focalMm) {
    return numtext::integer(s.options.picturesPerRow) + QLatin1Char('x') + numtext::integer(s.options.rows) +
           QLatin1Char(' ') + s.options.camera + QStringLiteral(" FOV ") +
           numtext::real(s.optics.verticalField) + QStringLiteral("\u00b0 x FOH ") +
           numtext::real(s.optics.horizontalField) + QStringLiteral("\u00b0 ") + numtext::integer(focalMm) +
           QStringLiteral("mm");
}

QString previewPixelLine(const AppState &s) {
    // The division comes before the multiplication.
    const long long w = cutOrZero(double(s.optics.pixelWidth) / s.optics.horizontalField * 360);
    const long long h = cutOrZero(double(s.optics.pixelHeight) / s.optics.verticalField * 180);
    return QStringLiteral("CUT ") + numtext::integer(numtext::trunc(s.optics.overlap)) +
           QStringLiteral("% Pixel ") + numtext::integer(w) + QLatin1Char('x') + numtext::integer(h);
}
