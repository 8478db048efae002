/*
 * Sorts a plan's shots into those the gimbal can reach and those it cannot. Each shot kept becomes
 * a compass heading and a pitch that point back to the plan by index; those out of reach are only
 * counted, and the counts become notes. If nothing is left, the error is returned without those
 * notes.
 */
#include "mission/missionpictures.h"

#include "optics/catalogue.h"

#include <algorithm>

namespace mission {

// The copy keeps the plan's options and optics, which flyablePictures needs. Picture indices
// computed from the result refer to the reduced shot list, not to the original plan's.
Plan gapShotsOnly(const Plan &plan) {
    Plan gaps = plan;
    gaps.shots.clear();
    gaps.marks.clear();
    gaps.scriptRows.clear();
    for (const Shot &shot : plan.shots)
        if (shot.role == Shot::Role::CoverageFix)
            gaps.shots.append(shot);
    return gaps;
}

int upwardLimit(const Plan &plan) {
    const CameraRecord *camera = cameraByCode(plan.options.camera);
    // An unknown camera code falls back to the plan's own value. With 30 in the catalogue and 60
    // in the plan the limit is 60, and with the two swapped it is 60 as well.
    return std::max(camera ? camera->maxGimbal : plan.optics.maxGimbal, plan.optics.maxGimbal);
}

Pictures flyablePictures(const Plan &plan, const MissionPlace &place) {
    Pictures result;
    result.upwardLimit = upwardLimit(plan);
    if (plan.options.gimbal == QLatin1String("osmo")) {
        result.error = QStringLiteral("a hand-held gimbal plan (OSMO) has no mission to fly");
        return result;
    }
    if (plan.isEmpty()) {
        result.error = QStringLiteral("there is no plan to fly");
        return result;
    }
    int above = 0;
    int zenithAbove = 0;
    int below = 0;
    for (int i = 0; i < plan.shots.size(); ++i) {
        const Shot &shot = plan.shots[i];
        if (shot.bracket > 1)
            continue; // an imported bracket's further exposures, at the first one's position
        if (shot.pitch > result.upwardLimit) {
            ++above;
            // Zenith shots are counted within `above` too, so equal counts later mean that all the
            // dropped ones were zenith shots and the note may say so.
            zenithAbove += shot.role == Shot::Role::Zenith ? 1 : 0;
            continue;
        }
        if (shot.pitch < -90) {
            ++below;
            continue;
        }
        // The index is the shot's place in the plan, so it jumps wherever a shot was skipped. A
        // facing of 170 and a yaw of 30 make 200, stored as -160.
        result.pictures.append({i, signedHeading(place.facing + shot.yaw), shot.pitch, shot.zoom});
    }
    if (result.pictures.isEmpty()) {
        result.error = QStringLiteral("no picture of the plan is within the gimbal's reach (-90 to %1 "
                                      "degrees); there is no mission to fly")
                           .arg(result.upwardLimit);
        return result;
    }
    if (above > 0) {
        const QString kind =
            zenithAbove == above ? QStringLiteral("zenith picture") : QStringLiteral("picture");
        result.notes << (above == 1
                             ? QStringLiteral("1 %1 above the gimbal's reach is not in the mission").arg(kind)
                             : QStringLiteral("%1 %2s above the gimbal's reach are not in the mission")
                                   .arg(above)
                                   .arg(kind));
    }
    if (below > 0)
        result.notes
            << (below == 1
                    ? QStringLiteral("1 picture below straight down is not in the mission")
                    : QStringLiteral("%1 pictures below straight down are not in the mission").arg(below));
    if (plan.options.aeb)
        result.notes << QStringLiteral(
            "the plan brackets its pictures (AEB): set AEB on the aircraft's camera; "
            "the mission takes one photo per position");
    return result;
}

} // namespace mission
