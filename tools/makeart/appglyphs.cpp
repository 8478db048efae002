// App-like glyphs: a rounded square with a gradient and a simple white sign. The program's own sign
// is one of them.

#include "art.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace makeart {

namespace {

QRectF appSquare(QPainter &p, int size, const QColor &top, const QColor &bottom) {
    const double m = size * 0.04;
    const QRectF r(m, m, size - 2 * m, size - 2 * m);
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, size * 0.22, size * 0.22);
    return r;
}

} // namespace

// The program's own sign: a wire sphere with a ring of shooting positions, on a square of S pixels.
// Painted on any device, so the window icon and the desktop icons (PNG and SVG) are one drawing.
void paintSphereSign(QPainter &p, int S) {
    appSquare(p, S, QColor(40, 120, 200), QColor(20, 60, 120));
    const QPointF c(S / 2.0, S / 2.0);
    const double R = S * 0.32;
    p.setBrush(QColor(255, 255, 255, 30));
    p.setPen(QPen(Qt::white, S * 0.022));
    p.drawEllipse(c, R, R);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 200), S * 0.012));
    for (double k : {0.35, 0.75})
        p.drawEllipse(c, R * k, R);
    for (double lat : {-0.5, 0.0, 0.5}) {
        const double y = c.y() + R * lat;
        const double half = R * std::sqrt(1 - lat * lat);
        p.drawEllipse(QPointF(c.x(), y), half, half * 0.22);
    }
    // Shooting positions along the equator ring, the nearer ones bigger.
    p.setPen(QPen(QColor(20, 40, 70), S * 0.006));
    p.setBrush(Orange);
    for (int i = 0; i < 8; ++i) {
        const double a = 2 * Pi * i / 8 + 0.2;
        const QPointF q(c.x() + R * std::cos(a), c.y() + R * 0.22 * std::sin(a));
        const double d = S * (0.022 + 0.012 * (std::sin(a) + 1));
        p.drawEllipse(q, d, d);
    }
}

QImage sphereApp() {
    const int S = 480;
    QImage img = canvas(S, S);
    QPainter p;
    beginPainting(p, img);
    paintSphereSign(p, S);
    p.end();
    return img;
}

// Waypoints joined by a path.
QImage waypointApp() {
    const int S = 255;
    QImage img = canvas(S, S);
    QPainter p;
    beginPainting(p, img);
    appSquare(p, S, QColor(120, 200, 90), QColor(40, 130, 60));
    const QPointF pts[] = {
        {S * 0.22, S * 0.72}, {S * 0.42, S * 0.32}, {S * 0.6, S * 0.64}, {S * 0.8, S * 0.26}};
    p.setPen(QPen(Qt::white, S * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(pts, 4);
    p.setPen(QPen(QColor(30, 100, 45), S * 0.025));
    p.setBrush(Qt::white);
    for (const QPointF &q : pts)
        p.drawEllipse(q, S * 0.07, S * 0.07);
    p.end();
    return img;
}

// A bird in flight over a low sun.
QImage birdApp() {
    const int S = 180;
    QImage img = canvas(S, S);
    QPainter p;
    beginPainting(p, img);
    appSquare(p, S, QColor(70, 110, 190), QColor(35, 60, 125));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 200, 70));
    p.drawEllipse(QPointF(S * 0.5, S * 0.7), S * 0.14, S * 0.14);
    QPainterPath bird;
    bird.moveTo(S * 0.16, S * 0.4);
    bird.quadTo(S * 0.34, S * 0.26, S * 0.5, S * 0.5);
    bird.quadTo(S * 0.66, S * 0.26, S * 0.84, S * 0.4);
    bird.quadTo(S * 0.66, S * 0.36, S * 0.5, S * 0.6);
    bird.quadTo(S * 0.34, S * 0.36, S * 0.16, S * 0.4);
    p.setBrush(Qt::white);
    p.drawPath(bird);
    p.end();
    return img;
}

// A four-pointed compass star in a ring.
QImage starApp() {
    const int S = 152;
    QImage img = canvas(S, S);
    QPainter p;
    beginPainting(p, img);
    appSquare(p, S, QColor(150, 90, 200), QColor(80, 40, 130));
    const QPointF c(S / 2.0, S / 2.0);
    p.setPen(QPen(QColor(255, 255, 255, 180), S * 0.03));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, S * 0.3, S * 0.3);
    QPainterPath star;
    for (int i = 0; i < 8; ++i) {
        const double a = Pi / 4 * i - Pi / 2;
        const double r = (i % 2 == 0) ? S * 0.36 : S * 0.09;
        const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            star.moveTo(q);
        else
            star.lineTo(q);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(star);
    p.end();
    return img;
}

// Four rotor discs round a small body: a drone seen from above, in white.
QImage rotorApp() {
    const int S = 152;
    QImage img = canvas(S, S);
    QPainter p;
    beginPainting(p, img);
    appSquare(p, S, QColor(250, 160, 60), QColor(215, 90, 30));
    const QPointF c(S / 2.0, S / 2.0);
    const double d = S * 0.22;
    p.setPen(QPen(Qt::white, S * 0.05, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c - QPointF(d, d), c + QPointF(d, d));
    p.drawLine(c - QPointF(d, -d), c + QPointF(d, -d));
    p.setPen(QPen(Qt::white, S * 0.03));
    p.setBrush(QColor(255, 255, 255, 70));
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            p.drawEllipse(c + QPointF(sx * d, sy * d), S * 0.13, S * 0.13);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(c.x() - S * 0.09, c.y() - S * 0.09, S * 0.18, S * 0.18), S * 0.04, S * 0.04);
    p.end();
    return img;
}

} // namespace makeart
