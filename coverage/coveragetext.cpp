/*
 * Words a check's result as one comma-separated line. A report is first reduced to its figures,
 * and the text is built from those alone, so stored figures and a fresh report read alike. Limits
 * on the rounding keep the line from claiming full cover while sky is open.
 */
#include "coverage/coveragetext.h"

#include "base/numbertext.h"
#include "coverage/coverage.h"

#include <QStringList>

namespace coverage {

namespace {

// One decimal; a share that is not whole never rounds up to 100 (nor an open one down to 0).
QString share(double percent) {
    double shown = numtext::round(percent, 1);
    // 99.97 would round to 100.0 and is shown as 99.9; likewise 0.04 is shown as 0.1.
    if (shown >= 100 && percent < 100)
        shown = 99.9;
    if (shown <= 0 && percent > 0)
        shown = 0.1;
    return numtext::fixed(shown, 1);
}

} // namespace

Figures figuresOf(const Report &report) {
    Figures f;
    f.coveredPercent = report.coveredPercent;
    f.gaps = report.gaps.size();
    // Without a gap the pointer is null and the radius keeps its default of 0.
    if (const Region *largest = report.largestGap())
        f.largestGapRadiusDeg = largest->radiusDeg;
    // The conditional picks the field to add to, so caps at the same pole sum up.
    for (const Region &cap : report.chosenCaps)
        (cap.pole == Pole::Nadir ? f.nadirOpenPercent : f.zenithOpenPercent) += cap.areaPercent;
    return f;
}

QString coverageText(const Figures &f) {
    // Nothing open at all: the grid's sampling may leave the share a hair short of 100.
    const bool whole = f.gaps == 0 && f.openCapsPercent() <= 0;
    QStringList parts;
    // A whole sphere skips share(), which would turn 99.98 into 99.9.
    parts << (whole ? QStringLiteral("100") : share(f.coveredPercent)) + QStringLiteral(" % of the sphere");
    // Twice the radius: 3.2 reads as 6.4 degrees across.
    const QString across = numtext::fixed(2 * f.largestGapRadiusDeg, 1);
    if (f.gaps == 0)
        parts << QStringLiteral("no gap");
    else if (f.gaps == 1)
        parts << QStringLiteral("a gap %1 degrees across").arg(across);
    else
        parts << QStringLiteral("%1 gaps, the largest %2 degrees across").arg(f.gaps).arg(across);
    // Both poles must be tested first, or the zenith branch would hide the nadir.
    if (f.zenithOpenPercent > 0 && f.nadirOpenPercent > 0)
        parts << QStringLiteral("%1 % open round the zenith and %2 % round the nadir")
                     .arg(share(f.zenithOpenPercent), share(f.nadirOpenPercent));
    else if (f.zenithOpenPercent > 0)
        parts << QStringLiteral("%1 % open round the zenith").arg(share(f.zenithOpenPercent));
    else if (f.nadirOpenPercent > 0)
        parts << QStringLiteral("%1 % open round the nadir").arg(share(f.nadirOpenPercent));
    return parts.join(QStringLiteral(", "));
}

QString coverageText(const Report &report) {
    return coverageText(figuresOf(report));
}

} // namespace coverage
