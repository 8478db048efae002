#pragma once

// What the drawings of orbisk-makeart share: the palette, the canvas and a few painting helpers,
// and the drawings that main() saves.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cmath>

namespace makeart {

inline constexpr double Pi = 3.14159265358979323846;

// Shared palette: one outline colour, neutral body tones and a few accents. Images that serve as
// icons keep a good part of their area in mid tones, which read on the day and the night
// selector alike (a dark grey drone vanishes on the night palette's buttons).
inline const QColor Outline(48, 54, 64);
inline const QColor BodyLight(236, 239, 243);
inline const QColor BodyGrey(118, 124, 133);
inline const QColor BodyDark(66, 72, 81);
inline const QColor Lens(30, 34, 40);
inline const QColor Glass(70, 140, 220);
inline const QColor PropBlur(150, 162, 176, 120);
inline const QColor Orange(240, 140, 40);
inline const QColor Blue(47, 128, 237);
inline const QColor Green(46, 160, 90);

inline QImage canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

inline void beginPainting(QPainter &p, QImage &img) {
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

inline QPen outlinePen(double width, const QColor &c = Outline) {
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

inline QFont labelFont(double pixelSize) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    return f;
}

// Aircraft and a hand-held gimbal from the side or from above (aircraft.cpp).
QImage phantom3();
QImage phantom4();
QImage inspire1();
QImage inspire2();
QImage mavicPro();
QImage mavic2Pro();
QImage mavic2Zoom();
QImage spark();
QImage mavicAir();
QImage mini();
QImage handheldGimbal();

// App-like glyphs: a rounded square with a gradient and a simple white sign (appglyphs.cpp).
// The program's own sign: a wire sphere with a ring of shooting positions, on a square of S pixels.
// Painted on any device, so the window icon and the desktop icons (PNG and SVG) are one drawing.
void paintSphereSign(QPainter &p, int S);
QImage sphereApp();
QImage waypointApp();
QImage birdApp();
QImage starApp();
QImage rotorApp();

// Tool glyphs (toolglyphs.cpp).
// A page with a folded corner and a coloured label band naming the file kind.
QImage documentGlyph(int size, const QString &label, const QColor &band, const QColor &text);
QImage gear();
QImage playButton();
QImage taggedCamera();
QImage penNib();
QImage codeBlocks();
QImage blockStack();
QImage equiToCube();
QImage cubeToEqui();

// The default background panorama, 360 by 180 degrees (panorama.cpp).
QImage panorama();

} // namespace makeart
