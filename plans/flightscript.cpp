/*
 * Writes a row plan as the text of a flight script. planScript emits the rows first, then the
 * nadir, then the coverage fixes, and passes the growing text through the helpers, which append
 * their lines and return it. Rows come from plan.scriptRows; of the shots, only those with the
 * nadir and coverage-fix roles are read.
 */
#include "plans/flightscript.h"

#include "base/numbertext.h"
#include "plans/xmlwriter.h"

using numtext::integer;

namespace {

QString rowBlock(QString js, const ScriptRow &row) {
    const QString p = integer(row.pitch);
    js = appendLine(js, QStringLiteral("pitchGimbal(") + p + QStringLiteral(");"));
    // Whole degrees only: 6 pictures turn by 60 and close the circle, 7 turn by 51 and end 3
    // degrees short of it.
    js = appendLine(js, QStringLiteral("yaw_angle = ") + integer(numtext::trunc(360.0 / row.pictures)) +
                            QLatin1Char(';'));
    js = appendLine(js, QStringLiteral("for (var count = 0; count < ") + integer(row.pictures) +
                            QStringLiteral("; count++) {"));
    // The photo precedes the turn, so the first picture is taken at the heading where the row
    // begins.
    js = appendLine(js, QStringLiteral("  takePhoto();"));
    js = appendLine(js, (row.leftToRight ? QStringLiteral("  yawRight(yaw_angle, ")
                                         : QStringLiteral("  yawLeft(yaw_angle, ")) +
                            p + QStringLiteral(");"));
    return appendLine(js, QStringLiteral("}"));
}

// One coverage fix: turn from the current heading, shoot, turn back. Yaw -75 gives yawLeft by 75,
// the photo, then yawRight by 75; a yaw that truncates to 0 gives no turn lines.
QString fixLines(QString js, const Shot &shot) {
    const long long yaw = numtext::trunc(shot.yaw);
    const QString pitch = integer(numtext::trunc(shot.pitch));
    js = appendLine(std::move(js), QStringLiteral("pitchGimbal(") + pitch + QStringLiteral(");"));
    // At most one of the two is above 0, so their sum is the size of the turn.
    const long long right = yaw >= 0 ? yaw : 0;
    const long long left = yaw < 0 ? -yaw : 0;
    const bool turns = right || left;
    if (turns) {
        js = appendLine(std::move(js),
                        QStringLiteral("yaw_angle = ") + integer(right + left) + QLatin1Char(';'));
        js = appendLine(std::move(js), QLatin1String(right ? "yawRight" : "yawLeft") +
                                           QStringLiteral("(yaw_angle, ") + pitch + QStringLiteral(");"));
    }
    js = appendLine(std::move(js), QStringLiteral("takePhoto();"));
    // Each fix's yaw counts from the same heading, so without the turn back the next fix would
    // point elsewhere.
    if (turns)
        js = appendLine(std::move(js), QLatin1String(right ? "yawLeft" : "yawRight") +
                                           QStringLiteral("(yaw_angle, ") + pitch + QStringLiteral(");"));
    return js;
}

} // namespace

QString planScript(const Plan &plan) {
    // Other plan kinds give an empty string, without even the variable line.
    if (plan.kind != Plan::Kind::Row)
        return QString();
    QString js = appendLine(QString(), QStringLiteral("var yaw_angle;"));
    for (const ScriptRow &row : plan.scriptRows)
        js = rowBlock(std::move(js), row);
    for (const Shot &shot : plan.shots)
        if (shot.role == Shot::Role::Nadir) {
            // The pitch is the plan's nadirPitch, not the shot's own.
            js = appendLine(js,
                            QStringLiteral("pitchGimbal(") + integer(plan.nadirPitch) + QStringLiteral(");"));
            js = appendLine(js, QStringLiteral("takePhoto();"));
            js = appendLine(js, QStringLiteral("pitchGimbal(0);"));
        }
    bool anyFix = false;
    for (const Shot &shot : plan.shots) {
        // Only what the gimbal reaches gets lines.
        if (shot.role != Shot::Role::CoverageFix || shot.pitch > plan.optics.maxGimbal)
            continue;
        anyFix = true;
        js = fixLines(std::move(js), shot);
    }
    // Fixes leave the gimbal at their own pitch; one levelling after the last is enough, and none
    // is written when no fix was in reach.
    if (anyFix)
        js = appendLine(std::move(js), QStringLiteral("pitchGimbal(0);"));
    return js;
}
