/*
 * Reads a Litchi CSV into waypoints, photos with the heading and tilt they are taken at, and a
 * list of flight steps. Header columns are found by name, so their order is free. Each row is then
 * replayed as it would be flown: the leg from the previous waypoint, the turn and tilt on the way,
 * then the actions. Heading and tilt carry over from row to row, so the rows must be read in file
 * order. A header or row of the wrong shape ends the reading with an error; a bad value is
 * recorded as a problem and reading goes on.
 */
#include "mission/litchireading.h"

#include "base/numbertext.h"
#include "mission/litchimission.h"
#include "mission/missionplace.h"
#include "mission/missionreading.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <cmath>

namespace mission::reading {

namespace {

constexpr double metresPerFoot = 0.3048;

// The values are those in the file's actiontype columns. The range check in readLitchi() uses None
// and Tilt as its ends, so an action added above Tilt must move that check too.
enum Action {
    None = -1,
    Stay = 0,
    TakePhoto = 1,
    StartRecording = 2,
    StopRecording = 3,
    Rotate = 4,
    Tilt = 5
};

// Where each of Litchi's columns is in this file's header.
struct Columns {
    QHash<QString, int> named;        // by the name without its unit
    QHash<QString, bool> feet;        // the columns given in feet
    QVector<QPair<int, int>> actions; // type and parameter column of each slot, from slot 1
    // The header's fields without a trailing empty one; a row must come to the same number.
    int count = 0;
};

// Litchi's columns other than the action actionSlots, without their units; the ones that carry a unit
// may have it in metres or feet (the imperial header).
const QStringList &plainColumns() {
    // Missing columns are reported in this order, whatever the order in the file.
    static const QStringList names = {
        QStringLiteral("latitude"),           QStringLiteral("longitude"),
        QStringLiteral("altitude"),           QStringLiteral("heading"),
        QStringLiteral("curvesize"),          QStringLiteral("rotationdir"),
        QStringLiteral("gimbalmode"),         QStringLiteral("gimbalpitchangle"),
        QStringLiteral("altitudemode"),       QStringLiteral("speed"),
        QStringLiteral("poi_latitude"),       QStringLiteral("poi_longitude"),
        QStringLiteral("poi_altitude"),       QStringLiteral("poi_altitudemode"),
        QStringLiteral("photo_timeinterval"), QStringLiteral("photo_distinterval")};
    return names;
}

// The unit as the header writes it, empty for a column without one. Where there are two, metres
// come before the bar and feet after it: readHeader() tells them apart by that position.
QString unitOf(const QString &name) {
    if (name == QLatin1String("altitude") || name == QLatin1String("curvesize") ||
        name == QLatin1String("poi_altitude"))
        return QStringLiteral("(m)|(ft)");
    if (name == QLatin1String("heading"))
        return QStringLiteral("(deg)");
    if (name == QLatin1String("speed"))
        return QStringLiteral("(m/s)");
    return QString();
}

// Keeps an error message short however many names there are: five names give the first three "and
// 2 more".
QString listed(const QStringList &names) {
    const int shown = 3;
    QString text = names.mid(0, shown).join(QStringLiteral(", "));
    if (names.size() > shown)
        text += QStringLiteral(" and %1 more").arg(numtext::integer(names.size() - shown));
    return text;
}

// Reads the header; on a header that is not Litchi's, returns why.
QString readHeader(const QList<QByteArray> &fields, Columns *columns) {
    // At most three digits and no leading zero: the number is 999 at the most, which bounds the
    // loop over the slots below, and "actiontype01" is an unknown column.
    static const QRegularExpression slot(QStringLiteral("^action(type|param)([1-9][0-9]{0,2})$"));
    QStringList unknown;
    QStringList doubled;
    QHash<int, QPair<int, int>> actionSlots;
    columns->count = fields.size();
    for (int i = 0; i < fields.size(); ++i) {
        // Spaces around a name and its capitals do not matter.
        const QString name = QString::fromUtf8(fields[i].trimmed()).toLower();
        const QRegularExpressionMatch m = slot.match(name);
        if (m.hasMatch()) {
            const int n = m.captured(2).toInt();
            // -1 stands for a half not seen yet, so a type without its parameter is reported as
            // missing.
            if (!actionSlots.contains(n))
                actionSlots.insert(n, {-1, -1});
            QPair<int, int> &pair = actionSlots[n];
            // `at` refers into the hash, so nothing may be inserted before it is set.
            int &at = m.captured(1) == QLatin1String("type") ? pair.first : pair.second;
            if (at >= 0)
                doubled << name;
            at = i;
            continue;
        }
        bool found = false;
        for (const QString &plain : plainColumns()) {
            const QString unit = unitOf(plain);
            // For "altitude" the accepted names are "altitude(m)" and "altitude(ft)"; a bare
            // "altitude" is unknown. A column without a unit gives an empty section here and must
            // match its plain name exactly.
            const bool metric = name == plain + unit.section(QLatin1Char('|'), 0, 0);
            const bool imperial =
                unit.contains(QLatin1Char('|')) && name == plain + unit.section(QLatin1Char('|'), 1, 1);
            if (metric || imperial) {
                if (columns->named.contains(plain))
                    doubled << name;
                columns->named.insert(plain, i);
                columns->feet.insert(plain, imperial);
                found = true;
            }
        }
        if (!found)
            unknown << (name.isEmpty() ? QStringLiteral("(an empty name)") : name);
    }
    QStringList missing;
    for (const QString &plain : plainColumns())
        if (!columns->named.contains(plain))
            missing << plain + unitOf(plain).section(QLatin1Char('|'), 0, 0);
    int last = 0;
    for (auto it = actionSlots.cbegin(); it != actionSlots.cend(); ++it)
        last = std::max(last, it.key());
    // The 15 usual slots are required, and more are accepted when none is left out: a header with
    // actiontype17 must have slot 16 too.
    last = std::max(last, int(litchiActionSlots));
    for (int n = 1; n <= last; ++n) {
        const QPair<int, int> pair = actionSlots.value(n, {-1, -1});
        if (pair.first < 0)
            missing << QStringLiteral("actiontype%1").arg(n);
        if (pair.second < 0)
            missing << QStringLiteral("actionparam%1").arg(n);
        // A slot with a -1 is appended too, but it is also in `missing`, so such a header is
        // refused and no row is read with that index.
        columns->actions.append(pair);
    }
    if (missing.isEmpty() && unknown.isEmpty() && doubled.isEmpty())
        return QString();
    QString why = QStringLiteral("the CSV's columns are not Litchi's: %1 columns where Litchi writes %2")
                      .arg(numtext::integer(fields.size()), numtext::integer(litchiColumns));
    if (!missing.isEmpty())
        why += QStringLiteral("; missing ") + listed(missing);
    if (!unknown.isEmpty())
        why += QStringLiteral("; unknown ") + listed(unknown);
    if (!doubled.isEmpty())
        why += QStringLiteral("; twice ") + listed(doubled);
    return why;
}

// The line is taken by value, so cutting its carriage return leaves the caller's line whole.
QList<QByteArray> splitFields(QByteArray line) {
    if (line.endsWith('\r'))
        line.chop(1);
    return line.split(',');
}

// A line's fields, a trailing empty one dropped when the header has none there.
QList<QByteArray> rowFields(const QByteArray &line, int expected) {
    QList<QByteArray> fields = splitFields(line);
    // With 46 columns, a row of 47 fields whose last is blank becomes 46. Other counts stay as
    // they are for the caller to refuse.
    if (fields.size() == expected + 1 && fields.last().trimmed().isEmpty())
        fields.removeLast();
    return fields;
}

// A view of one row by column name. It holds references, so the fields and columns must outlive
// it. text() does not check its index: it relies on a complete header and on a row with as many
// fields as the header.
struct Row {
    const QList<QByteArray> &fields;
    const Columns &columns;
    QString text(const char *name) const {
        return QString::fromUtf8(fields[columns.named.value(QLatin1String(name))]).trimmed();
    }
};

} // namespace

// Looks at no more than the first 64 bytes and the first column's name, in capitals or not.
// Whether the other columns fit is left to readHeader().
bool looksLikeLitchi(const QByteArray &bytes) {
    QByteArray start = bytes.left(64);
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    return start.trimmed().toLower().startsWith("latitude,");
}

// Results, notes and problems all go into `check`. When a row of the wrong length stops the
// reading, the waypoints before it stay there beside the error.
void readLitchi(const QByteArray &bytes, MissionCheck &check, const QString &aircraftHint) {
    check.dialect = QStringLiteral("Litchi");
    check.app = QStringLiteral("Litchi");
    // Line by line: a file of nothing but line ends is no list of millions of lines.
    int at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Blank lines are counted too, so the number in an error is the line's number in the file.
    int lineNumber = 0;
    const auto nextLine = [&bytes, &at, &lineNumber](QByteArray *line) {
        if (at >= bytes.size())
            return false;
        int end = bytes.indexOf('\n', at);
        // The last line may lack its line end. `at` then lands beyond the bytes, and the next call
        // returns false.
        if (end < 0)
            end = bytes.size();
        *line = bytes.mid(at, end - at);
        at = end + 1;
        ++lineNumber;
        return true;
    };
    QByteArray line;
    // An empty file leaves the line empty; the header check then refuses it for its missing
    // columns.
    nextLine(&line);
    // Litchi's header has 46 columns; one of thousands is no header of it, and is not split.
    const int maxColumns = 1000;
    if (line.count(',') >= maxColumns) {
        check.error = QStringLiteral("the CSV's columns are not Litchi's: %1 columns where Litchi writes %2")
                          .arg(numtext::integer(line.count(',') + 1), numtext::integer(litchiColumns));
        return;
    }
    QList<QByteArray> headerFields = splitFields(line);
    // A header that ends in a comma is taken as if it did not. A lone empty field stays, so the
    // list is never empty.
    if (headerFields.size() > 1 && headerFields.last().trimmed().isEmpty())
        headerFields.removeLast();
    Columns columns;
    const QString headerProblem = readHeader(headerFields, &columns);
    if (!headerProblem.isEmpty()) {
        check.error = headerProblem;
        return;
    }
    chooseAircraft(check, aircraftHint);

    // The aircraft's heading and the gimbal's tilt at the current moment of the flight, carried
    // across rows and changed by waypoints and actions alike. They stay unknown until the file
    // first sets them.
    double heading = unknownAngle;
    double tilt = unknownAngle;
    bool intervalPhotos = false;
    // Row by row, keeping nothing of a row but its waypoint: a long file costs little.
    while (nextLine(&line)) {
        if (line.trimmed().isEmpty())
            continue;
        // Commas are counted before splitting, so an overlong row is never split. With 46 columns
        // a row has 45 commas, or 46 with a trailing one; a row with 47 gives an empty list here
        // and is refused below.
        const QList<QByteArray> fields =
            line.count(',') <= columns.count ? rowFields(line, columns.count) : QList<QByteArray>();
        if (fields.size() != columns.count) {
            check.error = QStringLiteral("line %1 of the CSV has %2 fields where its header has %3")
                              .arg(numtext::integer(lineNumber),
                                   numtext::integer(fields.isEmpty() ? line.count(',') + 1 : fields.size()),
                                   numtext::integer(columns.count));
            return;
        }
        // The index counts from 0 and is stored with the photos; messages show it from 1.
        const int w = check.waypoints.size();
        const Row row{fields, columns};
        const QString where = QStringLiteral("waypoint %1").arg(numtext::integer(w + 1));
        CheckedWaypoint point;
        double value = 0;
        // Reads one column and records a problem for this waypoint when it is no number, with at
        // most 40 characters of the text quoted.
        const auto number = [&](const char *name, double *out) {
            if (readNumber(row.text(name), out))
                return true;
            addProblem(check, QStringLiteral("%1: %2 '%3' is not a number")
                                  .arg(where, QLatin1String(name), row.text(name).left(40)));
            return false;
        };
        // Both are read before they are combined, so a row with two bad coordinates reports both.
        const bool lat = number("latitude", &point.latitude);
        const bool lon = number("longitude", &point.longitude);
        // A waypoint without a valid position stays in the list, but no leg is made to it or from
        // it.
        point.placed = lat && lon;
        if (lat && std::fabs(point.latitude) > 90) {
            addProblem(check,
                       QStringLiteral("%1: latitude %2 is outside -90..90").arg(where, row.text("latitude")));
            point.placed = false;
        }
        if (lon && std::fabs(point.longitude) > 180) {
            addProblem(
                check,
                QStringLiteral("%1: longitude %2 is outside -180..180").arg(where, row.text("longitude")));
            point.placed = false;
        }
        // Heights are kept in metres: 100 in a column of feet becomes 30.48.
        if (number("altitude", &value))
            point.height = columns.feet.value(QStringLiteral("altitude")) ? value * metresPerFoot : value;
        double speed = 0;
        if (number("speed", &speed) && speed < 0)
            addProblem(check, QStringLiteral("%1: speed %2 m/s is negative").arg(where, row.text("speed")));
        double altitudeMode = 0;
        if (number("altitudemode", &altitudeMode) && altitudeMode == 1)
            addNote(check,
                    QStringLiteral("heights are above the ground (altitude mode 1), not above the take-off "
                                   "point"));

        // The way there: the aircraft turns to the waypoint's heading on the leg (heading mode
        // Custom) and the gimbal follows its pitch when interpolating.
        const CheckedWaypoint *previous = w > 0 ? &check.waypoints[w - 1] : nullptr;
        // `previous` points into check.waypoints, so it must not be used after this row's waypoint
        // is appended.
        if (previous && previous->placed && point.placed) {
            // The leg is the straight line through the air: 30 m across and 40 m up make 50 m.
            const double across =
                distance({previous->latitude, previous->longitude}, {point.latitude, point.longitude});
            check.steps.append({FlightStep::Kind::Leg, std::hypot(across, point.height - previous->height),
                                speed, -1, false});
        }
        double waypointHeading = 0;
        if (number("heading", &waypointHeading)) {
            if (waypointHeading < 0 || waypointHeading > 360)
                addProblem(
                    check,
                    QStringLiteral("%1: heading %2 is outside 0..360").arg(where, row.text("heading")));
            double direction = 0;
            // 1 is counter-clockwise and other values count as clockwise. From 350 to 10 degrees
            // that is 340 one way and 20 the other.
            number("rotationdir", &direction);
            const double turn = turnDegrees(heading, waypointHeading,
                                            direction == 1 ? TurnWay::CounterClockwise : TurnWay::Clockwise);
            // The last value is true when a waypoint comes before this one, as the turn is then
            // made during the leg. Turns and tilts made by actions pass false, since the aircraft
            // is already there.
            if (turn > 0)
                check.steps.append({FlightStep::Kind::Turn, turn, 0, -1, previous != nullptr});
            // Kept in the signed form, as the rotate action's is: a heading of 270 is held as -90.
            heading = signedHeading(waypointHeading);
        }
        double gimbalMode = 0;
        double pitch = 0;
        // The pitch column is read only in mode 2, so what it holds in other modes raises no
        // problem. In those modes `tilt` changes through tilt actions alone.
        if (number("gimbalmode", &gimbalMode) && gimbalMode == 2 && number("gimbalpitchangle", &pitch)) {
            checkTilt(check, pitch, where + QStringLiteral(" (gimbal pitch)"));
            // A tilt step is the signed change: from -30 to -90 it is -60. While the tilt is
            // unknown the pitch itself is taken, as if the gimbal started level.
            check.steps.append({FlightStep::Kind::Tilt, std::isnan(tilt) ? pitch : pitch - tilt, 0, -1,
                                previous != nullptr});
            tilt = pitch;
        } else if (gimbalMode == 1) {
            addNote(check,
                    QStringLiteral("the gimbal follows a point of interest (gimbal mode 1): the tilts are "
                                   "the app's"));
        }

        // Both columns of a slot exist, as readHeader() refuses a header where one is missing.
        for (int s = 0; s < columns.actions.size(); ++s) {
            const QString typeText = QString::fromUtf8(fields[columns.actions[s].first]).trimmed();
            const QString paramText = QString::fromUtf8(fields[columns.actions[s].second]).trimmed();
            bool typeOk = false;
            // The type must be written as an integer: "1.0" is reported as no action.
            const int type = typeText.toInt(&typeOk);
            double param = 0;
            const bool paramOk = readNumber(paramText, &param);
            const QString action = QStringLiteral("%1, action %2").arg(where, numtext::integer(s + 1));
            if (!typeOk || type < None || type > Tilt) {
                addProblem(check, QStringLiteral("%1: '%2' is not an action Litchi knows (-1..5)")
                                      .arg(action, typeText.left(40)));
                continue;
            }
            if (type == None)
                continue;
            // Counted before the parameter is looked at, so an action with a bad parameter still
            // takes its place in the waypoint's total. Empty slots and unknown types do not count.
            ++point.actions;
            if (!paramOk) {
                addProblem(
                    check,
                    QStringLiteral("%1: parameter '%2' is not a number").arg(action, paramText.left(40)));
                continue;
            }
            switch (type) {
            case Stay:
                // A stay out of range is reported but still adds its time, a negative one as zero.
                // Milliseconds become seconds: 2500 gives 2.5.
                if (param < 0 || param > litchiMaxStayMs)
                    addProblem(check, QStringLiteral("%1: a stay of %2 ms is outside 0..%3 ms")
                                          .arg(action, paramText, numtext::integer(qint64(litchiMaxStayMs))));
                check.steps.append({FlightStep::Kind::Wait, std::max(0.0, param) / 1000, 0, -1, false});
                break;
            case TakePhoto:
                // The photo takes the heading and tilt of this moment, so a rotation or tilt in a
                // later slot affects only the photos after it.
                check.photos.append({w, heading, tilt, 0});
                check.steps.append({FlightStep::Kind::Photo, 0, 0, -1, false});
                break;
            case Rotate:
                if (param < -180 || param > 180)
                    addProblem(
                        check,
                        QStringLiteral("%1: rotate to %2 is outside -180..180").arg(action, paramText));
                // The action turns the shorter way round, unlike the turn on the leg, which
                // follows the rotationdir column.
                check.steps.append(
                    {FlightStep::Kind::Turn, turnDegrees(heading, param, TurnWay::Shorter), 0, -1, false});
                heading = signedHeading(param);
                break;
            case Tilt:
                checkTilt(check, param, action);
                check.steps.append(
                    {FlightStep::Kind::Tilt, std::isnan(tilt) ? param : param - tilt, 0, -1, false});
                tilt = param;
                break;
            default: // recording starts and stops take no time of their own
                break;
            }
        }
        // This can be exceeded because a header may have more slots than the usual 15.
        if (point.actions > litchiMaxActions)
            addProblem(check,
                       QStringLiteral("%1 has %2 actions: Litchi takes at most %3")
                           .arg(where, numtext::integer(point.actions), numtext::integer(litchiMaxActions)));
        // Read without number(), so an empty or unreadable interval is not reported as a problem.
        // One positive interval of either kind is enough.
        double interval = -1;
        if ((readNumber(row.text("photo_timeinterval"), &interval) && interval > 0) ||
            (readNumber(row.text("photo_distinterval"), &interval) && interval > 0))
            intervalPhotos = true;
        // Appended last, since the row's index and `previous` both rest on the list as it was. A
        // row with problems is appended too, so that later waypoints keep their numbers.
        check.waypoints.append(point);
    }
    if (intervalPhotos)
        addNote(check,
                QStringLiteral("photos by time or distance interval between waypoints are not counted"));
    addNote(check, QStringLiteral("Litchi's heading mode, path mode and cruise speed are set in the app: the "
                                  "headings assume heading mode Custom"));
}

} // namespace mission::reading
