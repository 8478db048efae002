#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;
class PreviewBackground;
struct AppState;

// What the window hands the preview painter for one paint.
struct PreviewContext {
    int xoffset = 20;                         // x of the area's left edge on the paint device
    int yoffset = 100;                        // y of its top edge
    QSize area{540, 270};                     // size of the placeholder widget the preview covers
    int fs = 0;                               // font step added to the preview's font sizes
    QPen pen{Qt::black, 1};                   // default pen of the preview
    QBrush brush{QColor(141, 180, 226, 100)}; // blue fill of the footprints
    const PreviewBackground *background = nullptr;
    const QPainterPath *gaps = nullptr; // coverage gaps in area pixels, or none
};

namespace previewcolors {
const QColor blue(141, 180, 226, 100);
const QColor yellow(255, 255, 9, 100);
// Coverage gaps: translucent red with a thin outline.
const QColor gapFill(230, 20, 20, 120);
const QColor gapOutline(200, 0, 0, 230);
} // namespace previewcolors

// Paints the preview area of the window: background, grid, one footprint per picture, numbered
// circles, the path, the axes and the two text lines. The plan's points, in degrees, are mapped to
// the area at area.width() / 360 pixels per degree; the state is only read. The painter's state is
// left as it was found.
void paintPreview(QPainter &painter, const AppState &s, const PreviewContext &ctx);

// "<AHO>x<AVE> <KAMERA> FOV <FOV>° x FOH <FOH>° <F>mm" with the given focal length in mm.
QString previewLensLine(const AppState &s, long long focalMm);
// The 35 mm equivalent focal length the window shows: int(FOCAL * CROP + 0.5).
long long focal35(const AppState &s);
// "CUT <CUT>% Pixel <W>x<H>", the pixel size of the whole sphere.
QString previewPixelLine(const AppState &s);

// Font and baselines (pixels below the area's top edge) of the window's two text lines.
struct CaptionLayout {
    QFont font;
    int baseline1 = 12;
    int baseline2 = 24;
};
// Room in pixels for the text lines, from where they start right of the centre meridian to the
// area's right edge.
int captionRoom(const QSize &area, double scale);
// The lines in the given font at 12 and 24 pixels where that fits; otherwise a font small enough
// for the widest line to fit the room, and baselines far enough down for the whole first line to
// show and the second to stand clear of it.
CaptionLayout captionLayout(QFont font, const QStringList &lines, int room);
