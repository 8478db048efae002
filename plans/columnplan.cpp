/*
 * Builds the plan that shoots the panorama in columns, turning by a fixed yaw step between them.
 * planGeometry supplies the counts, the start and the row spacing; the loops turn these into
 * pictures that PlanPictures puts into the plan, numbered by a running counter. Hand-held and
 * drone gimbals share the loops but differ in what the angle yw means and in how nadir and zenith
 * are added.
 */
#include "plans/columnplan.h"

#include "plans/plangeometry.h"

QString columnPlanFileBase(const AppState &s, int h, int v) {
    return planFileBase(s, QStringLiteral(" up down "), planGeometry(s, h, v));
}

Plan Shooting_up_down(const AppState &s, int h, int v) {
    const PlanGeometry g = planGeometry(s, h, v);
    int counter = 0;

    Plan plan = computedPlan(s, Plan::Kind::Column, g,
                             s.options.gridDirection + QStringLiteral(" up down ") + s.options.camera);
    PlanPictures pics(s, plan);
    const auto row = Shot::Role::RowPicture;

    const bool spark = isSpark(s);
    const bool handHeld = s.options.gimbal == QLatin1String("osmo");
    const bool litchi = s.options.gridDirection == QLatin1String("Litchi");
    const bool skarvelLinear = s.options.gridDirection == QLatin1String("skarvelLinear");

    // Rounded to 2 places, so the columns need not close exactly: 7 columns step by 51.43, and the
    // last stands at 308.58.
    const double step_tm = numtext::round(360.0 / g.aho, 2);
    double xw = 0;
    const int start = handHeld ? 0 : g.start;
    // Picture band of the drone gimbal: positions strictly between these are shot.
    const double bandTop = spark ? 5 : 0;
    const double bandBottom = spark ? 175 : 179;

    for (int x = 0; x < g.aho; ++x) {
        pics.mark(PlanMark::Kind::NewColumn);
        const double px = previewGrid(xw);
        for (int y = 0; y < g.ave; ++y) {
            // For the drone yw counts down from straight up: yw 30 is pitch 60, yw 90 the horizon.
            double yw = start + g.whc * y;
            if (handHeld) {
                yw = yw - 30; // used as the pitch itself
                // Pitch 90 is left to the zenith pictures after the loops.
                if (yw != 90) {
                    ++counter;
                    pics.add(row, x, xw, yw, counter, QPointF(px, previewGrid(90 - yw)));
                }
                continue;
            }
            // Within the band Litchi shoots all rows. Other patterns leave out the last row and
            // take the one before it only in even columns, since columns crowd together towards
            // the nadir: with 6 rows, column 0 takes rows 0 to 4 and column 1 rows 0 to 3.
            if (bandTop < yw && yw < bandBottom &&
                ((x % 2 == 0 && y == g.ave - 2) || y < g.ave - 2 || litchi)) {
                ++counter;
                pics.add(row, x, xw, 90 - yw, counter, QPointF(px, previewGrid(yw)));
            }
            // The skarvel linear nadir follows the pictures of the first column.
            if (skarvelLinear && x == 0 && y == g.ave - 1 && s.options.nadir) {
                ++counter;
                pics.mark(PlanMark::Kind::Nadir);
                pics.add(Shot::Role::Nadir, -1, xw, spark ? -85 : -90, counter,
                         QPointF(px, spark ? 175 : 180));
            }
        }
        xw = xw + step_tm;
    }

    ++counter;
    if (!handHeld) {
        // skarvelLinear already has its nadir from the first column.
        if (!skarvelLinear && s.options.nadir) {
            pics.mark(PlanMark::Kind::Nadir);
            if (spark)
                pics.add(Shot::Role::Nadir, -1, 0, -85, counter, QPointF(0, 175));
            else
                pics.add(Shot::Role::Nadir, -1, -180, -90, counter, QPointF(previewGrid(-180), 180));
        }
        pics.addZenith(s.options.zenithIndex, counter, 0, 0);
    } else if (s.options.zenithIndex == 1) {
        // The hand-held gimbal has no nadir and only the two-picture zenith.
        pics.mark(PlanMark::Kind::ZenithHandHeld);
        pics.add(Shot::Role::Zenith, -1, 0, 90, counter, QPointF(0, 0));
        ++counter;
        pics.add(Shot::Role::Zenith, -1, 90, 90, counter, QPointF(90, 0));
    }
    return plan;
}
