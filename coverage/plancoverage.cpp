#include "coverage/plancoverage.h"

#include "base/numbertext.h"
#include "optics/catalogue.h"
#include "optics/equivalentfocal.h"

#include <algorithm>

namespace coverage {

QVector<Picture> writtenPictures(const Plan &plan) {
    QVector<Picture> pictures;
    for (const Shot &shot : plan.shots) {
        const double yaw = double(numtext::trunc(numtext::mod(shot.yaw + 540, 360) - 180));
        const double pitch = double(numtext::trunc(shot.pitch));
        const double roll = shot.roll == plan.options.roll ? 0.0 : double(shot.roll);
        // A picture of an import that takes its images' angles has its own frame.
        const bool own = shot.angles && plan.imageAngles;
        const double foh = own ? shot.angles->horizontal : 0.0;
        const double fov = own ? shot.angles->vertical : 0.0;
        // A bracketed picture is written once per exposure.
        const int entries = shot.bracket > 0 ? 1 : int(shot.times.size());
        for (int i = 0; i < entries; ++i)
            pictures.append({yaw, pitch, roll, foh, fov});
    }
    return pictures;
}

std::optional<Report> checkPlan(const Plan &plan, const Optics &lens, const Options &options, QString *why) {
    auto refuse = [why](const QString &reason) -> std::optional<Report> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (plan.kind == Plan::Kind::None || plan.shots.size() < 2)
        return refuse(QStringLiteral("no plan to check"));
    Lens angles{lens.horizontalField, lens.verticalField};
    AnglesFrom from = AnglesFrom::Optics;
    // An import whose images give the lens the catalogue does not know (a zoom, another lens, a
    // camera without a row) is checked with the images' own angles, each picture with its own.
    if (plan.kind == Plan::Kind::Import && plan.imageAngles) {
        angles = Lens{plan.imageAngles->horizontal, plan.imageAngles->vertical};
        from = AnglesFrom::Images;
    } else if (plan.kind == Plan::Kind::Import && !cameraByCode(plan.options.camera)) {
        // A camera without a catalogue row left the optics of the camera chosen before: without
        // the images' angles there is nothing to check with.
        bool numeric = false;
        const double focal = plan.lens.trimmed().toDouble(&numeric);
        if (numeric && !isLensFocal(focal))
            return refuse(QStringLiteral("the images' 35 mm focal length of %1 mm is no lens's (%2 to %3 mm)")
                              .arg(plan.lens.trimmed(), numtext::integer(qint64(minimumLensFocal)),
                                   numtext::integer(qint64(maximumLensFocal))));
        return refuse(
            QStringLiteral("the camera of the images (%1) has no lens in the catalogue")
                .arg(plan.options.camera.isEmpty() ? QStringLiteral("unknown") : plan.options.camera));
    }
    if (!(angles.foh > 0 && angles.foh < 180 && angles.fov > 0 && angles.fov < 180))
        return refuse(QStringLiteral("no angles of view"));
    const QVector<Picture> pictures = writtenPictures(plan);
    if (pictures.isEmpty())
        return refuse(QStringLiteral("no pictures in the plan"));
    Options withReach = options;
    withReach.reachPitch = std::min(options.reachPitch, double(lens.maxGimbal));
    Report report = check(pictures, angles, lens.overlap, withReach);
    report.lens = angles;
    report.anglesFrom = from;
    if (from == AnglesFrom::Images)
        report.focal35 = plan.imageAngles->focal35;
    return report;
}

int appendPictures(Plan &plan, const QVector<Position> &extra, const Clock &clock) {
    if (extra.isEmpty() || plan.kind == Plan::Kind::None)
        return 0;
    int number = plan.lastNumber();
    plan.marks.append({int(plan.shots.size()), PlanMark::Kind::CoverageFixes});
    const bool imported = plan.kind == Plan::Kind::Import;
    // The gaps were found with the plan's own lens: a zoomed plan's fixes are taken zoomed too,
    // or the reshoot would cover more sky than the check counted and miss the hole's detail.
    double zoom = 0;
    for (const Shot &shot : plan.shots)
        if (shot.role != Shot::Role::CoverageFix && shot.zoom > 0) {
            zoom = shot.zoom;
            break;
        }
    for (const Position &p : extra) {
        Shot shot;
        shot.role = Shot::Role::CoverageFix;
        shot.yaw = p.yaw;
        shot.listYaw = p.yaw;
        shot.pitch = p.pitch;
        shot.zoom = zoom;
        shot.number = ++number;
        if (imported) {
            // Entries of images carry no roll and no bracket sequence; the new ones follow them.
            shot.bracket = 1;
            shot.times.append(stampText(clock()));
        } else {
            shot.roll = plan.options.roll;
            const int exposures = plan.options.aeb ? 3 : 1;
            for (int b = 0; b < exposures; ++b)
                shot.times.append(stampText(clock()));
        }
        shot.mapPoint = QPointF(p.yaw < 0 ? p.yaw + 360.0 : double(p.yaw), 90 - p.pitch);
        plan.shots.append(shot);
    }
    return extra.size();
}

int closeGaps(AppState &s) {
    Options options;
    options.withFixes = true;
    const auto report = checkPlan(s.checkedPlan(), s.optics, options);
    if (!report)
        return 0;
    const int added = appendPictures(s.plan, report->allFixes(), s.clock);
    // Presets and imports leave the last computed plan's CSV and script alone, and so do their
    // extra pictures.
    if (s.plan.kind == Plan::Kind::Column || s.plan.kind == Plan::Kind::Row)
        s.listedPlan = s.plan;
    if (s.plan.kind == Plan::Kind::Row)
        s.scriptedPlan = s.plan;
    return added;
}

} // namespace coverage
