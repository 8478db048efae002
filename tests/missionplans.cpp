/*
 * Builds the plans the mission tests run on and the small geometry to judge results with. Each
 * session-made case starts from a fresh AppState and its own PlanSession, so no setting carries
 * over between cases, and the collection is built once and shared read-only. handMade fills a plan
 * directly, without a session. flyable turns a plan into the headings and pitches to expect,
 * dropping pictures beyond what upwardLimit allows.
 */
#include "missionplans.h"

#include "model/appstate.h"
#include "optics/catalogue.h"
#include "planfixtures.h"
#include "plans/controls.h"
#include "plans/presets.h"
#include "session/plansession.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace missionplans {

namespace {

const char *const appLabels[] = {"litchi-up-down", "litchi-left-right", "skarvel-up-down",
                                 "skarvel-left-right", "skarvel-split"};

// The order counts: row and column numbers go on top of the controls before create(), and gaps are
// closed on the created plan. A negative number leaves the session's own. When create() fails the
// plan comes back empty.
Plan made(const Controls &controls, int columns = -1, int rows = -1, bool closeGaps = false) {
    AppState state = planfixtures::freshState();
    PlanSession session(state);
    session.applyControls(controls);
    if (columns >= 0)
        session.setColumns(columns);
    if (rows >= 0)
        session.setRows(rows);
    if (!session.create())
        return Plan();
    if (closeGaps)
        session.closeCoverageGaps();
    return session.state().plan;
}

QVector<Case> makeAll() {
    QVector<Case> cases;
    for (int camera = 0; camera < CAM().size(); ++camera)
        for (int app = 0; app < 5; ++app)
            for (int zenith : {0, 3}) {
                Controls c;
                c.camera = camera;
                c.app = app;
                // 3 is the control's setting, not a picture count; the case name calls it 9.
                c.zenith = zenith;
                c.overlap = 30;
                c.aeb = zenith == 3;
                c.zoom = usesZoomSlider(CAM()[camera].code) ? 50 : 24;
                const Plan plan = made(c);
                // Combinations that give no plan are left out silently, so the number of cases
                // depends on the catalogue.
                if (!plan.isEmpty())
                    cases.append({QStringLiteral("%1 %2 zenith %3")
                                      .arg(CAM()[camera].code, QLatin1String(appLabels[app]))
                                      .arg(zenith == 3 ? 9 : 0),
                                  plan});
            }
    for (const presets::Preset &preset : presets::all()) {
        AppState state = planfixtures::freshState();
        PlanSession session(state);
        Controls c;
        c.overlap = 30;
        c.zenith = 3;
        session.applyControls(c);
        session.loadPreset(preset);
        cases.append({QStringLiteral("preset %1").arg(preset.code), session.state().plan});
    }
    // Gap fixes on plans that leave gaps and whose check is quick.
    struct Gappy {
        const char *code;
        int app;
        int columns, rows, zoom;
        bool portrait;
    };
    for (const Gappy &g : {Gappy{"M4PT", 3, -1, -1, 24, true}, Gappy{"MMI4", 4, 6, 3, 24, false},
                           Gappy{"ZOO", 3, 8, 4, 50, false}, Gappy{"M4PT", 4, -1, -1, 24, true}}) {
        Controls c;
        c.camera = cameraIndex(QLatin1String(g.code));
        c.app = g.app;
        c.overlap = 20;
        c.zoom = g.zoom;
        c.portrait = g.portrait;
        cases.append({QStringLiteral("%1 %2 with gap fixes")
                          .arg(QLatin1String(g.code), QLatin1String(appLabels[g.app])),
                      made(c, g.columns, g.rows, true)});
    }
    // The largest plans: 25 columns of 12 pictures, the nadir and 9 zenith pictures.
    for (const char *code : {"M3E", "MMI4", "X3"}) {
        Controls c;
        c.camera = cameraIndex(QLatin1String(code));
        c.app = 0;
        c.overlap = 40;
        c.zenith = 3;
        cases.append({QStringLiteral("%1 litchi-up-down largest").arg(QLatin1String(code)), made(c, 25, 12)});
    }
    return cases;
}

} // namespace

const QVector<Case> &all() {
    // Built on the first call, not at start-up: freshState reads `when`, a global of another file,
    // which might not be initialised yet if this vector were a global too.
    static const QVector<Case> cases = makeAll();
    return cases;
}

Plan handMade(const QString &camera, const QVector<double> &pitches, double zoom) {
    AppState state = planfixtures::freshState();
    Plan plan;
    plan.kind = Plan::Kind::Column;
    plan.options = state.options;
    plan.options.camera = camera;
    plan.optics = state.optics;
    const CameraRecord *record = cameraByCode(camera);
    plan.optics.maxGimbal = record ? record->maxGimbal : 30;
    for (int i = 0; i < pitches.size(); ++i) {
        Shot shot;
        // Not wrapped: the tenth picture has yaw 360, which flyable folds back.
        shot.yaw = i * 40.0;
        shot.pitch = pitches[i];
        shot.zoom = zoom;
        shot.number = i + 1;
        shot.times << QStringLiteral("t");
        plan.shots.append(shot);
    }
    return plan;
}

// The larger of the two limits wins: 30 in the catalogue and 60 in the plan give 60. For a camera
// the catalogue lacks, the plan's value stands alone.
int upwardLimit(const Plan &plan) {
    const CameraRecord *camera = cameraByCode(plan.options.camera);
    return camera ? std::max(camera->maxGimbal, plan.optics.maxGimbal) : plan.optics.maxGimbal;
}

QVector<Expected> flyable(const Plan &plan, double facing) {
    QVector<Expected> out;
    const int limit = upwardLimit(plan);
    for (const Shot &shot : plan.shots) {
        if (shot.bracket > 1 || shot.pitch > limit || shot.pitch < -90)
            continue;
        // fmod keeps the sign of its dividend, so one step either way is enough to reach [-180,
        // 180). Facing 170 with yaw 40 gives 210, then -150; exactly 180 becomes -180.
        double heading = std::fmod(facing + shot.yaw, 360.0);
        if (heading >= 180)
            heading -= 360;
        if (heading < -180)
            heading += 360;
        out.append({heading, shot.pitch, shot.zoom});
    }
    return out;
}

double headingDifference(double a, double b) {
    // Headings 170 and -170 are 340 apart the long way round, so the result is 20.
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

double metresBetween(double lat1, double lon1, double lat2, double lon2) {
    const double r = M_PI / 180;
    const auto v = [r](double lat, double lon) {
        return std::array<double, 3>{std::cos(lat * r) * std::cos(lon * r),
                                     std::cos(lat * r) * std::sin(lon * r), std::sin(lat * r)};
    };
    const auto a = v(lat1, lon1);
    const auto b = v(lat2, lon2);
    // The straight chord, not the arc along the ground; over 1 km it is only about a micrometre
    // shorter.
    return 6371000.0 * std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                 (a[2] - b[2]) * (a[2] - b[2]));
}

} // namespace missionplans
