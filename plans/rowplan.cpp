/*
 * Lays out a panorama as horizontal rows taken in alternating directions. planGeometry() supplies
 * the grid; the row loop thins each row by the cosine of its pitch and records script rows, marks
 * and pictures, and the nadir and zenith pictures follow last. One counter runs through the rows
 * and on into those final pictures.
 */
#include "plans/rowplan.h"

#include "plans/plangeometry.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846; // M_PI is not standard C++
}

QString rowPlanFileBase(const AppState &s, int h, int v) {
    return planFileBase(s, QStringLiteral(" "), planGeometry(s, h, v));
}

Plan Shooting_left_right(const AppState &s, int h, int v) {
    const PlanGeometry g = planGeometry(s, h, v);
    int counter = 0;

    Plan plan =
        computedPlan(s, Plan::Kind::Row, g, s.options.gridDirection + QLatin1Char(' ') + s.options.camera);
    PlanPictures pics(s, plan);

    const bool spark = isSpark(s);
    plan.nadirPitch = spark ? -85 : -90;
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
            // yw is measured down from the zenith, so 90 - yw is the pitch. With g.aho 8 and yw
            // 60, 8 * 0.866 + 0.5 is cut to 7 pictures. Litchi adds 1.0 instead and needs the cap,
            // or its horizon row would get 9.
            const double c = std::cos(((90 - yw) * pi) / 180);
            if (litchi)
                aho_tm = int(std::min<long long>(g.aho, numtext::trunc(g.aho * c + 1.0)));
            else
                aho_tm = int(numtext::trunc(g.aho * c + 0.5));
            // Close to the zenith the count can come out as 0, which would divide by zero in the
            // step.
            if (aho_tm < 1)
                aho_tm = aho_tm + 1;
            step_tm = numtext::round(360.0 / aho_tm, 2);
            xw = litchi ? numtext::round(step_tm / 2, 2) : 0;
            // The script's pitch cuts yw, the XML's cuts 90 - yw: they can differ by one degree.
            plan.scriptRows.append({90 - numtext::trunc(yw), aho_tm, leftToRight});
        }
        pics.mark(leftToRight ? PlanMark::Kind::LeftToRight : PlanMark::Kind::RightToLeft);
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
            pics.add(Shot::Role::RowPicture, y, xmlYaw, yaw, 90 - yw, counter, QPointF(px, rowY));
            xw = xw + step_tm;
        }
    }

    const double xw = litchi ? -180 : 0;
    const double px = previewGrid(xw);
    // Counted even without a nadir picture, so addZenith() gets the number of row pictures plus
    // one either way.
    ++counter;
    if (s.options.nadir) {
        pics.mark(PlanMark::Kind::Nadir);
        pics.add(Shot::Role::Nadir, -1, xw, plan.nadirPitch, counter, QPointF(px, spark ? 175 : 180));
    }
    pics.addZenith(s.options.zenithIndex, counter, xw, px);
    return plan;
}
