/*
 * Turns a coverage report into a small image, one pixel centre at a time. Each centre becomes a
 * yaw and pitch; a gap there decides the colour outright, otherwise the fills of the frames
 * containing that direction are blended over white. The axis lines are painted last, over the
 * finished pixels.
 */
#include "render/coveragemap.h"

#include "coverage/frame.h"
#include "render/previewpainter.h"

#include <QPainter>

#include <vector>

namespace coveragemap {

QColor over(const QColor &top, const QColor &ground) {
    const double a = top.alphaF();
    // Adding 0.5 makes the cast round to nearest: black at alpha 0.25 over white gives 191.25 +
    // 0.5, cut to 191.
    const auto mix = [a](int t, int g) { return int(t * a + g * (1 - a) + 0.5); };
    return QColor(mix(top.red(), ground.red()), mix(top.green(), ground.green()),
                  mix(top.blue(), ground.blue()));
}

QColor gapColour() {
    return over(previewcolors::gapFill, Qt::white);
}

QColor openSkyColour() {
    return QColor(150, 150, 158);
}

QImage draw(const coverage::Report &report, const QVector<coverage::Picture> &pictures, const QSize &size) {
    QImage map(size, QImage::Format_RGB32);
    // Leaves before the painter and the divisions by width and height below.
    if (size.isEmpty())
        return map;
    std::vector<coverage::Frame> frames;
    frames.reserve(size_t(pictures.size()));
    for (const coverage::Picture &p : pictures)
        frames.emplace_back(p.yaw, p.pitch, p.roll, report.lens.foh, report.lens.fov);
    // The preview fills its footprints yellow and blue in turn, the poles' pictures yellow.
    std::vector<QColor> fills;
    fills.reserve(frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        fills.push_back(i % 2 == 0 || std::abs(frames[i].pitchDeg()) > 89 ? previewcolors::yellow
                                                                          : previewcolors::blue);
    const QRgb gap = gapColour().rgb();
    const QRgb open = openSkyColour().rgb();
    for (int y = 0; y < size.height(); ++y) {
        // Half a pixel in, the row's centre: with 180 rows, pitch runs from 89.5 down to -89.5.
        const double pitch = 90 - (y + 0.5) * 180.0 / size.height();
        QRgb *line = reinterpret_cast<QRgb *>(map.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double yaw = (x + 0.5) * 360.0 / size.width() - 180;
            // Tested before the frames, so no footprint tints a gap.
            if (report.gapAt(yaw, pitch) >= 0) {
                line[x] = gap;
                continue;
            }
            const coverage::Vec3 v = coverage::direction(yaw, pitch);
            QColor colour = Qt::white;
            bool covered = false;
            for (size_t i = 0; i < frames.size(); ++i)
                if (frames[i].contains(v)) {
                    // Picture order matters: a later fill lies over the earlier ones, so overlaps
                    // lean towards the last picture's colour.
                    colour = over(fills[i], colour);
                    covered = true;
                }
            line[x] = covered ? colour.rgb() : open;
        }
    }
    // The equator and the centre meridian, faint, as the preview's axes.
    QPainter painter(&map);
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
    painter.drawLine(0, size.height() / 2, size.width() - 1, size.height() / 2);
    painter.drawLine(size.width() / 2, 0, size.width() / 2, size.height() - 1);
    return map;
}

} // namespace coveragemap
