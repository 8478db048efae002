#include "plans/rowplan.h"

#include "plans/plangeometry.h"
#include "plans/xmlwriter.h"

#include <algorithm>
#include <cmath>

using numtext::integer;

namespace {

constexpr double pi = 3.14159265358979323846; // M_PI is not standard C++

QString scriptBlock(QString js, int aho_tm, long long pitch, bool leftToRight) {
    const QString p = integer(pitch);
    js = appendLine(js, QStringLiteral("pitchGimbal(") + p + QStringLiteral(");"));
    js = appendLine(js, QStringLiteral("yaw_angle = ") + integer(numtext::trunc(360.0 / aho_tm)) +
                            QLatin1Char(';'));
    js = appendLine(js, QStringLiteral("for (var count = 0; count < ") + integer(aho_tm) +
                            QStringLiteral("; count++) {"));
    js = appendLine(js, QStringLiteral("  takePhoto();"));
    js = appendLine(js, (leftToRight ? QStringLiteral("  yawRight(yaw_angle, ")
                                     : QStringLiteral("  yawLeft(yaw_angle, ")) +
                            p + QStringLiteral(");"));
    return appendLine(js, QStringLiteral("}"));
}

} // namespace

void Shooting_left_right(AppState &s, int h, int v) {
    s.plan.xml.clear();
    s.plan.csv.clear();
    QString js = appendLine(QString(), QStringLiteral("var yaw_angle;"));

    const PlanGeometry g = planGeometry(s, h, v);
    int counter = 0;

    const QString base = planFileBase(s, QStringLiteral(" "), g);
    s.plan.xmlFile = base + QStringLiteral(".xml");
    s.plan.scriptFile = base + QStringLiteral(".js");
    s.plan.csvFile = base + QStringLiteral(".csv");
    s.plan.svgFile = base + QStringLiteral(".svg");

    PlanPictures pics(s, xmlheader(s, QString(), g.aho, g.ave, g.cut_h_real, g.cut_v_real),
                      csvheader(s, QString(), s.options.gridDirection + QLatin1Char(' ') + s.options.camera,
                                g.aho, g.ave, g.wb, g.wh));

    const bool spark = isSpark(s);
    const bool litchi = s.options.gridDirection == QLatin1String("Litchi");
    const double pictureLimit = spark ? 175 : 179;

    for (int y = 0; y < g.ave; ++y) {
        const double yw = g.start + g.whc * y;
        const bool leftToRight = y % 2 == 0;
        int aho_tm = 0;
        double step_tm = 0;
        double xw = 0;
        // Rows at 180 or beyond (the nadir row, further Spark rows) take nothing but their comment.
        if (yw < 180) {
            const double c = std::cos(((90 - yw) * pi) / 180);
            if (litchi)
                aho_tm = int(std::min<long long>(g.aho, numtext::trunc(g.aho * c + 1.0)));
            else
                aho_tm = int(numtext::trunc(g.aho * c + 0.5));
            if (aho_tm < 1)
                aho_tm = aho_tm + 1;
            step_tm = numtext::round(360.0 / aho_tm, 2);
            xw = litchi ? numtext::round(step_tm / 2, 2) : 0;
            // The script's pitch cuts yw, the XML's cuts 90 - yw: they can differ by one degree.
            js = scriptBlock(js, aho_tm, 90 - numtext::trunc(yw), leftToRight);
        }
        pics.comment(leftToRight ? xmlcomment::leftToRight : xmlcomment::rightToLeft);
        if (!(yw < pictureLimit))
            continue;
        const double rowY = previewGrid(yw);
        for (int x = 0; x < aho_tm; ++x) {
            ++counter;
            const double yaw = leftToRight ? xw : 360 - xw;
            double xmlYaw = yaw;
            if (s.options.split && yw == 60)
                xmlYaw = leftToRight ? xw - 180 : 360 - xw + 180;
            const double px = leftToRight ? previewGrid(xw) : 360 - numtext::trunc(xw);
            pics.add(xmlYaw, yaw, 90 - yw, counter, QPointF(px, rowY));
            xw = xw + step_tm;
        }
    }

    const double xw = litchi ? -180 : 0;
    const double px = previewGrid(xw);
    ++counter;
    if (s.options.nadir) {
        pics.comment(xmlcomment::nadir);
        const int nadirPitch = spark ? -85 : -90;
        pics.add(xw, nadirPitch, counter, QPointF(px, spark ? 175 : 180));
        js = appendLine(js, QStringLiteral("pitchGimbal(") + integer(nadirPitch) + QStringLiteral(");"));
        js = appendLine(js, QStringLiteral("takePhoto();"));
        js = appendLine(js, QStringLiteral("pitchGimbal(0);"));
    }
    pics.addZenith(s.options.zenithIndex, counter, xw, px);

    s.plan.xml = xmlfooter(pics.xml);
    s.plan.csv = pics.csv;
    s.plan.script = js;
    if (!pics.points.isEmpty())
        s.plan.points = pics.points;
}
