#pragma once

#include "coverage/coverage.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QVector>

// A panorama's coverage drawn small, as the card's list shows it beside each panorama: the
// sphere's map as the preview lays it out (yaw -180 at the left edge, the zenith at the top), each
// picture's footprint in the preview's translucent yellow and blue over a white ground, the gaps
// in the preview's red and the sky left open round a pole in grey. Every pixel is coloured by
// where its centre lies, so that a footprint across the map's seam or round a pole shows whole.
namespace coveragemap {

// The translucent `top` laid over the opaque `ground`.
QColor over(const QColor &top, const QColor &ground);
// What a pixel in a gap shows: the preview's gap red over the white ground.
QColor gapColour();
// What a pixel that no picture covers and no gap holds shows: sky left open on purpose.
QColor openSkyColour();

// The map of `pictures` checked as `report`, whose angles of view they are drawn with.
QImage draw(const coverage::Report &report, const QVector<coverage::Picture> &pictures, const QSize &size);

} // namespace coveragemap
