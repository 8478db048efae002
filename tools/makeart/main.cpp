// orbisk-makeart: draws every compiled-in image of the program (icons, aircraft pictures and the
// default background panorama) into the folder given as argument, or with --icons the desktop's
// icons of the program. The output is deterministic, so running it again reproduces the files kept
// in resources/ and dist/.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSvgGenerator>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const double Pi = 3.14159265358979323846;

// Shared palette: one outline colour, neutral body tones and a few accents. Images that serve as
// icons keep a good part of their area in mid tones, which read on the day and the night
// selector alike (a dark grey drone vanishes on the night palette's buttons).
const QColor Outline(48, 54, 64);
const QColor BodyLight(236, 239, 243);
const QColor BodyGrey(118, 124, 133);
const QColor BodyDark(66, 72, 81);
const QColor Lens(30, 34, 40);
const QColor Glass(70, 140, 220);
const QColor PropBlur(150, 162, 176, 120);
const QColor Orange(240, 140, 40);
const QColor Blue(47, 128, 237);
const QColor Green(46, 160, 90);

QImage canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

void beginPainting(QPainter &p, QImage &img) {
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

QPen outlinePen(double width, const QColor &c = Outline) {
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QFont labelFont(double pixelSize) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    return f;
}

// ---------------------------------------------------------------------------------------------
// Aircraft parts

// A spinning propeller seen edge-on: a flat translucent disc with a hub.
void sidePropeller(QPainter &p, QPointF centre, double halfSpan, double thickness) {
    p.setPen(outlinePen(1.0, QColor(110, 120, 132, 160)));
    p.setBrush(PropBlur);
    p.drawEllipse(centre, halfSpan, thickness / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Outline);
    p.drawRoundedRect(
        QRectF(centre.x() - thickness * 0.6, centre.y() - thickness * 0.5, thickness * 1.2, thickness), 2, 2);
}

// A spinning propeller seen from above: a translucent disc with two blurred blades.
void topPropeller(QPainter &p, QPointF centre, double radius) {
    p.setPen(outlinePen(1.2, QColor(110, 120, 132, 170)));
    p.setBrush(PropBlur);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(90, 100, 112, 150), radius * 0.16, Qt::SolidLine, Qt::RoundCap));
    const QPointF blade(radius * 0.8, radius * 0.25);
    p.drawLine(centre - blade, centre + blade);
    p.setPen(Qt::NoPen);
    p.setBrush(Outline);
    p.drawEllipse(centre, radius * 0.14, radius * 0.14);
}

// A small camera head: rounded body with a lens looking at the viewer.
void cameraHead(QPainter &p, const QRectF &r, const QColor &body = Lens) {
    p.setPen(outlinePen(1.2));
    p.setBrush(body);
    p.drawRoundedRect(r, r.height() * 0.25, r.height() * 0.25);
    const double lr = std::min(r.width(), r.height()) * 0.32;
    const QPointF c = r.center();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 22, 26));
    p.drawEllipse(c, lr * 1.15, lr * 1.15);
    QRadialGradient g(c - QPointF(lr * 0.3, lr * 0.3), lr * 1.2);
    g.setColorAt(0, Glass.lighter(150));
    g.setColorAt(1, Glass.darker(200));
    p.setBrush(g);
    p.drawEllipse(c, lr * 0.8, lr * 0.8);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(c - QPointF(lr * 0.3, lr * 0.3), lr * 0.18, lr * 0.18);
}

void thickLine(QPainter &p, QPointF a, QPointF b, double width, const QColor &fill) {
    p.setPen(QPen(Outline, width + 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

// The classic white quadcopter from the side: domed shell, skid gear, gimbal camera under the belly.
struct ShellStyle {
    QColor shell;
    QColor stripe;
    QColor motors;
    double domeHeight;  // how far the dome rises above the shell, as part of the height
    double shellBottom; // lower edge of the shell, as part of the height
};

QImage shellQuad(int w, int h, const ShellStyle &s) {
    QImage img = canvas(w, h);
    QPainter p;
    beginPainting(p, img);
    const double W = w, H = h;
    // Skid gear behind the shell.
    const double foot = H * 0.9;
    for (int side : {-1, 1}) {
        const double top = W * (0.5 + side * 0.14), bottom = W * (0.5 + side * 0.2);
        thickLine(p, QPointF(top, H * s.shellBottom - 2), QPointF(bottom, foot), H * 0.035, BodyLight);
        thickLine(p, QPointF(bottom - W * 0.07, foot), QPointF(bottom + W * 0.07, foot), H * 0.035,
                  BodyLight);
    }
    // Motors and propellers at both ends.
    for (int side : {-1, 1}) {
        const double x = W * (0.5 + side * 0.35);
        p.setPen(outlinePen(1.2));
        p.setBrush(s.motors);
        p.drawRoundedRect(QRectF(x - W * 0.035, H * 0.12, W * 0.07, H * 0.16), 2, 2);
        sidePropeller(p, QPointF(x, H * 0.1), W * 0.15, H * 0.05);
    }
    // Shell: a flat body running out to the motors, with a dome in the middle.
    QPainterPath shell;
    const double top = H * 0.26, bottom = H * s.shellBottom;
    shell.moveTo(W * 0.13, top);
    shell.lineTo(W * 0.33, top);
    shell.cubicTo(W * 0.38, top - H * s.domeHeight, W * 0.62, top - H * s.domeHeight, W * 0.67, top);
    shell.lineTo(W * 0.87, top);
    shell.quadTo(W * 0.9, top, W * 0.88, top + H * 0.05);
    shell.lineTo(W * 0.64, bottom);
    shell.quadTo(W * 0.5, bottom + H * 0.04, W * 0.36, bottom);
    shell.lineTo(W * 0.12, top + H * 0.05);
    shell.quadTo(W * 0.1, top, W * 0.13, top);
    QLinearGradient shade(0, top - H * s.domeHeight, 0, bottom);
    shade.setColorAt(0, s.shell.lighter(108));
    shade.setColorAt(1, s.shell.darker(115));
    p.setPen(outlinePen(1.6));
    p.setBrush(shade);
    p.drawPath(shell);
    p.setPen(QPen(s.stripe, H * 0.03, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(W * 0.2, top + H * 0.06), QPointF(W * 0.8, top + H * 0.06));
    // Gimbal and camera.
    p.setPen(outlinePen(1.2));
    p.setBrush(BodyGrey);
    p.drawRect(QRectF(W * 0.485, bottom, W * 0.03, H * 0.07));
    cameraHead(p, QRectF(W * 0.44, bottom + H * 0.06, W * 0.12, H * 0.17));
    p.end();
    return img;
}

// The transforming quadcopter from the side: arms raised in a V above a box body, legs below.
struct VeeStyle {
    QColor body;
    QColor arms;
    QColor camera;
    double cameraWidth; // as part of the width
};

QImage veeQuad(int w, int h, const VeeStyle &s) {
    QImage img = canvas(w, h);
    QPainter p;
    beginPainting(p, img);
    const double W = w, H = h;
    for (int side : {-1, 1}) {
        const QPointF joint(W * (0.5 + side * 0.12), H * 0.42);
        const QPointF motor(W * (0.5 + side * 0.37), H * 0.2);
        const QPointF foot(W * (0.5 + side * 0.2), H * 0.92);
        thickLine(p, joint, foot, H * 0.05, s.arms);
        thickLine(p, QPointF(foot.x() - side * W * 0.06, foot.y()),
                  QPointF(foot.x() + side * W * 0.03, foot.y()), H * 0.045, s.arms);
        thickLine(p, joint, motor, H * 0.065, s.arms);
        p.setPen(outlinePen(1.2));
        p.setBrush(BodyDark);
        p.drawRoundedRect(QRectF(motor.x() - W * 0.025, motor.y() - H * 0.09, W * 0.05, H * 0.1), 2, 2);
        sidePropeller(p, QPointF(motor.x(), motor.y() - H * 0.1), W * 0.13, H * 0.05);
    }
    QPainterPath body;
    body.addRoundedRect(QRectF(W * 0.33, H * 0.34, W * 0.34, H * 0.22), H * 0.08, H * 0.08);
    QLinearGradient shade(0, H * 0.34, 0, H * 0.56);
    shade.setColorAt(0, s.body.lighter(112));
    shade.setColorAt(1, s.body.darker(118));
    p.setPen(outlinePen(1.6));
    p.setBrush(shade);
    p.drawPath(body);
    p.setPen(QPen(s.body.darker(140), 1.4));
    p.drawLine(QPointF(W * 0.37, H * 0.45), QPointF(W * 0.63, H * 0.45));
    p.setPen(outlinePen(1.2));
    p.setBrush(BodyGrey);
    p.drawRect(QRectF(W * 0.49, H * 0.56, W * 0.02, H * 0.08));
    cameraHead(p, QRectF(W * (0.5 - s.cameraWidth / 2), H * 0.62, W * s.cameraWidth, H * 0.2), s.camera);
    p.end();
    return img;
}

// The folding quadcopters from the side: a low wedge body, front and rear arms at two heights.
struct FoldStyle {
    QColor body;
    QColor accent;
    double bodyTop;     // upper edge of the body, as part of the height
    double bodyBottom;  // lower edge of the body
    double propY;       // height of the propeller discs
    double cameraScale; // camera size relative to the body height
    double lensLength;  // a zoom lens sticks out in front of the camera
    bool legs;
};

QImage foldQuad(int w, int h, const FoldStyle &s) {
    QImage img = canvas(w, h);
    QPainter p;
    beginPainting(p, img);
    const double W = w, H = h;
    const double top = H * s.bodyTop, bottom = H * s.bodyBottom, bh = bottom - top;
    // Rear pair of rotors first, slightly higher and smaller: they are further away.
    for (int side : {-1, 1}) {
        const double x = W * (0.5 + side * 0.3);
        thickLine(p, QPointF(W * 0.5, top + bh * 0.3), QPointF(x, top + bh * 0.1), bh * 0.18,
                  s.body.darker(125));
        sidePropeller(p, QPointF(x, H * s.propY - bh * 0.12), W * 0.11, std::max(3.0, bh * 0.14));
    }
    for (int side : {-1, 1}) {
        const double x = W * (0.5 + side * 0.38);
        thickLine(p, QPointF(W * 0.5, top + bh * 0.5), QPointF(x, top + bh * 0.25), bh * 0.22, s.body);
        p.setPen(outlinePen(1.2));
        p.setBrush(s.body.darker(130));
        p.drawRoundedRect(QRectF(x - W * 0.025, H * s.propY, W * 0.05, top + bh * 0.35 - H * s.propY), 2, 2);
        sidePropeller(p, QPointF(x, H * s.propY), W * 0.13, std::max(3.0, bh * 0.16));
        if (s.legs)
            thickLine(p, QPointF(x, top + bh * 0.4), QPointF(x + side * W * 0.03, bottom + bh * 0.3),
                      bh * 0.1, s.body.darker(130));
    }
    // Body: the nose (right) slopes down towards the camera.
    QPainterPath body;
    body.moveTo(W * 0.24, top + bh * 0.25);
    body.quadTo(W * 0.26, top, W * 0.36, top);
    body.lineTo(W * 0.62, top);
    body.quadTo(W * 0.72, top, W * 0.76, top + bh * 0.55);
    body.quadTo(W * 0.77, bottom, W * 0.7, bottom);
    body.lineTo(W * 0.3, bottom);
    body.quadTo(W * 0.23, bottom, W * 0.24, top + bh * 0.25);
    QLinearGradient shade(0, top, 0, bottom);
    shade.setColorAt(0, s.body.lighter(118));
    shade.setColorAt(1, s.body.darker(115));
    p.setPen(outlinePen(1.6));
    p.setBrush(shade);
    p.drawPath(body);
    p.setPen(QPen(s.accent, std::max(1.5, bh * 0.09), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(W * 0.32, top + bh * 0.45), QPointF(W * 0.62, top + bh * 0.45));
    // Camera under the nose, with an optional zoom barrel.
    const double cs = bh * s.cameraScale;
    const QRectF cam(W * 0.7 - cs * 0.6, bottom - cs * 0.35, cs * 1.1, cs);
    if (s.lensLength > 0) {
        p.setPen(outlinePen(1.2));
        p.setBrush(BodyDark);
        p.drawRoundedRect(QRectF(cam.right() - 2, cam.top() + cs * 0.2, cs * s.lensLength, cs * 0.6), 2, 2);
    }
    cameraHead(p, cam);
    p.end();
    return img;
}

// Folding quadcopters from above: body in the middle, four arms out to the rotors, nose to the right.
struct TopStyle {
    QColor body;
    QColor arms;
    double frontSpread; // half distance between the front rotors, as part of the height
    double rearSpread;
    double rotor; // rotor radius as part of the height
};

QImage topQuad(int w, int h, const TopStyle &s) {
    QImage img = canvas(w, h);
    QPainter p;
    beginPainting(p, img);
    const double W = w, H = h;
    const QPointF c(W * 0.5, H * 0.5);
    const double r = H * s.rotor;
    const QPointF rotors[4] = {{W - r - 2, c.y() - H * s.frontSpread},
                               {W - r - 2, c.y() + H * s.frontSpread},
                               {r + 2, c.y() - H * s.rearSpread},
                               {r + 2, c.y() + H * s.rearSpread}};
    for (const QPointF &m : rotors) {
        thickLine(p, c, m, H * 0.07, s.arms);
        p.setPen(outlinePen(1.2));
        p.setBrush(s.arms.darker(125));
        p.drawEllipse(m, H * 0.06, H * 0.06);
    }
    QPainterPath body;
    body.addRoundedRect(QRectF(c.x() - W * 0.2, c.y() - H * 0.17, W * 0.4, H * 0.34), H * 0.14, H * 0.14);
    QLinearGradient shade(0, c.y() - H * 0.17, 0, c.y() + H * 0.17);
    shade.setColorAt(0, s.body.lighter(108));
    shade.setColorAt(1, s.body.darker(112));
    p.setPen(outlinePen(1.6));
    p.setBrush(shade);
    p.drawPath(body);
    p.setPen(QPen(s.body.darker(135), 1.5));
    p.drawLine(QPointF(c.x() - W * 0.12, c.y()), QPointF(c.x() + W * 0.08, c.y()));
    cameraHead(p, QRectF(c.x() + W * 0.15, c.y() - H * 0.08, H * 0.16, H * 0.16));
    for (const QPointF &m : rotors)
        topPropeller(p, m, r);
    p.end();
    return img;
}

QImage phantom3() {
    return shellQuad(263, 146, {BodyLight, QColor(205, 160, 60), QColor(205, 160, 60), 0.12, 0.52});
}
QImage phantom4() {
    return shellQuad(263, 126, {BodyLight, QColor(120, 126, 136), BodyGrey, 0.16, 0.5});
}
QImage inspire1() {
    return veeQuad(263, 131, {BodyLight, QColor(60, 64, 70), Lens, 0.1});
}
QImage inspire2() {
    return veeQuad(263, 138, {QColor(92, 98, 108), QColor(175, 180, 188), QColor(55, 58, 64), 0.12});
}
QImage mavicPro() {
    return foldQuad(263, 116, {QColor(140, 146, 156), QColor(210, 80, 60), 0.42, 0.66, 0.26, 0.9, 0, true});
}
QImage mavic2Pro() {
    return foldQuad(386, 162, {QColor(128, 134, 142), Orange, 0.38, 0.66, 0.22, 0.95, 0, true});
}
QImage mavic2Zoom() {
    return foldQuad(260, 75, {QColor(100, 106, 114), Blue, 0.36, 0.72, 0.2, 0.95, 0.45, false});
}
QImage spark() {
    return foldQuad(263, 73, {QColor(232, 236, 240), QColor(60, 160, 220), 0.36, 0.74, 0.22, 0.85, 0, false});
}
QImage mavicAir() {
    return topQuad(260, 148, {BodyLight, QColor(210, 214, 220), 0.3, 0.3, 0.17});
}
QImage mini() {
    return topQuad(296, 148, {QColor(200, 205, 212), QColor(150, 156, 165), 0.33, 0.28, 0.18});
}

// A hand-held gimbal: grip at the bottom, pan motor, an arm up the side to the tilt motor, camera.
QImage handheldGimbal() {
    QImage img = canvas(224, 225);
    QPainter p;
    beginPainting(p, img);
    const QColor frame(150, 156, 165);
    // Grip with a few ridges.
    p.setPen(outlinePen(2));
    p.setBrush(BodyDark);
    p.drawRoundedRect(QRectF(96, 150, 32, 70), 10, 10);
    p.setPen(QPen(QColor(40, 44, 50), 2));
    for (int y = 172; y < 212; y += 8)
        p.drawLine(QPointF(101, y), QPointF(123, y));
    p.setPen(Qt::NoPen);
    p.setBrush(Orange);
    p.drawEllipse(QPointF(112, 160), 4, 4);
    // Arm from the pan motor round to the tilt motor on the right.
    QPainterPath arm;
    arm.moveTo(112, 140);
    arm.lineTo(112, 128);
    arm.lineTo(190, 128);
    arm.lineTo(190, 80);
    p.setPen(QPen(Outline, 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arm);
    p.setPen(QPen(frame, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(arm);
    // Top bar holding the camera from above (the roll axis).
    p.setPen(QPen(Outline, 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(40, 30), QPointF(190, 30));
    p.drawLine(QPointF(190, 30), QPointF(190, 80));
    p.setPen(QPen(frame, 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(40, 30), QPointF(190, 30));
    p.drawLine(QPointF(190, 30), QPointF(190, 80));
    // Camera: body, grip bump and a large lens facing the viewer.
    p.setPen(outlinePen(2));
    p.setBrush(QColor(120, 126, 136));
    p.drawRoundedRect(QRectF(36, 46, 136, 72), 10, 10);
    p.drawRoundedRect(QRectF(44, 38, 30, 14), 4, 4);
    p.setBrush(QColor(60, 64, 72));
    p.drawEllipse(QPointF(112, 84), 31, 31);
    QRadialGradient g(QPointF(102, 74), 30);
    g.setColorAt(0, Glass.lighter(160));
    g.setColorAt(1, Glass.darker(250));
    p.setBrush(g);
    p.drawEllipse(QPointF(112, 84), 21, 21);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(104, 76), 5, 5);
    p.setBrush(Orange);
    p.drawEllipse(QPointF(156, 58), 5, 5);
    // Motors as discs at the joints.
    p.setPen(outlinePen(2));
    p.setBrush(BodyDark);
    for (const QPointF &m : {QPointF(112, 140), QPointF(190, 80), QPointF(40, 30)})
        p.drawEllipse(m, 11, 11);
    p.end();
    return img;
}

// ---------------------------------------------------------------------------------------------
// App-like glyphs: a rounded square with a gradient and a simple white sign.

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

// ---------------------------------------------------------------------------------------------
// Tool glyphs

// A page with a folded corner and a coloured label band naming the file kind.
QImage documentGlyph(int size, const QString &label, const QColor &band, const QColor &text) {
    QImage img = canvas(size, size);
    QPainter p;
    beginPainting(p, img);
    const double S = size;
    const QRectF page(S * 0.17, S * 0.05, S * 0.66, S * 0.9);
    const double fold = S * 0.2;
    QPainterPath sheet;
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
        p.drawLine(QPointF(page.left() + S * 0.08, y), QPointF(page.right() - S * (i == 0 ? 0.26 : 0.08), y));
    }
    const QRectF bandRect(S * 0.08, S * 0.5, S * 0.84, S * 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(bandRect, S * 0.05, S * 0.05);
    p.setPen(text);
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
    body.setFillRule(Qt::WindingFill);
    QLinearGradient g(0, 92, 0, 370);
    g.setColorAt(0, QColor(150, 158, 170));
    g.setColorAt(1, QColor(104, 110, 120));
    p.setPen(outlinePen(8));
    p.setBrush(g);
    p.drawPath(body.simplified());
    p.setBrush(QColor(28, 30, 36));
    p.drawEllipse(QPointF(220, 250), 92, 92);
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
    p.drawRoundedRect(QRectF(-9, -28, 18, 7), 2, 2);
    p.restore();
    p.end();
    return img;
}

// One programming block: a notch at the top, a tab at the bottom, so blocks fit together.
void block(QPainter &p, const QRectF &r, const QColor &fill, double outline) {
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
    p.setPen(QPen(QColor(255, 255, 255, 220), outline * 1.6, Qt::SolidLine, Qt::RoundCap));
    const double y = r.center().y();
    p.drawLine(QPointF(x0 + n * 1.5, y), QPointF(r.right() - r.width() * 0.14, y));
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
    p.drawRoundedRect(QRectF(20, 88, 22, 146), 6, 6);
    p.end();
    return img;
}

QImage blockStack() {
    QImage img = canvas(131, 260);
    QPainter p;
    beginPainting(p, img);
    const QColor colours[] = {QColor(250, 170, 40), Blue, Green, QColor(160, 90, 200)};
    for (int i = 0; i < 4; ++i)
        block(p, QRectF(8, 12 + i * 60, 115, 46), colours[i], 2.5);
    p.end();
    return img;
}

// The six cube faces unfolded as a cross, one colour per face.
void cubeCross(QPainter &p, QPointF topLeft, double face) {
    const QPoint cells[6] = {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 2}};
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
    QLinearGradient sky(0, r.top(), 0, r.center().y());
    sky.setColorAt(0, QColor(70, 130, 210));
    sky.setColorAt(1, QColor(190, 220, 245));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(r);
    QPainterPath ground;
    ground.moveTo(r.left(), r.center().y());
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
    p.setPen(outlinePen(4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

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

// From the panorama to the cube faces: the panorama on top, an arrow, the unfolded cube.
QImage equiToCube() {
    QImage img = canvas(332, 335);
    QPainter p;
    beginPainting(p, img);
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
    cubeCross(p, QPointF(41, 6), 62);
    downArrow(p, QPointF(165, 250), 20);
    equiRect(p, QRectF(95, 258, 140, 70));
    p.end();
    return img;
}

// ---------------------------------------------------------------------------------------------
// Background panorama: an equirectangular landscape, 360 by 180 degrees. Every feature is a
// function of the viewing direction (periodic in yaw), so the left and right edges meet seamlessly.

struct Rgb {
    double r, g, b;
};

Rgb mix(const Rgb &a, const Rgb &b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(const Rgb &a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}

double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A sum of sines with integer frequencies in yaw: a periodic ridge line.
struct Ridge {
    QVector<double> amp, phase;
    QVector<int> freq;
    double base = 0;
    double at(double yaw) const {
        double h = base;
        for (int i = 0; i < freq.size(); ++i)
            h += amp[i] * std::sin(freq[i] * yaw + phase[i]);
        return h;
    }
};

// Plane waves in ground or cloud-layer coordinates, summed into smooth noise around 0.
struct Waves {
    QVector<double> kx, ky, phase, amp;
    double at(double x, double y) const {
        double v = 0;
        for (int i = 0; i < kx.size(); ++i)
            v += amp[i] * std::sin(kx[i] * x + ky[i] * y + phase[i]);
        return v;
    }
};

Waves makeWaves(QRandomGenerator &rng, int count, double k0, double falloff) {
    Waves w;
    double k = k0, a = 1.0;
    for (int i = 0; i < count; ++i) {
        const double dir = rng.generateDouble() * 2 * Pi;
        w.kx << k * std::cos(dir);
        w.ky << k * std::sin(dir);
        w.phase << rng.generateDouble() * 2 * Pi;
        w.amp << a;
        k *= 1.0 + 0.6 * rng.generateDouble() + 0.3;
        a *= falloff;
    }
    return w;
}

Ridge makeRidge(QRandomGenerator &rng, double base, std::initializer_list<std::pair<int, double>> terms) {
    Ridge r;
    r.base = base;
    for (const auto &t : terms) {
        r.freq << t.first;
        r.amp << t.second;
        r.phase << rng.generateDouble() * 2 * Pi;
    }
    return r;
}

unsigned cellHash(int x, int y) {
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

class Landscape {
  public:
    Landscape() {
        QRandomGenerator rng(20240611);
        m_far =
            makeRidge(rng, 0.13, {{3, 0.06}, {5, 0.05}, {8, 0.035}, {13, 0.02}, {21, 0.011}, {34, 0.006}});
        m_near = makeRidge(rng, 0.03, {{2, 0.025}, {4, 0.016}, {7, 0.01}, {11, 0.006}, {19, 0.003}});
        m_clouds = makeWaves(rng, 12, 0.35, 0.72);
        m_shore = makeWaves(rng, 6, 0.25, 0.6);
    }

    Rgb colour(double yaw, double pitch) const {
        if (pitch >= 0) {
            const double far = std::max(0.0, m_far.at(yaw));
            const double near = std::max(0.0, m_near.at(yaw));
            if (pitch < near)
                return hill(yaw, pitch, near);
            if (pitch < far)
                return mountain(yaw, pitch, far, m_far.at(yaw + 0.004) - m_far.at(yaw - 0.004));
            return sky(yaw, pitch);
        }
        return ground(yaw, pitch);
    }

  private:
    Rgb skyBase(double pitch) const {
        const double t = std::pow(std::clamp(pitch / (Pi / 2), 0.0, 1.0), 0.55);
        return mix({212, 228, 240}, {38, 92, 168}, t);
    }

    double sunAngle(double yaw, double pitch) const {
        const double dot = std::cos(pitch) * std::cos(SunPitch) * std::cos(yaw - SunYaw) +
                           std::sin(pitch) * std::sin(SunPitch);
        return std::acos(std::clamp(dot, -1.0, 1.0));
    }

    Rgb sky(double yaw, double pitch) const {
        Rgb c = skyBase(pitch);
        // Clouds live on a flat layer overhead; near the horizon they thin out into haze.
        const double t = std::tan(std::max(pitch, 0.02));
        const double u = 4.0 * std::cos(yaw) / t, v = 4.0 * std::sin(yaw) / t;
        const double n = m_clouds.at(u, v) / 2.4;
        const double fade = smoothstep(0.03, 0.2, pitch);
        const double cover = smoothstep(0.05, 0.55, n) * fade;
        const double shade = 0.85 + 0.15 * smoothstep(0.1, 0.8, n);
        c = mix(c, scaled({250, 250, 252}, shade), cover * 0.92);
        const double a = sunAngle(yaw, pitch);
        const double glow = std::exp(-a * a / 0.03) * 0.55 + std::exp(-a * a / 0.4) * 0.18;
        c = mix(c, {255, 244, 214}, glow);
        if (a < 0.05)
            c = mix(c, {255, 252, 236}, smoothstep(0.05, 0.04, a));
        return c;
    }

    Rgb mountain(double yaw, double pitch, double top, double slope) const {
        // Distant range: blue-grey, lighter towards the foot (haze), slopes facing the sun lit,
        // snow on the highest peaks.
        const double rel = pitch / std::max(top, 1e-6);
        Rgb c = mix({150, 168, 192}, {100, 116, 146}, rel);
        const double facing = std::sin(yaw - SunYaw) > 0 ? slope : -slope;
        c = scaled(c, 1.0 - std::clamp(facing * 25, -0.12, 0.12));
        if (top > 0.2 && pitch > top - 0.02 - 0.5 * (top - 0.2))
            c = mix(c, scaled({238, 242, 248}, 1.0 - std::clamp(facing * 15, -0.08, 0.08)), 0.9);
        return c;
    }

    Rgb hill(double yaw, double pitch, double top) const {
        const double rel = pitch / std::max(top, 1e-6);
        Rgb c = mix({92, 128, 96}, {62, 100, 70}, rel);
        // Dark tree tops along the crest.
        const double trees = 0.5 + 0.5 * std::sin(yaw * 240) * std::sin(yaw * 97);
        if (pitch > top - 0.008 - 0.008 * trees)
            c = scaled(c, 0.75);
        return c;
    }

    Rgb ground(double yaw, double pitch) const {
        // Flat ground seen from a height of 1: the distance grows towards the horizon.
        const double down = -pitch;
        const double dist = 1.0 / std::tan(std::max(down, 1e-4));
        const double gx = dist * std::cos(yaw), gy = dist * std::sin(yaw);
        const double haze = smoothstep(6, 60, dist);
        Rgb c;
        if (inLake(gx, gy)) {
            // Still water mirrors the sky, slightly darker and bluer, with faint ripples.
            c = mix(scaled(sky(yaw, down), 0.78), {40, 80, 120}, 0.25);
            c = scaled(c, 0.96 + 0.04 * std::sin(gx * 9 + std::sin(gy * 3)));
        } else {
            c = field(gx, gy);
            if (nearShore(gx, gy))
                c = mix(c, {170, 160, 120}, 0.6);
        }
        c = mix(c, {170, 186, 196}, haze * 0.85);
        // Towards the nadir the ground lies in the shade of the camera and darkens.
        const double nadir = smoothstep(0.55, Pi / 2, down);
        return scaled(c, 1.0 - 0.6 * nadir);
    }

    double lakeEdge(double gx, double gy) const {
        const double lx = gx + 1.2, ly = gy - 2.6;
        return std::hypot(lx / 1.5, ly) - 1.3 - 0.25 * m_shore.at(gx, gy);
    }
    bool inLake(double gx, double gy) const { return lakeEdge(gx, gy) < 0; }
    bool nearShore(double gx, double gy) const { return lakeEdge(gx, gy) < 0.07; }

    Rgb field(double gx, double gy) const {
        // A patchwork of fields on a slightly rotated grid, each with its own crop and furrows.
        const double rx = gx * 0.94 + gy * 0.34, ry = -gx * 0.34 + gy * 0.94;
        const double size = 0.9;
        const int cx = int(std::floor(rx / size)), cy = int(std::floor(ry / size));
        const unsigned h = cellHash(cx, cy);
        static const Rgb crops[] = {{96, 146, 70}, {120, 160, 76}, {176, 168, 96}, {140, 120, 80},
                                    {84, 128, 64}, {150, 170, 90}, {106, 150, 82}};
        Rgb c = crops[h % 7];
        const double furrow = (h & 8) ? rx : ry;
        c = scaled(c, 0.95 + 0.05 * std::sin(furrow * 40));
        if ((h >> 5) % 6 == 0) {
            // A wood: dark canopy with lighter crowns.
            const double crowns = std::sin(gx * 23) * std::sin(gy * 29) + std::sin(gx * 41 + gy * 17);
            c = scaled({52, 88, 50}, 0.85 + 0.1 * crowns);
        }
        // Hedges between the fields.
        const double fx = rx / size - cx, fy = ry / size - cy;
        if (fx < 0.04 || fy < 0.04)
            c = {58, 92, 52};
        return c;
    }

    static constexpr double SunYaw = 1.1;
    static constexpr double SunPitch = 0.5;
    Ridge m_far, m_near;
    Waves m_clouds, m_shore;
};

QImage panorama() {
    const int W = 540, H = 270, N = 3; // N by N samples per pixel
    const Landscape land;
    QImage img(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < W; ++x) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < N; ++sy) {
                for (int sx = 0; sx < N; ++sx) {
                    const double yaw = 2 * Pi * (x + (sx + 0.5) / N) / W;
                    const double pitch = Pi * (0.5 - (y + (sy + 0.5) / N) / H);
                    const Rgb c = land.colour(yaw, pitch);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            auto channel = [](double v) { return std::clamp(int(std::lround(v / (N * N))), 0, 255); };
            line[x] = qRgb(channel(sum.r), channel(sum.g), channel(sum.b));
        }
    }
    return img;
}

// ---------------------------------------------------------------------------------------------

struct Artwork {
    const char *file;
    std::function<QImage()> draw;
};

bool save(const QImage &img, const QString &path) {
    QImageWriter writer(path);
    if (path.endsWith(QLatin1String(".jpg"))) {
        writer.setFormat("jpeg");
        writer.setQuality(88);
        writer.setOptimizedWrite(true);
    } else {
        writer.setFormat("png");
        writer.setQuality(0); // smallest file: zlib at its strongest
    }
    if (!writer.write(img)) {
        QTextStream(stderr) << path << ": " << writer.errorString() << '\n';
        return false;
    }
    return true;
}

// The desktop's icons of the program: its sign as a scalable SVG and as a 256-pixel PNG.
bool drawDesktopIcons(const QDir &out) {
    const int S = 256;
    QSvgGenerator svg;
    svg.setFileName(out.filePath(QStringLiteral("orbisk.svg")));
    svg.setSize(QSize(S, S));
    svg.setViewBox(QRect(0, 0, S, S));
    svg.setTitle(QStringLiteral("orbisk"));
    QPainter p;
    if (!p.begin(&svg)) {
        QTextStream(stderr) << svg.fileName() << ": cannot be written\n";
        return false;
    }
    p.setRenderHint(QPainter::Antialiasing);
    paintSphereSign(p, S);
    p.end();

    QImage png = canvas(S, S);
    beginPainting(p, png);
    paintSphereSign(p, S);
    p.end();
    return save(png, out.filePath(QStringLiteral("orbisk.png")));
}

} // namespace

int main(int argc, char **argv) {
    // Fonts need a GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool icons = args.size() == 3 && args.at(1) == QLatin1String("--icons");
    if (args.size() != 2 && !icons) {
        QTextStream(stderr) << "usage: orbisk-makeart <output folder>       (the compiled-in images)\n"
                               "       orbisk-makeart --icons <output folder>  (the desktop's icons)\n";
        return 2;
    }
    const QDir out(args.last());
    if (!out.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "cannot create " << out.path() << '\n';
        return 1;
    }
    if (icons)
        return drawDesktopIcons(out) ? 0 : 1;

    const QVector<Artwork> artworks = {
        {"xml2.png", sphereApp},
        {"p3p.png", phantom3},
        {"p4p.png", phantom4},
        {"i1.png", inspire1},
        {"i2.png", inspire2},
        {"mav.png", mavicPro},
        {"air.png", mavicAir},
        {"mavpro.png", mavic2Pro},
        {"mavzoom.png", mavic2Zoom},
        {"spark.png", spark},
        {"7R 2.png", handheldGimbal},
        {"MMI.png", mini},
        {"litchi.png", waypointApp},
        {"skarvel.png", birdApp},
        {"optimize.png", gear},
        {"simu.png", playButton},
        {"xml-file.png", [] { return documentGlyph(144, QStringLiteral("XML"), Orange, Qt::white); }},
        {"exif.png", taggedCamera},
        {"inkscape.png", penNib},
        {"csv-file.png", [] { return documentGlyph(156, QStringLiteral("CSV"), Green, Qt::white); }},
        {"js_file.png",
         [] { return documentGlyph(144, QStringLiteral("JS"), QColor(225, 150, 0), Outline); }},
        {"pano.jpg", panorama},
        {"droneblocks.png", codeBlocks},
        {"blocks.png", blockStack},
        {"logo.png", rotorApp},
        {"tolvane.png", starApp},
        {"E2C.png", equiToCube},
        {"C2E.png", cubeToEqui},
    };

    bool ok = true;
    for (const Artwork &a : artworks)
        ok = save(a.draw(), out.filePath(QString::fromUtf8(a.file))) && ok;
    return ok ? 0 : 1;
}
