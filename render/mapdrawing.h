#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QSize>

class QPainter;
class PreviewBackground;
struct AppState;

// The drawing shared by the window and the SVG export; the two differ only in what is set here.
struct MapDrawing {
    enum class Target { Window, Svg };
    Target target = Target::Window;

    int left = 0;         // area's left edge on the paint device
    int top = 0;          // area's top edge on the paint device
    QSize area{540, 270}; // 360 degrees across, 180 down

    // Pixels per degree of the area.
    double scale() const { return area.width() / 360.0; }
    // A preview point in degrees (see AppState::pts) on the paint device.
    QPointF pixel(const QPointF &degrees) const {
        return QPointF(left + degrees.x() * scale(), top + degrees.y() * scale());
    }
    QPen pen{Qt::black, 1};
    QBrush brush; // blue
    QFont numberFont;
    QFont textFont;
    // Baselines of the two text lines below the area's top edge.
    int textBaseline1 = 12;
    int textBaseline2 = 24;
    long long focalMm = 0; // focal length at the end of the first text line

    // Coverage gaps in pixels from the area's top-left corner, drawn over the footprints and
    // under the numbers; empty for none.
    QPainterPath gaps;

    // Exactly one of these paints the background.
    const PreviewBackground *background = nullptr;
    const QImage *image = nullptr;
};

void drawMap(QPainter &painter, const AppState &s, const MapDrawing &d);
