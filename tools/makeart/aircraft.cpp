// The aircraft pictures from the side or from above, built from a few body shapes and their parts,
// and the hand-held gimbal.

#include "art.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPointF>
#include <QRadialGradient>
#include <QRectF>

namespace makeart {

namespace {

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

} // namespace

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

} // namespace makeart
