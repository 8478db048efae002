/*
 * Turns a coverage check into JSON in two layers. toJson maps a finished report onto an object and
 * runs no check itself. planCoverageJson runs the check on the state's plan, starts from that
 * object and adds the outcome, the camera and the angles of view. Without a report the document
 * still names the camera and its angles, next to the reason.
 */
#include "coverage/coveragejson.h"

#include "coverage/plancoverage.h"
#include "model/appstate.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace coverage {

namespace {

// Scales to hundredths, rounds and scales back: 33.3333 becomes 3333, then 33.33. A value such as
// -0.004 rounds to negative zero, which equals 0 and so leaves as plain 0.
double rounded(double v) {
    const double r = std::round(v * 100) / 100;
    return r == 0 ? 0 : r; // no "-0"
}

// A missing overlap becomes null, so the key stays in the row and a reader can tell "nothing to
// measure" from a measured 0.
QJsonValue optionalNumber(const std::optional<double> &v) {
    return v ? QJsonValue(rounded(*v)) : QJsonValue(QJsonValue::Null);
}

// The 35 mm focal lengths of an import's pictures that have their own angles, from the shortest.
QVector<double> pictureFocals(const Plan &plan) {
    QVector<double> focals;
    // Focal lengths are compared exactly, so nearly equal ones stay separate entries; shots
    // without angles of their own add nothing.
    for (const Shot &shot : plan.shots)
        if (shot.angles && !focals.contains(shot.angles->focal35))
            focals.append(shot.angles->focal35);
    std::sort(focals.begin(), focals.end());
    return focals;
}

} // namespace

QJsonObject toJson(const Report &report) {
    QJsonObject o;
    o.insert(QStringLiteral("covered_percent"), rounded(report.coveredPercent));
    // Gaps still count as planned sky; just the chosen caps come off: 10.9 percent left open gives
    // 89.1.
    o.insert(QStringLiteral("planned_percent"), rounded(100 - report.chosenPercent()));
    QJsonArray gaps;
    for (const Region &g : report.gaps) {
        QJsonObject j;
        j.insert(QStringLiteral("yaw"), rounded(g.yaw));
        j.insert(QStringLiteral("pitch"), rounded(g.pitch));
        j.insert(QStringLiteral("radius_deg"), rounded(g.radiusDeg));
        j.insert(QStringLiteral("area_percent"), rounded(g.areaPercent));
        QJsonArray fix;
        for (const Position &p : g.fix)
            fix.append(QJsonArray{p.yaw, p.pitch});
        j.insert(QStringLiteral("fix"), fix);
        gaps.append(j);
    }
    o.insert(QStringLiteral("gaps"), gaps);
    QJsonArray caps;
    for (const Region &c : report.chosenCaps) {
        QJsonObject j;
        // Relies on a chosen cap holding a pole: whatever is not the zenith is written as nadir.
        j.insert(QStringLiteral("pole"),
                 c.pole == Pole::Zenith ? QStringLiteral("zenith") : QStringLiteral("nadir"));
        j.insert(QStringLiteral("area_percent"), rounded(c.areaPercent));
        j.insert(QStringLiteral("radius_deg"), rounded(c.radiusDeg));
        caps.append(j);
    }
    o.insert(QStringLiteral("chosen_caps"), caps);
    QJsonArray rows;
    for (const RowOverlap &r : report.rows) {
        QJsonObject j;
        j.insert(QStringLiteral("pitch"), rounded(r.pitch));
        j.insert(QStringLiteral("pictures"), r.pictures);
        j.insert(QStringLiteral("overlap_percent"), optionalNumber(r.overlapPercent()));
        j.insert(QStringLiteral("along_row_percent"), optionalNumber(r.alongPercent));
        j.insert(QStringLiteral("to_row_above_percent"), optionalNumber(r.abovePercent));
        j.insert(QStringLiteral("to_row_below_percent"), optionalNumber(r.belowPercent));
        rows.append(j);
    }
    o.insert(QStringLiteral("rows"), rows);
    o.insert(QStringLiteral("asked_overlap_percent"), rounded(report.askedOverlapPercent));
    return o;
}

QByteArray planCoverageJson(const AppState &s) {
    return planCoverageJson(s, nullptr);
}

QByteArray planCoverageJson(const AppState &s, std::optional<Report> *checked) {
    Options options;
    // Off by default because it takes longer; without it the "fix" arrays would be empty.
    options.withFixes = true;
    QString why;
    const Plan &plan = s.checkedPlan();
    const auto report = checkPlan(plan, s.optics, options, &why);
    QJsonObject o;
    double foh = s.optics.horizontalField;
    double fov = s.optics.verticalField;
    if (report) {
        // Replaces the whole object, so it has to come before the inserts that follow.
        o = toJson(*report);
        o.insert(QStringLiteral("checked"), true);
        // An import says where its angles came from: the catalogue's camera or the images.
        if (plan.kind == Plan::Kind::Import)
            o.insert(QStringLiteral("angles_from"), report->anglesFrom == AnglesFrom::Images
                                                        ? QStringLiteral("images")
                                                        : QStringLiteral("catalogue"));
        if (report->anglesFrom == AnglesFrom::Images) {
            foh = report->lens.foh;
            fov = report->lens.fov;
            // Written as it is, without the rounding to two decimals.
            o.insert(QStringLiteral("focal35_mm"), report->focal35);
            // A zoom changed within the shoot: every focal length its pictures were checked with.
            const QVector<double> focals = pictureFocals(plan);
            // One shared focal length needs no list: pictures at 24, 24 and 48 give [24, 48],
            // while three at 24 give none.
            if (focals.size() > 1) {
                QJsonArray list;
                for (double f : focals)
                    list.append(f);
                o.insert(QStringLiteral("focal35_mm_pictures"), list);
            }
        }
    } else {
        o.insert(QStringLiteral("checked"), false);
        o.insert(QStringLiteral("reason"), why);
    }
    // Outside the branch, so a failed check carries these three keys too, with the angles of the
    // state's optics.
    o.insert(QStringLiteral("camera"), s.options.camera);
    o.insert(QStringLiteral("foh"), foh);
    o.insert(QStringLiteral("fov"), fov);
    // A failed check overwrites the caller's value with an empty optional.
    if (checked)
        *checked = report;
    // QJsonObject keeps its keys sorted, so the order of the inserts does not show in the output.
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

} // namespace coverage
