#include "plans/presets.h"

#include "plans/xmlwriter.h"

namespace presets {

namespace {

// Points sharing one x, in plan order.
void column(QVector<QPointF> &points, double x, std::initializer_list<double> ys) {
    for (double y : ys)
        points.append(QPointF(x, y));
}

QVector<QPointF> mavicPro() {
    QVector<QPointF> p;
    column(p, 0, {270, 225, 172.5, 112.5});
    column(p, 30, {135});
    column(p, 60, {172.5, 112.5});
    column(p, 90, {225, 135});
    column(p, 120, {172.5, 112.5});
    column(p, 150, {135});
    column(p, 180, {225, 172.5, 112.5});
    column(p, 210, {135});
    column(p, 240, {172.5, 112.5});
    column(p, 270, {225, 135});
    column(p, 300, {172.5, 112.5});
    column(p, 330, {135});
    column(p, 360, {225, 172.5, 112.5});
    column(p, 390, {135});
    column(p, 420, {172.5, 112.5});
    column(p, 450, {225, 135});
    column(p, 480, {175.5, 112.5}); // point 32 sits at pitch -27, the rest of its row at -25
    column(p, 510, {135});
    return p;
}

QVector<QPointF> phantom4Pro() {
    QVector<QPointF> p;
    column(p, 0, {270, 225, 172.5, 97.5});
    column(p, 30, {135});
    column(p, 60, {172.5, 97.5});
    column(p, 90, {225, 135});
    column(p, 120, {172.5, 97.5});
    column(p, 150, {135});
    column(p, 180, {225, 172.5, 97.5});
    column(p, 210, {135});
    column(p, 240, {172.5, 97.5});
    column(p, 270, {225, 135});
    column(p, 300, {172.5, 97.5});
    column(p, 330, {135});
    column(p, 360, {225, 172.5, 97.5});
    column(p, 390, {135});
    column(p, 420, {172.5, 97.5});
    column(p, 450, {225, 135});
    column(p, 480, {172.5, 97.5});
    column(p, 510, {135});
    return p;
}

QVector<QPointF> mavicAir() {
    QVector<QPointF> p;
    column(p, 540, {157.5, 112.5, 217.5, 270}); // yaw 360: drawn in the middle, written as 0
    column(p, 472.5, {217.5, 157.5, 112.5});
    column(p, 405, {112.5, 157.5, 217.5});
    column(p, 337.5, {217.5, 157.5, 112.5});
    column(p, 270, {112.5, 157.5, 217.5});
    column(p, 202.5, {217.5, 157.5, 112.5});
    column(p, 135, {112.5, 157.5, 217.5});
    column(p, 67.5, {217.5, 157.5, 112.5});
    return p;
}

QVector<QPointF> mavic2() {
    QVector<QPointF> p;
    column(p, 0, {160.5, 115.5, 205.5, 247.5});
    column(p, 472.5, {205.5, 160.5, 115.5});
    column(p, 405, {115.5, 160.5, 205.5});
    column(p, 337.5, {205.5, 160.5, 115.5});
    column(p, 270, {115.5, 160.5, 205.5, 247.5});
    column(p, 202.5, {205.5, 160.5, 115.5});
    column(p, 135, {115.5, 160.5, 205.5});
    column(p, 67.5, {205.5, 160.5, 115.5});
    return p;
}

QVector<QPointF> spark() {
    QVector<QPointF> p;
    column(p, 0, {112.5, 157.5, 202.5, 240});
    column(p, 22.5, {135});
    column(p, 45, {112.5, 157.5});
    column(p, 67.5, {135});
    column(p, 90, {112.5, 157.5, 202.5});
    column(p, 112.5, {135});
    column(p, 135, {112.5, 157.5, 240});
    column(p, 157.5, {135});
    column(p, 180, {112.5, 157.5, 202.5});
    column(p, 202.5, {135});
    column(p, 225, {112.5, 157.5});
    column(p, 247.5, {135});
    column(p, 270, {112.5, 157.5, 202.5, 240});
    column(p, 292.5, {135});
    column(p, 315, {112.5, 157.5});
    column(p, 337.5, {135});
    column(p, 360, {112.5, 157.5, 202.5});
    column(p, 382.5, {135});
    column(p, 405, {112.5, 157.5, 240});
    column(p, 427.5, {135});
    column(p, 450, {112.5, 157.5, 202.5});
    column(p, 472.5, {135});
    column(p, 495, {112.5, 157.5});
    column(p, 517.5, {135});
    return p;
}

} // namespace

const QVector<Preset> &all() {
    static const QVector<Preset> list = {
        {QStringLiteral("load_Mavic"), QStringLiteral("Mavic Pro"), QStringLiteral("MAV"), 15, false,
         mavicPro()},
        {QStringLiteral("load_Mavic_Air"), QStringLiteral("Mavic Air"), QStringLiteral("AIR"), 15, false,
         mavicAir()},
        {QStringLiteral("load_M2P"), QStringLiteral("Mavic 2 Pro"), QStringLiteral("HAS"), 13, false,
         mavic2()},
        {QStringLiteral("load_M2Z"), QStringLiteral("Mavic 2 Zoom"), QStringLiteral("ZOO"), 13, true,
         mavic2()},
        {QStringLiteral("load_Spark"), QStringLiteral("Spark"), QStringLiteral("SPA"), 15, false, spark()},
        {QStringLiteral("load_P4P"), QStringLiteral("Phantom 4 Pro"), QStringLiteral("X4S"), 25, false,
         phantom4Pro()},
    };
    return list;
}

const Preset *byCode(const QString &code) {
    for (const Preset &p : all())
        if (p.code == code)
            return &p;
    return nullptr;
}

QVector<QPointF> zenithExtension(int zenithIndex) {
    QVector<QPointF> p;
    switch (zenithIndex) {
    case 1:
        p = {QPointF(0, 0), QPointF(135, 0)};
        break;
    case 2:
        p = {QPointF(0, 45), QPointF(135, 45), QPointF(270, 45), QPointF(405, 45), QPointF(0, 0)};
        break;
    case 3:
        for (int i = 0; i < 8; ++i)
            p.append(QPointF(i * 67.5, 22.5));
        p.append(QPointF(0, 0));
        break;
    default:
        break;
    }
    return p;
}

void selectCamera(AppState &s, const Preset &p) {
    s.KAMERA = p.code;
}

void makePlan(AppState &s, const Preset &p, int xoffset, int yoffset) {
    s.XMLFILE = s.mydocs + QStringLiteral("/") + s.KAMERA + QStringLiteral("-GO4-ZENITH-") +
                numtext::integer(s.ZENITH) + QStringLiteral(".xml");
    s.GRID_DIRECTION = QStringLiteral("DJI GO4");
    // With the short "DJI GO4" title these four numbers appear nowhere in the text.
    QString xml = xmlheader(s, QString(), 7, 4, 30, 30);

    const QVector<QPointF> points = p.table + zenithExtension(s.ZENITH);
    QVector<QPointF> pts;
    int counter = 1;
    for (const QPointF &pt : points) {
        pts.append(QPointF(pt.x() + xoffset, pt.y() + yoffset));
        xml = xml_line(s, std::move(xml), pt.x() / s.SCALE, 90 - pt.y() / s.SCALE, counter);
        ++counter;
    }
    s.pts = pts;
    s.XMLTEXT = xmlfooter(xml);
}

} // namespace presets
