/*
 * Turns a coverage report into one status bar line and a tool tip with one line per fact.
 * setReport and setNotChecked each replace both texts, so nothing of an earlier plan stays on
 * show. The report is only read during the call and not kept.
 */
#include "shell/coveragestatusfield.h"

#include "coverage/coverage.h"
#include "coverage/coveragetext.h"

#include <QStringList>

namespace {

QString percentText(double v) {
    return QString::number(v, 'f', 1);
}

// The sign is chosen before rounding to whole degrees: 12.6 gives "+13", 0.4 gives "+0" and
// exactly 0 gives "0".
QString signedDegrees(double v) {
    return (v > 0 ? QStringLiteral("+") : QString()) + QString::number(v, 'f', 0);
}

} // namespace

CoverageStatusField::CoverageStatusField(QWidget *parent) : QLabel(parent) {
    setObjectName(QStringLiteral("label_coverage"));
}

void CoverageStatusField::setReport(const coverage::Report &report) {
    setText(tr("Coverage %1").arg(coverage::coverageText(report)));
    QStringList tip;
    tip << tr("%1 % of the sphere covered").arg(percentText(report.coveredPercent));
    // The catalogue has no lens for the images' camera: say what was checked instead.
    if (report.anglesFrom == coverage::AnglesFrom::Images)
        tip << tr("Angles of view from the images (35 mm focal length %1 mm): %2 x %3 deg")
                   .arg(QString::number(report.focal35, 'g', 4), percentText(report.lens.foh),
                        percentText(report.lens.fov));
    for (const coverage::Region &g : report.gaps)
        tip << tr("Gap at yaw %1, pitch %2: radius %3 deg, %4 % of the sphere")
                   .arg(signedDegrees(g.yaw), signedDegrees(g.pitch), percentText(g.radiusDeg),
                        QString::number(g.areaPercent, 'f', 2));
    // One arg call fills both %1 places with the same pole name.
    for (const coverage::Region &c : report.chosenCaps)
        tip << tr("Open %1 cap (no %1 picture): %2 % of the sphere")
                   .arg(c.pole == coverage::Pole::Zenith ? tr("zenith") : tr("nadir"),
                        percentText(c.areaPercent));
    for (const coverage::RowOverlap &r : report.rows) {
        const auto o = r.overlapPercent();
        // Each chained arg fills the lowest marker left, so the calls must keep the markers'
        // order. A row without an overlap value shows "-" instead of a number.
        tip << tr("Row %1: %2 picture%3, overlap %4 (asked %5 %)")
                   .arg(signedDegrees(r.pitch))
                   .arg(r.pictures)
                   .arg(r.pictures == 1 ? QString() : QStringLiteral("s"))
                   .arg(o ? percentText(*o) + QStringLiteral(" %") : QStringLiteral("-"))
                   .arg(percentText(report.askedOverlapPercent));
    }
    setToolTip(tip.join(QLatin1Char('\n')));
}

void CoverageStatusField::setNotChecked(const QString &why) {
    // Clearing the line keeps the last plan's share from being taken for this one's.
    setText(QString());
    setToolTip(tr("Coverage not checked: %1").arg(why));
}
