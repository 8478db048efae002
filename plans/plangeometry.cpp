#include "plans/plangeometry.h"

#include "optics/get_cam.h"
#include "plans/xmlwriter.h"

using numtext::integer;

bool isSpark(const AppState &s) {
    return s.options.camera == QLatin1String("SPA");
}

double previewGrid(double degrees) {
    constexpr double stepsPerDegree = 1.5;
    return double(numtext::trunc(degrees * stepsPerDegree)) / stepsPerDegree;
}

PlanGeometry planGeometry(const AppState &s, int h, int v) {
    const get_cam lens;
    PlanGeometry g;
    g.wb = numtext::round(lens.alpha(s.optics.sensorWidth, s.optics.focal.value()), 2);
    g.wh = numtext::round(lens.alpha(s.optics.sensorHeight, s.optics.focal.value()), 2);
    g.PH = isSpark(s) ? 85 + g.wh : 90 + s.optics.maxGimbal + g.wh;
    g.wbc = lens.winkel_cut_korr(360, g.wb, h - 1);
    g.whc = isSpark(s) ? 30 : lens.winkel_cut_korr(g.PH, g.wh, v);
    g.aho = h;
    g.ave = v + 1;
    g.cut_h_real = int(numtext::trunc((1 - g.wbc / g.wb) * 100));
    g.cut_v_real = int(numtext::trunc((1 - g.whc / g.wh) * 100));
    g.start = 90 - s.optics.maxGimbal;
    return g;
}

QString planFileBase(const AppState &s, const QString &pattern, const PlanGeometry &g) {
    return s.mydocs + QLatin1Char('/') + s.options.gridDirection + pattern + s.options.camera +
           QLatin1Char(' ') + integer(numtext::trunc(s.optics.focal.value() * s.optics.crop)) +
           QStringLiteral("mm ") + integer(g.aho) + QLatin1Char('x') + integer(g.ave - 1) +
           QStringLiteral(" gimbal=") + s.options.gimbal + QStringLiteral(" grid=") + s.options.raster +
           QStringLiteral(" FOH=") + numtext::real(g.wh) + QStringLiteral(" nadir=") +
           numtext::flag(s.options.nadir) + QStringLiteral(" zenith=") + integer(s.options.zenithPictures) +
           fileStampText(s.clock());
}

PlanPictures::PlanPictures(const AppState &s, QString xmlText, QString csvText)
    : xml(std::move(xmlText)), csv(std::move(csvText)), m_state(s) {}

void PlanPictures::add(double xmlYaw, double csvYaw, double pitch, int counter, const QPointF &point) {
    xml = xml_line(m_state, std::move(xml), xmlYaw, pitch, counter);
    csv = csv_line(std::move(csv), csvYaw, pitch);
    points.append(point);
}

void PlanPictures::comment(const char *line) {
    xml = appendLine(std::move(xml), QString::fromLatin1(line));
}

void PlanPictures::addZenith(int zenithIndex, int &counter, double xw, double previewYaw) {
    if (zenithIndex == 1) {
        comment(xmlcomment::zenith2);
        ++counter;
        add(xw, 90, counter, QPointF(previewYaw, 0));
        ++counter;
        add(xw + 90, 90, counter, QPointF(previewYaw + 90, 0));
    } else if (zenithIndex == 2 || zenithIndex == 3) {
        const int ring = zenithIndex == 2 ? 4 : 8;
        const double step = 360.0 / ring;
        const double pitch = zenithIndex == 2 ? 60 : 75;
        comment(zenithIndex == 2 ? xmlcomment::zenith5 : xmlcomment::zenith9);
        ++counter;
        for (int i = 0; i < ring; ++i) {
            add(xw + i * step, pitch, counter, QPointF(previewYaw + i * step, 90 - pitch));
            ++counter;
        }
        add(xw, 90, counter, QPointF(previewYaw, 0));
    }
}
