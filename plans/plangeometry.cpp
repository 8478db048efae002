/*
 * Turns the state's options and optics into the numbers and pictures of a computed plan.
 * planGeometry derives angles, steps and overlaps for a grid; planFileBase and computedPlan take
 * their values from its result, and PlanPictures then appends shots and marks to the plan in the
 * order of the calls. The state's clock is read for the file name and for each exposure, so the
 * order of calls also decides the time stamps.
 */
#include "plans/plangeometry.h"

#include "optics/catalogue.h"
#include "optics/get_cam.h"
#include "plans/xmlwriter.h"

using numtext::integer;

bool isSpark(const AppState &s) {
    return s.options.camera == QLatin1String("SPA");
}

double previewGrid(double degrees) {
    constexpr double stepsPerDegree = 1.5;
    // For example 10.5 becomes 15.75 steps, cut to 15, which is 10 degrees; -10.5 gives -10.
    return double(numtext::trunc(degrees * stepsPerDegree)) / stepsPerDegree;
}

PlanGeometry planGeometry(const AppState &s, int h, int v) {
    const get_cam lens;
    PlanGeometry g;
    // The steps and overlaps below work with the rounded angles, so the rounding carries into
    // them.
    g.wb = numtext::round(lens.alpha(s.optics.sensorWidth, s.optics.focal.value()), 2);
    g.wh = numtext::round(lens.alpha(s.optics.sensorHeight, s.optics.focal.value()), 2);
    // Picture centres run from the nadir to maxGimbal above the horizon, and half a picture sticks
    // out at each end: maxGimbal 30 and wh 50 give 170.
    g.PH = isSpark(s) ? 85 + g.wh : 90 + s.optics.maxGimbal + g.wh;
    g.wbc = lens.winkel_cut_korr(360, g.wb, h - 1);
    g.whc = isSpark(s) ? 30 : lens.winkel_cut_korr(g.PH, g.wh, v);
    g.aho = h;
    g.ave = v + 1;
    // The share of a picture that the step leaves covered: wb 80 and wbc 60 give 25 percent. A
    // step wider than the picture makes it negative.
    g.cut_h_real = int(numtext::trunc((1 - g.wbc / g.wb) * 100));
    g.cut_v_real = int(numtext::trunc((1 - g.whc / g.wh) * 100));
    g.start = 90 - s.optics.maxGimbal;
    return g;
}

QString planFileBase(const AppState &s, const QString &pattern, const PlanGeometry &g) {
    // ave counts the nadir position too, so ave - 1 gives back the rows asked for.
    return s.mydocs + QLatin1Char('/') + s.options.gridDirection + pattern + s.options.camera +
           QLatin1Char(' ') + integer(numtext::trunc(s.optics.focal.value() * s.optics.crop)) +
           QStringLiteral("mm ") + integer(g.aho) + QLatin1Char('x') + integer(g.ave - 1) +
           QStringLiteral(" gimbal=") + s.options.gimbal + QStringLiteral(" grid=") + s.options.raster +
           QStringLiteral(" FOH=") + numtext::real(g.wh) + QStringLiteral(" nadir=") +
           numtext::flag(s.options.nadir) + QStringLiteral(" zenith=") + integer(s.options.zenithPictures) +
           fileStampText(s.clock());
}

Plan computedPlan(const AppState &s, Plan::Kind kind, const PlanGeometry &g, const QString &listLabel) {
    Plan plan;
    plan.kind = kind;
    plan.options = s.options;
    plan.optics = s.optics;
    plan.platform = s.SYSTEM;
    plan.firstDate = s.shoot.firstDate;
    plan.lastDate = s.shoot.lastDate;
    plan.columns = g.aho;
    plan.rowSteps = g.ave;
    plan.realOverlapH = g.cut_h_real;
    plan.realOverlapV = g.cut_v_real;
    plan.angleH = g.wb;
    plan.angleV = g.wh;
    plan.listLabel = listLabel;
    return plan;
}

namespace {

// The 35 mm-equivalent focal length a zooming camera's pictures are planned at; 0 for the others.
double shotZoom(const AppState &s) {
    return usesZoomSlider(s.options.camera) ? s.optics.focal.value() * s.optics.crop : 0;
}

} // namespace

// Both are kept as references, so the state and the plan must outlive this object.
PlanPictures::PlanPictures(const AppState &s, Plan &plan) : m_state(s), m_plan(plan) {}

void PlanPictures::add(Shot::Role role, int row, double xmlYaw, double csvYaw, double pitch, int counter,
                       const QPointF &point) {
    Shot shot;
    shot.role = role;
    shot.row = row;
    shot.yaw = xmlYaw;
    shot.listYaw = csvYaw;
    shot.pitch = pitch;
    shot.roll = m_state.options.roll;
    shot.number = counter;
    shot.zoom = shotZoom(m_state);
    // Each exposure of a bracket reads the clock.
    const int exposures = m_state.options.aeb ? 3 : 1;
    // A bracket stays one shot with one number; only its list of times grows to three.
    for (int b = 0; b < exposures; ++b)
        shot.times.append(stampText(m_state.clock()));
    shot.mapPoint = point;
    m_plan.shots.append(shot);
}

void PlanPictures::mark(PlanMark::Kind kind) {
    // Holds the index of the next shot to be added, so a mark has to be set before its pictures:
    // with 12 shots in the plan it stores 12.
    m_plan.marks.append({int(m_plan.shots.size()), kind});
}

// On return `counter` is the last number used. Starting from 20, choice 1 numbers its pictures 21
// and 22, choice 2 its ring 21 to 24 and the top 25. Any choice but 1, 2 or 3 adds nothing and
// leaves the counter alone.
void PlanPictures::addZenith(int zenithIndex, int &counter, double xw, double previewYaw) {
    const auto zenith = Shot::Role::Zenith;
    if (zenithIndex == 1) {
        mark(PlanMark::Kind::Zenith2);
        ++counter;
        add(zenith, -1, xw, 90, counter, QPointF(previewYaw, 0));
        ++counter;
        add(zenith, -1, xw + 90, 90, counter, QPointF(previewYaw + 90, 0));
    } else if (zenithIndex == 2 || zenithIndex == 3) {
        const int ring = zenithIndex == 2 ? 4 : 8;
        const double step = 360.0 / ring;
        const double pitch = zenithIndex == 2 ? 60 : 75;
        mark(zenithIndex == 2 ? PlanMark::Kind::Zenith5 : PlanMark::Kind::Zenith9);
        ++counter;
        for (int i = 0; i < ring; ++i) {
            // Yaws are not folded: xw 300 with a step of 90 runs on to 570.
            add(zenith, -1, xw + i * step, pitch, counter, QPointF(previewYaw + i * step, 90 - pitch));
            ++counter;
        }
        add(zenith, -1, xw, 90, counter, QPointF(previewYaw, 0));
    }
}
