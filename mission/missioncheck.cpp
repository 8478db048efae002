/*
 * Turns a mission's bytes into a MissionCheck: the content decides the format, one reader fills in
 * waypoints, photos and steps, and the checks common to all formats follow. The order matters. The
 * waypoint checks need the dialect and height mode the reader sets, and the time estimate runs
 * last because it must see the climb and descent put around the steps. An error ends the work
 * early and leaves nothing else in the result, while problems and notes gather beside a mission
 * that could be read. The variant for a file only guards the reading and then hands the bytes on.
 */
#include "mission/missioncheck.h"

#include "base/numbertext.h"
#include "base/regularfile.h"
#include "mission/litchireading.h"
#include "mission/missionplace.h"
#include "mission/missionreading.h"
#include "mission/wpmlreading.h"

#include <QFile>

namespace mission {

namespace {

using reading::addProblem;
using reading::metres;

// `first` is the number as the file counts it, not an index: the pair at indices 0 and 1 reads
// "waypoints 1 and 2" for Litchi and "waypoints 0 and 1" otherwise.
QString waypointPair(int first) {
    return QStringLiteral("waypoints %1 and %2").arg(numtext::integer(first), numtext::integer(first + 1));
}

// What every mission must hold, whatever its format: enough waypoints, far enough apart (and for
// Litchi near enough), at heights the apps take.
void checkWaypoints(MissionCheck &check) {
    const bool litchi = check.dialect == QLatin1String("Litchi");
    const int first = check.firstWaypoint();
    if (check.waypoints.size() < 2)
        addProblem(check, QStringLiteral("%1 waypoint%2: a mission needs at least 2")
                              .arg(numtext::integer(check.waypoints.size()),
                                   QLatin1String(check.waypoints.size() == 1 ? "" : "s")));
    for (int i = 0; i < check.waypoints.size(); ++i) {
        const CheckedWaypoint &w = check.waypoints[i];
        // Heights above the ellipsoid have another zero than this range, so they are left
        // unchecked.
        if (check.heightsAboveTakeOff && (w.height < minHeight || w.height > maxHeight))
            addProblem(check,
                       QStringLiteral("waypoint %1: height %2 m is outside %3..%4 m above the take-off point")
                           .arg(numtext::integer(i + first), metres(w.height),
                                numtext::integer(qint64(minHeight)), numtext::integer(qint64(maxHeight))));
        if (i == 0)
            continue;
        const CheckedWaypoint &v = check.waypoints[i - 1];
        if (!v.placed || !w.placed)
            continue;
        // Ground distance and height difference combine as the two sides of a right angle, so
        // waypoints at one spot but 1 m apart in height pass the 0.6 m minimum.
        const double apart =
            std::hypot(distance({v.latitude, v.longitude}, {w.latitude, w.longitude}), w.height - v.height);
        if (apart < minWaypointSpacing)
            addProblem(check, QStringLiteral("%1 are %2 m apart: the flight controller needs at least %3 m")
                                  .arg(waypointPair(i - 1 + first), numtext::real(numtext::round(apart, 2)),
                                       numtext::real(minWaypointSpacing)));
        else if (litchi && apart > maxLitchiSpacing)
            addProblem(check,
                       QStringLiteral("%1 are %2 m apart: Litchi's flight controller takes at most %3 m")
                           .arg(waypointPair(i - 1 + first), metres(apart),
                                numtext::integer(qint64(maxLitchiSpacing))));
    }
    if (litchi && check.waypoints.size() > 99)
        reading::addNote(check,
                         QStringLiteral("more than 99 waypoints: Litchi flies them as chained missions"));
}

// The climb to the first waypoint and the descent from the last, around the flight.
void addClimb(MissionCheck &check) {
    if (check.waypoints.isEmpty() || !check.heightsAboveTakeOff)
        return;
    // Heights count from the take-off point, so a waypoint's height is also the length of the
    // climb or descent: a first waypoint at 30 m and a last at 50 m give a climb of 30 and a
    // descent of 50.
    check.steps.prepend({FlightStep::Kind::Climb, check.waypoints.first().height, 0, -1, false});
    check.steps.append({FlightStep::Kind::Descent, check.waypoints.last().height, 0, -1, false});
}

} // namespace

bool MissionCheck::longerThanUsual() const {
    // The total is in seconds, hence the factor 60. With no aircraft or no stated flight time the
    // answer is false.
    return aircraft && aircraft->statedMinutes > 0 && time.total() > aircraft->usableMinutes() * 60;
}

MissionCheck checkMission(const QByteArray &bytes, const QString &aircraftHint) {
    MissionCheck check;
    if (bytes.isEmpty()) {
        check.error = QStringLiteral("the file is empty");
        return check;
    }
    if (bytes.size() > maxMissionBytes) {
        check.error = QStringLiteral("the file is larger than %1 MiB: no mission")
                          .arg(numtext::integer(maxMissionBytes / (1024 * 1024)));
        return check;
    }
    if (reading::looksLikeZip(bytes))
        reading::readKmz(bytes, check, aircraftHint);
    else if (reading::looksLikeLitchi(bytes))
        reading::readLitchi(bytes, check, aircraftHint);
    else if (reading::looksLikeXml(bytes))
        reading::readBareWpml(bytes, check, aircraftHint);
    else
        check.error = QStringLiteral("neither a Litchi CSV nor a KMZ (a ZIP archive of DJI's WPML)");
    if (!check.error.isEmpty()) {
        // Half a reading is no mission: nothing of it is reported.
        const QString error = check.error;
        // This clears the error too, hence the copy taken before it.
        check = MissionCheck();
        check.error = error;
        return check;
    }
    checkWaypoints(check);
    addClimb(check);
    check.time = estimateFlight(check.steps);
    return check;
}

MissionCheck checkMissionFile(const QString &path, const QString &aircraftHint) {
    QFile file;
    QString problem;
    MissionCheck check;
    if (!openRegularFile(path, file, QIODevice::ReadOnly, &problem)) {
        check.error = QStringLiteral("cannot read the file: %1").arg(problem);
        return check;
    }
    if (file.size() > maxMissionBytes) {
        check.error = QStringLiteral("the file is larger than %1 MiB: no mission")
                          .arg(numtext::integer(maxMissionBytes / (1024 * 1024)));
        return check;
    }
    // One byte more than the limit is asked for, so a file that grew after the size test still
    // comes out too large and is refused by checkMission, instead of being cut at the limit and
    // read as if whole.
    const QByteArray bytes = file.read(maxMissionBytes + 1);
    // A failed read can leave the bytes short or empty; without this test it could pass for an
    // empty file or a shorter mission.
    if (file.error() != QFileDevice::NoError) {
        check.error = QStringLiteral("cannot read the file: %1").arg(file.errorString());
        return check;
    }
    return checkMission(bytes, aircraftHint);
}

} // namespace mission
