// Tool glyphs: file documents, settings, simulation, image data, vector drawing, programming blocks
// and the conversions between a panorama and cube faces.

#include "art.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QRadialGradient>
#include <QRectF>

namespace makeart {

namespace {

// One programming block: a notch at the top, a tab at the bottom, so blocks fit together.
void block(QPainter &p, const QRectF &r, const QColor &fill, double outline) {
    // The notch starts 16% of the width in from the left, is as wide again, and is 14% of the
    // height deep; its sides slope inwards by 0.6 of that depth. The tab repeats the same x
    // positions below r.bottom(), so blocks of equal left edge and width line up, and the caller
    // must leave room under r. For a 200 by 52 block at x 20 the notch spans x 52 to 84 and is
    // 7.28 deep.
    const double n = r.width() * 0.16, d = r.height() * 0.14, x0 = r.left() + r.width() * 0.16;
    QPainterPath b;
    b.moveTo(r.left(), r.top());
    b.lineTo(x0, r.top());
    b.lineTo(x0 + d * 0.6, r.top() + d);
    b.lineTo(x0 + n - d * 0.6, r.top() + d);
    b.lineTo(x0 + n, r.top());
    b.lineTo(r.right(), r.top());
    b.lineTo(r.right(), r.bottom());
    b.lineTo(x0 + n, r.bottom());
    b.lineTo(x0 + n - d * 0.6, r.bottom() + d);
    b.lineTo(x0 + d * 0.6, r.bottom() + d);
    b.lineTo(x0, r.bottom());
    b.lineTo(r.left(), r.bottom());
    b.closeSubpath();
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, fill.lighter(115));
    g.setColorAt(1, fill.darker(110));
    p.setPen(outlinePen(outline, fill.darker(160)));
    p.setBrush(g);
    p.drawPath(b);
    // A white stroke stands in for the block's text. It runs from 40% to 86% of the width, which
    // keeps it clear of the notch, whose right end is at 32%.
    p.setPen(QPen(QColor(255, 255, 255, 220), outline * 1.6, Qt::SolidLine, Qt::RoundCap));
    const double y = r.center().y();
    p.drawLine(QPointF(x0 + n * 1.5, y), QPointF(r.right() - r.width() * 0.14, y));
}

// The six cube faces unfolded as a cross, one colour per face.
void cubeCross(QPainter &p, QPointF topLeft, double face) {
    // Column and row of each face on a grid 4 wide and 3 high, so the cross takes 4 * face by 3 *
    // face from topLeft: 248 by 186 for a face of 62. The entries pair by index with the colours
    // below.
    const QPoint cells[6] = {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 2}};
    // The four faces of the middle row alternate between two colours, so neighbours differ; the
    // single faces above and below have their own.
    const QColor colours[6] = {QColor(120, 190, 240), QColor(120, 200, 120), QColor(240, 190, 80),
                               QColor(120, 200, 120), QColor(240, 190, 80),  QColor(150, 120, 90)};
    p.setPen(outlinePen(4));
    for (int i = 0; i < 6; ++i) {
        p.setBrush(colours[i]);
        p.drawRect(QRectF(topLeft.x() + cells[i].x() * face, topLeft.y() + cells[i].y() * face, face, face));
    }
}

// A 2:1 panorama in miniature: sky, hills and ground with a grid of longitudes.
void equiRect(QPainter &p, const QRectF &r) {
    // The gradient ends at the middle of r, and its last colour carries on below that. The ground
    // then covers the lower half, so the sky can be painted over the whole rectangle.
    QLinearGradient sky(0, r.top(), 0, r.center().y());
    sky.setColorAt(0, QColor(70, 130, 210));
    sky.setColorAt(1, QColor(190, 220, 245));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(r);
    QPainterPath ground;
    ground.moveTo(r.left(), r.center().y());
    // Both sines make whole cycles over the width (three and one), so the hills have the same
    // height at the left and right edges, as a full turn needs: 0.048 of the height, or 3.36
    // pixels of 70. Both factors stay positive, so the hills never dip below the middle line.
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        ground.lineTo(r.left() + t * r.width(),
                      r.center().y() - r.height() * (0.08 + 0.06 * std::sin(2 * Pi * 3 * t)) *
                                           (0.6 + 0.4 * std::sin(2 * Pi * t)));
    }
    ground.lineTo(r.bottomRight());
    ground.lineTo(r.bottomLeft());
    ground.closeSubpath();
    p.setBrush(QColor(90, 150, 80));
    p.drawPath(ground);
    p.setPen(QPen(QColor(255, 255, 255, 140), 2));
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(r.left() + r.width() * i / 4, r.top()),
                   QPointF(r.left() + r.width() * i / 4, r.bottom()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    // The frame comes last to cover the ends of the grid lines and the edge of the ground. The
    // brush must be off by then, or the rectangle would paint over the picture.
    p.setPen(outlinePen(4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// Builds the arrow upwards from its tip, the lowest point: the head is 2 * size wide and size
// high, and the shaft brings the height to 1.8 * size. With the tip at y 132 and a size of 20, the
// head starts at y 112 and the shaft at y 96.
void downArrow(QPainter &p, QPointF tip, double size) {
    const QPointF pts[] = {tip,
                           {tip.x() - size, tip.y() - size},
                           {tip.x() - size * 0.4, tip.y() - size},
                           {tip.x() - size * 0.4, tip.y() - size * 1.8},
                           {tip.x() + size * 0.4, tip.y() - size * 1.8},
                           {tip.x() + size * 0.4, tip.y() - size},
                           {tip.x() + size, tip.y() - size}};
    p.setPen(outlinePen(3));
    p.setBrush(Orange);
    p.drawPolygon(pts, 7);
}

} // namespace

// A page with a folded corner and a coloured label band naming the file kind.
QImage documentGlyph(int size, const QString &label, const QColor &band, const QColor &text) {
    QImage img = canvas(size, size);
    QPainter p;
    beginPainting(p, img);
    const double S = size;
    const QRectF page(S * 0.17, S * 0.05, S * 0.66, S * 0.9);
    const double fold = S * 0.2;
    QPainterPath sheet;
    // The sheet's outline cuts the top right corner off diagonally, and the triangle drawn after
    // it fills the inner side of that cut as the turned-down flap. The area outside the cut stays
    // transparent.
    sheet.moveTo(page.topLeft());
    sheet.lineTo(page.right() - fold, page.top());
    sheet.lineTo(page.right(), page.top() + fold);
    sheet.lineTo(page.bottomRight());
    sheet.lineTo(page.bottomLeft());
    sheet.closeSubpath();
    p.setPen(outlinePen(S * 0.025, QColor(120, 128, 140)));
    p.setBrush(QColor(250, 251, 253));
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(page.right() - fold, page.top());
    corner.lineTo(page.right() - fold, page.top() + fold);
    corner.lineTo(page.right(), page.top() + fold);
    corner.closeSubpath();
    p.setBrush(QColor(210, 216, 224));
    p.drawPath(corner);
    p.setPen(QPen(QColor(190, 196, 206), S * 0.035, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const double y = page.top() + S * (0.16 + 0.09 * i);
        // The first line stops at 0.57 of the size because it lies at a height of 0.21, where the
        // flap (from 0.63 across, down to 0.25) would be in its way. The other two lie below the
        // flap and run to 0.75.
        p.drawLine(QPointF(page.left() + S * 0.08, y), QPointF(page.right() - S * (i == 0 ? 0.26 : 0.08), y));
    }
    // The band is wider than the page and sticks out by 0.09 of the size on either side.
    const QRectF bandRect(S * 0.08, S * 0.5, S * 0.84, S * 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(bandRect, S * 0.05, S * 0.05);
    p.setPen(text);
    // Short labels get larger letters. At a size of 144, "XML" is set at 30 pixels and "JS" at 35;
    // labels longer than three letters are not reduced any further.
    p.setFont(labelFont(S * (label.size() > 2 ? 0.21 : 0.24)));
    p.drawText(bandRect, Qt::AlignCenter, label);
    p.end();
    return img;
}

QImage gear() {
    const int S = 62;
    QImage img = canvas(S, S);
    QPainter p;
    beginPainting(p, img);
    const QPointF c(S / 2.0, S / 2.0);
    QPainterPath outline;
    const int teeth = 8;
    // Four points make one tooth: two on the outer radius, then two on the inner one. The half
    // step taken off i centres the first tooth on angle 0, with its corners at -5.625 and +5.625
    // degrees, and the next teeth follow every 45 degrees.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = 2 * Pi * (i - 0.5) / (teeth * 4);
        const double r = (i % 4 < 2) ? S * 0.47 : S * 0.36;
        const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            outline.moveTo(q);
        else
            outline.lineTo(q);
    }
    outline.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, S * 0.15, S * 0.15);
    QLinearGradient g(0, 0, 0, S);
    g.setColorAt(0, Blue.lighter(125));
    g.setColorAt(1, Blue.darker(130));
    p.setPen(outlinePen(1.5, Blue.darker(170)));
    p.setBrush(g);
    // Subtracting the hole leaves it transparent, so the button behind the icon shows through, and
    // the pen outlines its rim too.
    p.drawPath(outline.subtracted(hole));
    p.end();
    return img;
}

QImage playButton() {
    const int S = 60;
    QImage img = canvas(S, S);
    QPainter p;
    beginPainting(p, img);
    QLinearGradient g(0, 0, 0, S);
    g.setColorAt(0, Green.lighter(130));
    g.setColorAt(1, Green.darker(125));
    p.setPen(outlinePen(1.5, Green.darker(170)));
    p.setBrush(g);
    p.drawEllipse(QPointF(S / 2.0, S / 2.0), S * 0.46, S * 0.46);
    // The triangle's centroid, not its bounding box, is close to the middle of the disc (x 30.8 of
    // 60), which makes it look centred. The round-jointed white pen softens its corners.
    const QPointF tri[] = {{S * 0.4, S * 0.28}, {S * 0.74, S * 0.5}, {S * 0.4, S * 0.72}};
    p.setPen(outlinePen(S * 0.04, Qt::white));
    p.setBrush(Qt::white);
    p.drawPolygon(tri, 3);
    p.end();
    return img;
}

// A camera with a luggage tag hanging from it: pictures with their data.
QImage taggedCamera() {
    const int S = 512;
    QImage img = canvas(S, S);
    QPainter p;
    beginPainting(p, img);
    QPainterPath body;
    body.addRoundedRect(QRectF(40, 130, 360, 240), 36, 36);
    body.addRoundedRect(QRectF(140, 92, 130, 60), 16, 16);
    // The two rectangles overlap between y 130 and 152. Winding fill counts that strip as inside,
    // where the default odd-even rule would make it a gap, and simplified() then merges both into
    // one outline without lines across the body.
    body.setFillRule(Qt::WindingFill);
    QLinearGradient g(0, 92, 0, 370);
    g.setColorAt(0, QColor(150, 158, 170));
    g.setColorAt(1, QColor(104, 110, 120));
    p.setPen(outlinePen(8));
    p.setBrush(g);
    p.drawPath(body.simplified());
    p.setBrush(QColor(28, 30, 36));
    p.drawEllipse(QPointF(220, 250), 92, 92);
    // The gradient's centre lies 24 pixels up and left of the lens centre, so the glass looks lit
    // from that side.
    QRadialGradient glass(QPointF(196, 226), 90);
    glass.setColorAt(0, Glass.lighter(170));
    glass.setColorAt(1, Glass.darker(260));
    p.setBrush(glass);
    p.drawEllipse(QPointF(220, 250), 60, 60);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawEllipse(QPointF(198, 228), 14, 14);
    p.setBrush(Orange);
    p.drawRoundedRect(QRectF(320, 108, 50, 22), 8, 8);
    p.setBrush(QColor(250, 250, 230));
    p.drawRoundedRect(QRectF(70, 160, 44, 26), 6, 6);
    // The tag, tied to the camera's corner by a string.
    p.save();
    // From here to restore() the coordinates are the tag's own, with its pointed end at the left;
    // the negative angle lifts its right end.
    p.translate(318, 392);
    p.rotate(-18);
    QPainterPath tag;
    tag.moveTo(0, 30);
    tag.lineTo(40, 0);
    tag.lineTo(150, 0);
    tag.quadTo(160, 0, 160, 10);
    tag.lineTo(160, 50);
    tag.quadTo(160, 60, 150, 60);
    tag.lineTo(40, 60);
    tag.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(32, 30), 9, 9);
    p.setPen(outlinePen(7));
    p.setBrush(QColor(250, 190, 60));
    p.drawPath(tag.subtracted(hole));
    p.setPen(QPen(QColor(150, 100, 20), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(60, 20), QPointF(140, 20));
    p.drawLine(QPointF(60, 40), QPointF(118, 40));
    p.restore();
    p.setPen(QPen(Outline, 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath string;
    // The string is drawn after restore(), in canvas coordinates, from inside the camera body to
    // the tag's slanted upper edge. If the tag's translation or rotation changes, the end point
    // has to be moved by hand.
    string.moveTo(360, 350);
    string.quadTo(372, 372, 340, 396);
    p.drawPath(string);
    p.end();
    return img;
}

// A pen nib drawing a curve with its two end nodes: vector drawing.
QImage penNib() {
    const int S = 48;
    QImage img = canvas(S, S);
    QPainter p;
    beginPainting(p, img);
    p.setPen(QPen(Blue, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath curve;
    curve.moveTo(5, 40);
    curve.cubicTo(8, 20, 20, 44, 25, 27);
    p.drawPath(curve);
    p.setPen(outlinePen(1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 37.5, 5, 5));
    p.save();
    // The origin becomes the nib's tip, close to the curve's end at (25, 27). The nib is drawn
    // upwards from there, and the clockwise turn of 45 degrees makes it lean to the right.
    p.translate(26, 25);
    p.rotate(45);
    QPainterPath nib;
    nib.moveTo(0, 0);
    nib.lineTo(-8, -13);
    nib.lineTo(-8, -22);
    nib.lineTo(8, -22);
    nib.lineTo(8, -13);
    nib.closeSubpath();
    QPainterPath vent;
    vent.addEllipse(QPointF(0, -13), 2.2, 2.2);
    QLinearGradient g(-8, 0, 8, 0);
    g.setColorAt(0, QColor(70, 80, 95));
    g.setColorAt(1, QColor(30, 36, 46));
    p.setPen(outlinePen(1.2));
    p.setBrush(g);
    p.drawPath(nib.subtracted(vent));
    p.setPen(QPen(Qt::white, 1.2));
    p.drawLine(QPointF(0, -1.5), QPointF(0, -10.5));
    p.setPen(outlinePen(1.2));
    p.setBrush(Orange);
    // The collar reaches one unit below the nib's flat top at -22 and so hides that edge.
    p.drawRoundedRect(QRectF(-9, -28, 18, 7), 2, 2);
    p.restore();
    p.end();
    return img;
}

QImage codeBlocks() {
    const int S = 263;
    QImage img = canvas(S, S);
    QPainter p;
    beginPainting(p, img);
    block(p, QRectF(20, 36, 200, 52), QColor(250, 170, 40), 3);
    block(p, QRectF(48, 102, 195, 52), Blue, 3);
    block(p, QRectF(48, 168, 170, 52), Green, 3);
    // The C-shaped frame of a loop around the lower two blocks.
    p.setPen(outlinePen(3, QColor(120, 60, 150)));
    p.setBrush(QColor(160, 90, 200));
    // The bar starts at the lower edge of the top block (36 + 52 = 88) and shares its left side.
    // It ends at x 42, just left of the two indented blocks, and at y 234, below the last one's
    // tab.
    p.drawRoundedRect(QRectF(20, 88, 22, 146), 6, 6);
    p.end();
    return img;
}

QImage blockStack() {
    QImage img = canvas(131, 260);
    QPainter p;
    beginPainting(p, img);
    const QColor colours[] = {QColor(250, 170, 40), Blue, Green, QColor(160, 90, 200)};
    // Tops are 60 apart and blocks 46 high, which leaves gaps of 14 for tabs 6.44 deep. The last
    // tab ends near y 244, inside the canvas height of 260.
    for (int i = 0; i < 4; ++i)
        block(p, QRectF(8, 12 + i * 60, 115, 46), colours[i], 2.5);
    p.end();
    return img;
}

// From the panorama to the cube faces: the panorama on top, an arrow, the unfolded cube.
QImage equiToCube() {
    QImage img = canvas(332, 335);
    QPainter p;
    beginPainting(p, img);
    // All three parts are centred on x 166, half the canvas width: 96 + 140 / 2 for the panorama
    // and 42 + 4 * 62 / 2 for the cross. A new face size needs a new left edge as well.
    equiRect(p, QRectF(96, 8, 140, 70));
    downArrow(p, QPointF(166, 132), 20);
    cubeCross(p, QPointF(42, 142), 62);
    p.end();
    return img;
}

// From the cube faces back to a panorama: the cube on top, an arrow, the panorama.
QImage cubeToEqui() {
    QImage img = canvas(331, 335);
    QPainter p;
    beginPainting(p, img);
    // The cross ends at y 192 and the arrow spans 214 to 250, so it clears both the cross and the
    // panorama, which starts at 258. The common centre is x 165 here, as this canvas is one pixel
    // narrower.
    cubeCross(p, QPointF(41, 6), 62);
    downArrow(p, QPointF(165, 250), 20);
    equiRect(p, QRectF(95, 258, 140, 70));
    p.end();
    return img;
}

} // namespace makeart
