/*
 * Writes a plan as a Litchi CSV mission. The place and the pictures are checked first, and a
 * problem there ends the work with an error and no CSV. The pictures then become lists of actions,
 * packed into waypoints by the number of action slots, and at the end each waypoint becomes one
 * row. Heading and pitch are compared in whole degrees from picture to picture, so an action is
 * written only where the rounded value changes or a waypoint begins.
 */
#include "mission/litchimission.h"

#include "base/numbertext.h"
#include "mission/missionpictures.h"

#include <QVector>

#include <cmath>

namespace mission {

// 8 columns, 15 pairs of action columns and 8 more make the 46 of litchiColumns. The rows in
// litchiMission() are put together in this same order, so a change here needs the same change
// there.
QByteArray litchiHeader() {
    QByteArray h = "latitude,longitude,altitude(m),heading(deg),curvesize(m),rotationdir,gimbalmode,"
                   "gimbalpitchangle";
    for (int i = 1; i <= litchiActionSlots; ++i)
        h += ",actiontype" + QByteArray::number(i) + ",actionparam" + QByteArray::number(i);
    h += ",altitudemode,speed(m/s),poi_latitude,poi_longitude,poi_altitude(m),poi_altitudemode,"
         "photo_timeinterval,photo_distinterval";
    return h;
}

} // namespace mission

namespace {

// The values go into the file's actiontype columns as they are, so they must not be renumbered.
enum Action { Stay = 0, TakePhoto = 1, RotateAircraft = 4, TiltCamera = 5 };

struct Waypoint {
    // Action type and parameter, in the order they are flown.
    QVector<QPair<int, long long>> actions;
    double heading = 0; // the compass heading on arrival: the first picture's
    double pitch = 0;
};

QByteArray fixed(double value, int decimals) {
    return numtext::fixed(value, decimals).toLatin1();
}

long long whole(double value) {
    return std::llround(value);
}

// A heading in whole degrees, as the rotate action takes it: -180..179.
long long rotation(double heading) {
    // Rounding comes before folding: 179.6 becomes 180 and then -180. Folded first, it would stay
    // 179.6 and round to 180, out of range.
    return whole(mission::signedHeading(double(whole(heading))));
}

} // namespace

LitchiMission litchiMission(const Plan &plan, const MissionPlace &place) {
    LitchiMission result;
    const QString problem = mission::placeProblem(place);
    if (!problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    const mission::Pictures flyable = mission::flyablePictures(plan, place);
    if (!flyable.error.isEmpty()) {
        result.error = flyable.error;
        return result;
    }
    result.notes = flyable.notes;
    for (const mission::Picture &p : flyable.pictures)
        if (p.zoom > 0) {
            // Rounded to one decimal, with no trailing zero: 70.04 prints as 70. The loop ends at
            // the first picture with a zoom, so there is one note at most.
            result.notes << QStringLiteral("Litchi has no zoom action: set the camera's zoom to %1 mm "
                                           "(35 mm equivalent) by hand")
                                .arg(QString::number(std::round(p.zoom * 10) / 10, 'g', 6));
            break;
        }

    // Seconds to milliseconds: a settle time of 1.5 gives 1500.
    const long long stay = whole(place.settle * 1000);
    QVector<Waypoint> waypoints;
    long long heading = 0;
    long long pitch = 0;
    for (const mission::Picture &p : flyable.pictures) {
        const long long h = rotation(p.heading);
        const long long t = whole(p.pitch);
        const bool fresh = waypoints.isEmpty();
        const int needed = (stay > 0 ? 2 : 1) + 2; // at most: rotate, tilt, stay, photo
        // Room is kept for the largest case, so a picture's actions are never split between two
        // waypoints. With a stay, and only the pitch changing, a waypoint grows to 4, 7, 10 and 13
        // actions; 13 + 4 is over 15, so the fifth picture starts a new one.
        if (fresh || waypoints.last().actions.size() + needed > mission::litchiActionSlots) {
            waypoints.append(Waypoint());
            waypoints.last().heading = p.heading;
            waypoints.last().pitch = p.pitch;
        }
        Waypoint &w = waypoints.last();
        const bool first = w.actions.isEmpty();
        // Pictures at 10.2 and 10.4 degrees both round to 10, so the second needs no rotation.
        if (first || h != heading)
            w.actions.append({RotateAircraft, h});
        if (first || t != pitch)
            w.actions.append({TiltCamera, t});
        if (stay > 0)
            w.actions.append({Stay, stay});
        w.actions.append({TakePhoto, 0});
        heading = h;
        pitch = t;
    }
    if (waypoints.size() < 2) {
        // The format needs two waypoints: the second, at the other point, only arrives.
        Waypoint last;
        // It repeats the last picture's heading and pitch, so nothing turns on the way there.
        last.heading = flyable.pictures.last().heading;
        last.pitch = flyable.pictures.last().pitch;
        waypoints.append(last);
    }
    if (waypoints.size() > 99)
        result.notes << QStringLiteral("the mission has %1 waypoints: Litchi flies a mission of more than 99 "
                                       "waypoints as several chained ones")
                            .arg(waypoints.size());

    const mission::GeoPoint points[2] = {mission::eastOf(place, -mission::waypointOffset),
                                         mission::eastOf(place, mission::waypointOffset)};
    QByteArray csv = mission::litchiHeader() + '\n';
    for (int i = 0; i < waypoints.size(); ++i) {
        const Waypoint &w = waypoints[i];
        const mission::GeoPoint &at = points[i % 2];
        // The heading is rounded to whole degrees as in rotation(), so the column and the
        // waypoint's first rotate action agree: 10.6 gives 11.0 here and 11 there.
        QByteArray row = fixed(at.latitude, 7) + ',' + fixed(at.longitude, 7) + ',' + fixed(place.height, 1) +
                         ',' + fixed(mission::compassHeading(double(whole(w.heading))), 1) + ",0.0,0,0," +
                         fixed(w.pitch, 1);
        // Unused slots are filled with -1, no action, so that each row has as many fields as the
        // header.
        for (int slot = 0; slot < mission::litchiActionSlots; ++slot) {
            if (slot < w.actions.size())
                row += ',' + QByteArray::number(w.actions[slot].first) + ',' +
                       QByteArray::number(w.actions[slot].second);
            else
                row += ",-1,0";
        }
        // Altitude mode 0, speed 0.0, four unused point-of-interest values, and -1 for both photo
        // intervals, which turns them off.
        row += ",0,0.0,0.0,0.0,0.0,0,-1.0,-1.0\n";
        csv += row;
    }
    result.csv = csv;
    return result;
}
