#include "plans/columnplan.h"

#include "plans/plangeometry.h"
#include "plans/xmlwriter.h"

void Shooting_up_down(AppState &s, int h, int v) {
    s.XMLTEXT.clear();
    s.CSVTEXT.clear();

    const PlanGeometry g = planGeometry(s, h, v);
    int counter = 0;

    const QString base = planFileBase(s, QStringLiteral(" up down "), g);
    s.XMLFILE = base + QStringLiteral(".xml");
    s.CSVFILE = base + QStringLiteral(".csv");
    s.SVGFILE = base + QStringLiteral(".svg");

    PlanPictures pics(s, xmlheader(s, QString(), g.aho, g.ave, g.cut_h_real, g.cut_v_real),
                      csvheader(s, QString(), s.GRID_DIRECTION + QStringLiteral(" up down ") + s.KAMERA,
                                g.aho, g.ave, g.wb, g.wh));

    const bool spark = isSpark(s);
    const bool handHeld = s.GIMBAL == QLatin1String("osmo");
    const bool litchi = s.GRID_DIRECTION == QLatin1String("Litchi");
    const bool skarvelLinear = s.GRID_DIRECTION == QLatin1String("skarvelLinear");
    const double x0 = s.XOFFSET;
    const double y0px = s.YOFFSET;
    const double scale = s.SCALE;

    const double step_tm = numtext::round(360.0 / g.aho, 2);
    double xw = 0;
    const int start = handHeld ? 0 : g.start;
    // Picture band of the drone gimbal: positions strictly between these are shot.
    const double bandTop = spark ? 5 : 0;
    const double bandBottom = spark ? 175 : 179;

    for (int x = 0; x < g.aho; ++x) {
        pics.comment(xmlcomment::newRow);
        const double px = x0 + numtext::trunc(xw * scale);
        for (int y = 0; y < g.ave; ++y) {
            double yw = start + g.whc * y;
            if (handHeld) {
                yw = yw - 30; // used as the pitch itself
                if (yw != 90) {
                    ++counter;
                    pics.add(xw, yw, counter, QPointF(px, y0px + numtext::trunc((90 - yw) * scale)));
                }
                continue;
            }
            if (bandTop < yw && yw < bandBottom &&
                ((x % 2 == 0 && y == g.ave - 2) || y < g.ave - 2 || litchi)) {
                ++counter;
                pics.add(xw, 90 - yw, counter, QPointF(px, y0px + numtext::trunc(yw * scale)));
            }
            // The skarvel linear nadir follows the pictures of the first column.
            if (skarvelLinear && x == 0 && y == g.ave - 1 && s.NADIR) {
                ++counter;
                pics.comment(xmlcomment::nadir);
                pics.add(xw, spark ? -85 : -90, counter, QPointF(px, y0px + (spark ? 175 : 180) * scale));
            }
        }
        xw = xw + step_tm;
    }

    ++counter;
    if (!handHeld) {
        if (!skarvelLinear && s.NADIR) {
            pics.comment(xmlcomment::nadir);
            if (spark)
                pics.add(0, -85, counter, QPointF(x0, y0px + 175 * scale));
            else
                pics.add(-180, -90, counter, QPointF(x0 + numtext::trunc(-180 * scale), y0px + 180 * scale));
        }
        pics.addZenith(s.ZENITH, counter, 0, x0, y0px, scale);
    } else if (s.ZENITH == 1) {
        // The hand-held gimbal has no nadir and only the two-picture zenith.
        pics.comment(xmlcomment::zenithHandHeld);
        pics.add(0, 90, counter, QPointF(x0, y0px));
        ++counter;
        pics.add(90, 90, counter, QPointF(x0 + 90 * scale, y0px));
    }

    s.XMLTEXT = xmlfooter(pics.xml);
    s.CSVTEXT = pics.csv;
    if (!pics.points.isEmpty())
        s.pts = pics.points;
}
