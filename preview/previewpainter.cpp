#include "preview/previewpainter.h"

#include "app/appstate.h"
#include "app/numbertext.h"
#include "preview/footprint.h"
#include "preview/mapdrawing.h"
#include "preview/previewbackground.h"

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

void drawGrid(QPainter &painter, const AppState &s, const MapDrawing &d) {
    const double left = d.left;
    const double top = d.top;
    for (int k = 0; k <= 35; ++k) {
        // Red at yaw -180, -90, 0 and +90; the line on the right edge is the left one again.
        painter.setPen(QPen(k % 9 == 0 ? Qt::red : Qt::gray, 1));
        const int x = cut(left + 10 * k * s.SCALE);
        painter.drawLine(QPoint(x, cut(top)), QPoint(x, cut(top + 180 * s.SCALE - 1)));
    }
    painter.setPen(QPen(Qt::gray, 1));
    painter.setBrush(d.brush);
    for (int k = 0; k <= 17; ++k) {
        const int y = cut(top + 10 * k * s.SCALE);
        painter.drawLine(QPoint(cut(left), y), QPoint(cut(left + 360 * s.SCALE - 1), y));
    }
}

// numbersOnly: the numbers again, over what was drawn after them (the coverage gaps).
void drawPoints(QPainter &painter, const AppState &s, const MapDrawing &d, bool numbersOnly = false) {
    const bool window = d.target == MapDrawing::Target::Window;
    const double left = d.left;
    const double top = d.top;
    const double bottom = top + d.area.height();
    const QVector<QPointF> &pts = s.pts;

    if (window && pts.size() == 1) {
        // No plan: the current camera's field at yaw 0, pitch 0, wherever the point lies.
        painter.setBrush(d.brush);
        painter.drawPolygon(QPolygon(polyF12(0, 0, s.FOH, s.FOV, s.SCALE, left, top)));
        return;
    }

    const QBrush yellow(previewcolors::yellow);
    for (int i = 0; i < pts.size(); ++i) {
        const int count = i + 1;
        QBrush fill = count % 2 == 1 ? yellow : d.brush;

        double x = pts[i].x() + s.SX / 2.0 - d.pointDx;
        if (x - left >= s.SX)
            x -= s.SX;
        const double y = pts[i].y() - d.pointDy;

        const double xx = (x - left - s.SX / 2.0) / s.SCALE;
        const double yy = 90 - (y - top) / s.SCALE;
        if (std::abs(yy) > 89)
            fill = yellow; // zenith and nadir pictures
        if (numbersOnly) {
            painter.drawText(numberPosition(x, y, top, left, bottom), numtext::integer(count));
            continue;
        }
        painter.setBrush(fill);

        if (pts.size() > 2)
            painter.drawPolygon(QPolygon(polyF12(xx, yy, s.FOH, s.FOV, s.SCALE, left, top)));

        if (window)
            painter.drawEllipse(QRect(cut(x - 4), cut(y - 4), 8, 8));
        else
            painter.drawEllipse(QRectF(x - 4, y - 4, 8, 8));

        painter.drawText(numberPosition(x, y, top, left, bottom), numtext::integer(count));
    }
}

void drawPath(QPainter &painter, const AppState &s, const MapDrawing &d) {
    const QVector<QPointF> shifted = d.target == MapDrawing::Target::Window
                                         ? transpose(s.pts, s.SX, d.left)
                                         : transpose2(s.pts, d.pointDx, d.pointDy, s.SX);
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

    drawGrid(painter, s, d);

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
    const int equator = cut(top + 90 * s.SCALE);
    painter.drawLine(QPoint(cut(left), equator), QPoint(cut(left + 360 * s.SCALE), equator));
    const int centre = cut(left + 180 * s.SCALE);
    painter.drawLine(QPoint(centre, cut(top)), QPoint(centre, cut(top + 180 * s.SCALE)));

    painter.setPen(QPen(Qt::white, 1));
    painter.setFont(d.textFont);
    const int textX = cut(left + 5 + 180 * s.SCALE);
    painter.drawText(QPoint(textX, cut(top + d.textBaseline1)), previewLensLine(s, d.focalMm));
    painter.drawText(QPoint(textX, cut(top + d.textBaseline2)), previewPixelLine(s));

    painter.restore();
}

void paintPreview(QPainter &painter, AppState &s, const PreviewContext &ctx) {
    s.YOFFSET = ctx.yoffset;
    if (s.pts.isEmpty())
        s.pts = {QPointF(0, 0)};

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
                      {previewLensLine(s, d.focalMm), previewPixelLine(s)}, captionRoom(ctx.area, s.SCALE));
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
    return numtext::trunc(s.FOCAL.value() * s.CROP + 0.5);
}

QString previewLensLine(const AppState &s, long long focalMm) {
    return numtext::integer(s.AHO) + QLatin1Char('x') + numtext::integer(s.AVE) + QLatin1Char(' ') +
           s.KAMERA + QStringLiteral(" FOV ") + numtext::real(s.FOV) + QStringLiteral("\u00b0 x FOH ") +
           numtext::real(s.FOH) + QStringLiteral("\u00b0 ") + numtext::integer(focalMm) +
           QStringLiteral("mm");
}

QString previewPixelLine(const AppState &s) {
    // The division comes before the multiplication.
    const long long w = cutOrZero(double(s.PIXH) / s.FOH * 360);
    const long long h = cutOrZero(double(s.PIXV) / s.FOV * 180);
    return QStringLiteral("CUT ") + numtext::integer(numtext::trunc(s.CUT)) + QStringLiteral("% Pixel ") +
           numtext::integer(w) + QLatin1Char('x') + numtext::integer(h);
}

std::optional<QSize> grownTextPaneSize(int windowHeight, int h, int tw, int th) {
    if (windowHeight > h)
        return QSize(tw, th + (windowHeight - h));
    return std::nullopt;
}
