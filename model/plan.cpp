/*
 * Derives map points and the highest picture number from a plan's shots.
 */
#include "model/plan.h"

#include <algorithm>

QVector<QPointF> Plan::mapPoints() const {
    QVector<QPointF> points;
    points.reserve(shots.size());
    for (const Shot &shot : shots)
        points.append(shot.mapPoint);
    return points;
}

int Plan::lastNumber() const {
    int last = 0;
    // Scans every shot, as numbers need not rise in order.
    for (const Shot &shot : shots)
        last = std::max(last, shot.number);
    return last;
}
