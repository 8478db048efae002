/*
 * Samples a coverage report at pixel centres, gathers the gap runs of each pixel row as
 * one-pixel-high rectangles and merges them into one path.
 */
#include "coverage/gapoutline.h"

#include "coverage/plancoverage.h"

#include <QRegion>
#include <QVector>

namespace coverage {

QPainterPath gapOutline(const Report &report, const QSize &area) {
    QPainterPath path;
    if (report.gaps.isEmpty() || area.isEmpty())
        return path;
    QVector<QRect> runs;
    for (int y = 0; y < area.height(); ++y) {
        // On a 360 by 180 map, row 0 samples pitch 89.5.
        const double pitch = 90 - (y + 0.5) * 180.0 / area.height();
        int start = -1;
        // The extra column past the edge counts as no gap, which closes a run reaching the right
        // edge.
        for (int x = 0; x <= area.width(); ++x) {
            const bool gap =
                x < area.width() && report.gapAt((x + 0.5) * 360.0 / area.width() - 180, pitch) >= 0;
            if (gap && start < 0)
                start = x;
            if (!gap && start >= 0) {
                runs.append(QRect(start, y, x - start, 1));
                start = -1;
            }
        }
    }
    QRegion region;
    // setRects needs disjoint rectangles sorted by y, then x, as the scan yields them.
    region.setRects(runs.constData(), runs.size());
    path.addRegion(region);
    return path.simplified();
}

QPainterPath planGapOutline(const AppState &s, const QSize &area) {
    const auto report = checkPlan(s.checkedPlan(), s.optics);
    return report ? gapOutline(*report, area) : QPainterPath();
}

} // namespace coverage
