/*
 * Draws the preview as SVG bytes in memory and can store them as a file. previewSvg fills a
 * MapDrawing and hands it to drawMap; writePreviewSvg takes an empty result as a failed drawing
 * and gives up before it touches the path.
 */
#include "render/svgexport.h"

#include "coverage/gapoutline.h"

#include "base/numbertext.h"
#include "model/appstate.h"
#include "render/mapdrawing.h"

#include <QBuffer>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

QByteArray previewSvg(const AppState &s, const QImage &background, const QSize &area, bool withGaps) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);

    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(area);
    // Without a view box, viewers would scale the canvas by the generator's resolution.
    generator.setViewBox(QRect(QPoint(0, 0), area));

    MapDrawing d;
    d.target = MapDrawing::Target::Svg;
    d.left = 0;
    d.top = 0;
    d.area = area;
    d.pen = QPen(Qt::black, 1);
    d.brush = QBrush(QColor(141, 180, 226, 100));
    d.numberFont = QFont(QStringLiteral("Arial"), 8);
    d.textFont = d.numberFont;
    d.focalMm = numtext::trunc(s.optics.focal.value());
    d.image = &background;
    if (withGaps)
        d.gaps = coverage::planGapOutline(s, area);

    QPainter painter;
    if (!painter.begin(&generator))
        return QByteArray();
    drawMap(painter, s, d);
    // QSvgGenerator completes the document on its device when painting ends, so bytes must not be
    // returned before this.
    painter.end();
    return bytes;
}

bool writePreviewSvg(const QString &path, const AppState &s, const QImage &background, QString *error,
                     const QSize &area, bool withGaps) {
    const QByteArray svg = previewSvg(s, background, area, withGaps);
    if (svg.isEmpty()) {
        if (error)
            *error = QStringLiteral("the preview could not be drawn");
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it to path on commit. A failed open, short
    // write or failed commit therefore leaves an existing file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
