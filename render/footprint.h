#pragma once

#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QVector>

// Geometry of the sphere preview: the equirectangular map shows 360 degrees of yaw across and
// 180 degrees of pitch downwards at SCALE pixels per degree. Everything here is pure: nothing is
// drawn and no state is read or written beyond the arguments.

// The outline one picture covers on the map: 15 integer pixel pairs, the last repeating the first.
// x is the yaw in the map frame (-180 at the left edge, 0 in the middle), y the pitch; OX, OY is
// the pixel position of the map's top-left corner. The outline is never wrapped at the seam.
QVector<QPoint> polyF12(double x, double y, double FOH, double FOV, double SCALE, double OX, double OY);

// The plan's points in pixels shifted by half the area's width so that yaw 0 shows in the middle,
// for the path; xoffset is the x of the area's left edge on the paint device.
QVector<QPointF> transpose(const QVector<QPointF> &pts, int SX, int xoffset);

// The same shift on a canvas whose origin is the area's top-left corner; xo, yo are the window
// offsets of the area.
QVector<QPointF> transpose2(const QVector<QPointF> &pts, double xo, double yo, int SX);

// One floating-point Qt point per pair, in list order.
QPolygonF poly(const QVector<QPointF> &points);

// Where a picture's number starts (baseline left) next to its circle at x, y, given the area's
// top, left and bottom edges: above-left, below at the top edge, right of it at the left edge,
// otherwise higher above.
QPoint numberPosition(double x, double y, double top, double left, double bottom);
