/*
 * Puts a finished MissionCheck into words, either as a report of several lines or as a summary in
 * one. Both state an error alone, since a failed check carries no mission to describe. Otherwise
 * values are rounded for reading, waypoints carry the numbers the file gives them, and durations
 * are bounded before they become integers. The remark about a long flight is made only after
 * longerThanUsual() has said yes, which also guarantees the aircraft that its wording
 * dereferences.
 */
#include "mission/missionreport.h"

#include "base/numbertext.h"
#include "mission/missionplace.h"

#include <algorithm>
#include <cmath>

namespace mission {

namespace {

QString angle(double value) {
    // NaN marks an angle the mission never sets, so 0 remains a real angle and is printed as one.
    return std::isnan(value) ? QStringLiteral("not set") : numtext::real(numtext::round(value, 1));
}

QString counted(int n, const char *one, const char *many) {
    return numtext::integer(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

// Durations of a hostile file may be astronomical; beyond ten years they are all the same.
double bounded(double seconds) {
    // Converting NaN or a huge value to an integer has no dependable result, and clamp alone would
    // let NaN through. Anything not finite becomes the upper bound and negative durations become
    // 0.
    return std::isfinite(seconds) ? std::clamp(seconds, 0.0, 3.2e8) : 3.2e8;
}

// Rounds to a whole number without converting, so the unit is the caller's: minutes for an
// aircraft's flight time, seconds for the parts of the time in the air.
QString minutes(double value) {
    return numtext::integer(numtext::roundToInt(bounded(value)));
}

QString usualFlight(const AircraftLimits &a) {
    return QStringLiteral("about %1 min").arg(minutes(a.usableMinutes()));
}

// `check.aircraft` must not be null here; callers ask longerThanUsual() first.
QString longerLine(const MissionCheck &check) {
    return QStringLiteral("longer than the %1's usual flight of %2")
        .arg(check.aircraft->name, usualFlight(*check.aircraft));
}

} // namespace

QString aboutDuration(double seconds) {
    // Rounding to 5 s comes before the split, so a part never shows as 60: 3598 s becomes 3600 and
    // reads "about 1 h 0 min", and 93 s reads "about 1 min 35 s". From an hour on the seconds are
    // dropped.
    const long long rounded = std::llround(bounded(seconds) / 5) * 5;
    const long long h = rounded / 3600;
    const long long m = rounded % 3600 / 60;
    const long long s = rounded % 60;
    if (h > 0)
        return QStringLiteral("about %1 h %2 min").arg(numtext::integer(h), numtext::integer(m));
    if (m > 0 && s > 0)
        return QStringLiteral("about %1 min %2 s").arg(numtext::integer(m), numtext::integer(s));
    if (m > 0)
        return QStringLiteral("about %1 min").arg(numtext::integer(m));
    return QStringLiteral("about %1 s").arg(numtext::integer(s));
}

QStringList missionReport(const MissionCheck &check) {
    QStringList lines;
    if (!check.error.isEmpty()) {
        lines << QStringLiteral("Not a mission that can be read: %1").arg(check.error);
        return lines;
    }
    lines << QStringLiteral("Dialect: %1").arg(check.dialect);
    lines << QStringLiteral("App: %1").arg(check.app.isEmpty() ? QStringLiteral("not known") : check.app);
    QString aircraft;
    // The leading blank is part of the text, so a file without drone values leaves no gap in the
    // line.
    const QString values = check.droneEnum >= 0 ? QStringLiteral(" (WPML %1/%2)")
                                                      .arg(numtext::integer(check.droneEnum),
                                                           numtext::integer(check.droneSubEnum))
                                                : QString();
    if (check.aircraft)
        aircraft = QStringLiteral("%1%2, usual flight %3 (%4 of the stated %5 min; %6)")
                       .arg(check.aircraft->name, values, usualFlight(*check.aircraft),
                            numtext::integer(numtext::roundToInt(usableShare * 100)) + QStringLiteral(" %"),
                            minutes(check.aircraft->statedMinutes), check.aircraft->source);
    else
        aircraft = check.droneEnum >= 0 ? QStringLiteral("not known to orbisk%1").arg(values)
                                        : QStringLiteral("not named by the file");
    lines << QStringLiteral("Aircraft: %1").arg(aircraft);
    lines << QStringLiteral("Gimbal tilt range checked: %1..%2 degrees (%3)")
                 .arg(numtext::integer(check.tiltMin), numtext::integer(check.tiltMax), check.tiltRangeOf);
    lines << QStringLiteral("Waypoints: %1").arg(numtext::integer(check.waypoints.size()));
    for (int i = 0; i < check.waypoints.size(); ++i) {
        const CheckedWaypoint &w = check.waypoints[i];
        // A waypoint without valid coordinates keeps its line, with question marks, so the numbers
        // below it still match the file.
        lines << QStringLiteral("  %1: %2, %3, height %4 m, %5")
                     .arg(numtext::integer(i + check.firstWaypoint()),
                          w.placed ? numtext::real(numtext::round(w.latitude, 7)) : QStringLiteral("?"),
                          w.placed ? numtext::real(numtext::round(w.longitude, 7)) : QStringLiteral("?"),
                          numtext::real(numtext::round(w.height, 1)),
                          counted(w.actions, "action", "actions"));
    }
    lines << QStringLiteral("Pictures: %1").arg(numtext::integer(check.photos.size()));
    for (int i = 0; i < check.photos.size(); ++i) {
        const CheckedPhoto &p = check.photos[i];
        // Headings are stored as -180..180 but printed as 0..360, so -90 reads 270. Pictures count
        // from 1, while the waypoint's number follows the file.
        QString line =
            QStringLiteral("  %1 at waypoint %2: heading %3, tilt %4")
                .arg(numtext::integer(i + 1), numtext::integer(p.waypoint + check.firstWaypoint()),
                     angle(std::isnan(p.heading) ? p.heading : compassHeading(p.heading)), angle(p.tilt));
        if (p.zoom > 0)
            line += QStringLiteral(", zoom %1 mm").arg(numtext::real(numtext::round(p.zoom, 1)));
        lines << line;
    }
    const FlightTime &t = check.time;
    // The total is rounded to 5 s and each part to 1 s, so the printed parts need not add up to
    // it.
    lines << QStringLiteral("Time in the air: %1 (climb and descent %2 s, legs %3 s, turns %4 s, tilts %5 s, "
                            "zoom %6 s, waits %7 s, photos %8 s)")
                 .arg(aboutDuration(t.total()), minutes(t.climb), minutes(t.legs), minutes(t.turns),
                      minutes(t.tilts), minutes(t.zooms), minutes(t.waits), minutes(t.photos));
    if (check.longerThanUsual())
        lines << QStringLiteral("This is %1: plan a second battery or split the mission.")
                     .arg(longerLine(check));
    // The error is empty by now, so only listed and unlisted problems decide this; notes have no
    // say.
    if (check.flyable()) {
        lines << QStringLiteral("No problem found.");
    } else {
        lines << QStringLiteral("Problems:");
        for (const QString &problem : check.problems)
            lines << QStringLiteral("  - ") + problem;
        if (check.problemsNotListed > 0)
            lines << QStringLiteral("  - and %1 more").arg(numtext::integer(check.problemsNotListed));
    }
    if (!check.notes.isEmpty()) {
        lines << QStringLiteral("Notes:");
        for (const QString &note : check.notes)
            lines << QStringLiteral("  - ") + note;
    }
    return lines;
}

QString flightSummary(const MissionCheck &check) {
    if (!check.error.isEmpty())
        return QStringLiteral("the mission cannot be read back: %1").arg(check.error);
    // Reads for example "12 waypoints, 1 picture, about 6 min 20 s in the air".
    QString line =
        QStringLiteral("%1, %2, %3 in the air")
            .arg(counted(check.waypoints.size(), "waypoint", "waypoints"),
                 counted(check.photos.size(), "picture", "pictures"), aboutDuration(check.time.total()));
    if (check.longerThanUsual())
        line += QStringLiteral("; ") + longerLine(check);
    // With no error, not flyable means at least one problem. The count includes the unlisted ones
    // but only the first is quoted, so the summary stays short. value(0) gives an empty text
    // should the list be empty, where an index would be out of range.
    if (!check.flyable())
        line += QStringLiteral("; %1: %2")
                    .arg(counted(check.problems.size() + check.problemsNotListed, "problem", "problems"),
                         check.problems.value(0));
    return line;
}

} // namespace mission
