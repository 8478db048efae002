#include "render/footprint.h"

#include "base/numbertext.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Near the poles a row would be wider than any map; the cap keeps the outline finite.
constexpr double kMaxRowWidth = 1500.0;

int cut(double value) {
    return int(numtext::trunc(value));
}

double rowWidth(double FOH, double latitude) {
    // The absolute value keeps the width positive where the latitude passes +-90.
    return std::min(std::abs(FOH / std::cos(latitude * kPi / 180.0)), kMaxRowWidth);
}

} // namespace

QVector<QPoint> polyF12(double x, double y, double FOH, double FOV, double SCALE, double OX, double OY) {
    // Only the exact poles are moved off; the test is equality on purpose.
    if (y == 90.0)
        y = 89.0;
    else if (y == -90.0)
        y = -89.0;

    // Lower edge upwards; 2.6 puts a sample between the quarter and the half of the field.
    const std::array<double, 7> latitudes{y - FOV / 2, y - FOV / 2.6, y - FOV / 4, y,
                                          y + FOV / 4, y + FOV / 2.6, y + FOV / 2};

    QVector<QPoint> degrees;
    degrees.reserve(15);
    for (double phi : latitudes)
        degrees.append(QPoint(cut(-rowWidth(FOH, phi) / 2 + x), cut(phi)));
    for (auto it = latitudes.rbegin(); it != latitudes.rend(); ++it)
        degrees.append(QPoint(cut(rowWidth(FOH, *it) / 2 + x), cut(*it)));
    degrees.append(degrees.first());

    QVector<QPoint> pixels;
    pixels.reserve(degrees.size());
    for (const QPoint &d : degrees)
        pixels.append(QPoint(cut((d.x() + 180) * SCALE + OX), cut((90 - d.y()) * SCALE + OY)));
    return pixels;
}

QVector<QPointF> transpose(const QVector<QPointF> &pts, int SX, int xoffset) {
    QVector<QPointF> out;
    out.reserve(pts.size());
    for (const QPointF &p : pts) {
        double x = p.x() + SX / 2.0;
        if (x - xoffset >= SX)
            x -= SX; // once: points left of the area stay where they are
        out.append(QPointF(x, p.y()));
    }
    return out;
}

QVector<QPointF> transpose2(const QVector<QPointF> &pts, double xo, double yo, int SX) {
    QVector<QPointF> out;
    out.reserve(pts.size());
    for (const QPointF &p : pts) {
        double x = p.x() - xo + SX / 2.0;
        if (x >= SX)
            x -= SX;
        out.append(QPointF(x, p.y() - yo));
    }
    return out;
}

QPolygonF poly(const QVector<QPointF> &points) {
    return QPolygonF(points);
}

QPoint numberPosition(double x, double y, double top, double left, double bottom) {
    // Strict tests: a circle whose y - 8 is exactly the top edge falls through to the last case.
    if (y - 8 > top && y + 8 < bottom && x - 10 > left)
        return QPoint(cut(x - 10), cut(y - 4));
    if (y - 8 < top)
        return QPoint(cut(x - 10), cut(y + 14));
    if (x - 10 < left)
        return QPoint(cut(x + 1), cut(y - 4));
    return QPoint(cut(x - 10), cut(y - 8));
}
