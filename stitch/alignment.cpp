#include "stitch/alignment.h"

#include <QMap>
#include <QPair>

#include <algorithm>
#include <numeric>

namespace {

// The groups of pictures tied by enough points, as a union of pairs.
struct Groups {
    QVector<int> parent;
    explicit Groups(int n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int root(int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    }
    void join(int a, int b) { parent[root(a)] = root(b); }
};

bool counts(const PtoControlPoint &point) {
    return point.type == 0 && point.first != point.second;
}

} // namespace

QString AlignmentReport::text() const {
    switch (method) {
    case AlignmentMethod::ControlPoints:
        return QStringLiteral("control points");
    case AlignmentMethod::GimbalAngles:
        return QStringLiteral("gimbal angles");
    case AlignmentMethod::Mixed:
        break;
    }
    return QStringLiteral("mixed: %1 picture%2 by angles")
        .arg(byAngles)
        .arg(QLatin1String(byAngles == 1 ? "" : "s"));
}

AlignmentPlan planAlignment(const PtoProject &project, bool optimiseFov, const AlignmentRules &rules) {
    const int n = project.images().size();
    QMap<QPair<int, int>, int> pairPoints;
    QVector<int> pointsOf(n, 0);
    for (const PtoControlPoint &point : project.points()) {
        if (!counts(point))
            continue;
        ++pairPoints[qMakePair(qMin(point.first, point.second), qMax(point.first, point.second))];
        ++pointsOf[point.first];
        ++pointsOf[point.second];
    }
    Groups groups(n);
    for (auto it = pairPoints.cbegin(); it != pairPoints.cend(); ++it)
        if (it.value() >= rules.pointsPerPair)
            groups.join(it.key().first, it.key().second);

    QVector<int> size(n, 0);
    for (int i = 0; i < n; ++i)
        ++size[groups.root(i)];
    AlignmentPlan plan;
    plan.group.fill(-1, n);
    QMap<int, int> groupOfRoot;
    for (int i = 0; i < n; ++i) {
        const int root = groups.root(i);
        if (size[root] < 2)
            continue; // tied to no other picture
        if (!groupOfRoot.contains(root)) {
            groupOfRoot.insert(root, plan.anchors.size());
            plan.anchors.append(i);
        }
        const int g = groupOfRoot.value(root);
        plan.group[i] = g;
        // The best tied picture of the group stays put: its neighbours are found surest round it.
        if (pointsOf[i] > pointsOf[plan.anchors[g]])
            plan.anchors[g] = i;
    }
    for (int i = 0; i < n; ++i)
        if (plan.group[i] >= 0 && plan.anchors[plan.group[i]] != i)
            for (const char *variable : {"y", "p", "r"})
                plan.variables << QLatin1String(variable) + QString::number(i);
    if (optimiseFov && !plan.anchors.isEmpty())
        plan.variables << QStringLiteral("v0");
    return plan;
}

PointError controlPointError(const PtoProject &project, const QVector<int> &group, int onlyGroup) {
    PointError error;
    const QVector<PtoImage> &images = project.images();
    QVector<stitch::Rotation> turns;
    for (const PtoImage &image : images)
        turns.append(placementRotation(image.placement));
    for (const PtoControlPoint &point : project.points()) {
        if (!counts(point))
            continue;
        if (!group.isEmpty() && (group.value(point.first, -1) != onlyGroup ||
                                 group.value(point.second, -1) != onlyGroup || onlyGroup < 0))
            continue;
        const PtoImage &a = images[point.first];
        const PtoImage &b = images[point.second];
        const double degrees = angleBetween(pixelDirection(a, turns[point.first], point.x1, point.y1),
                                            pixelDirection(b, turns[point.second], point.x2, point.y2));
        error.degrees += degrees;
        error.pixels += degrees * (centrePixelsPerDegree(a) + centrePixelsPerDegree(b)) / 2;
        ++error.count;
    }
    if (error.count > 0) {
        error.degrees /= error.count;
        error.pixels /= error.count;
    }
    return error;
}

AlignmentReport finishAlignment(const PtoProject &gimbal, const AlignmentPlan &plan, PtoProject *optimised,
                                const AlignmentRules &rules) {
    AlignmentReport report;
    const int n = gimbal.images().size();
    report.pictures = n;
    QVector<bool> byAngles(n, true);
    QVector<stitch::Rotation> gimbalTurns;
    for (const PtoImage &image : gimbal.images())
        gimbalTurns.append(placementRotation(image.placement));

    // An angle of view that ran away means the points matched wrongly everywhere.
    const double fovBefore = gimbal.images().value(0).fov;
    const double fovAfter = optimised->images().value(0).fov;
    const bool fovHolds = std::abs(fovAfter - fovBefore) <= rules.fovChange * fovBefore;
    if (!fovHolds) {
        optimised->setFov(0, fovBefore);
        report.notes << QStringLiteral("the optimised angle of view (%1 degrees against %2) was put back")
                            .arg(fovAfter, 0, 'f', 2)
                            .arg(fovBefore, 0, 'f', 2);
    }

    double pixelSum = 0;
    for (int g = 0; g < plan.anchors.size(); ++g) {
        QVector<int> members;
        for (int i = 0; i < n; ++i)
            if (plan.group.value(i, -1) == g)
                members << i;
        const PointError error = controlPointError(*optimised, plan.group, g);
        QVector<stitch::Rotation> corrections;
        for (int i : members)
            corrections << gimbalTurns[i] * placementRotation(optimised->images()[i].placement).transposed();
        const stitch::Rotation level = meanRotation(corrections.constData(), corrections.size());
        double furthest = 0;
        QVector<stitch::Placement> levelled;
        for (int i : members) {
            const stitch::Rotation turn = level * placementRotation(optimised->images()[i].placement);
            furthest = std::max(furthest, turnBetween(turn, gimbalTurns[i]));
            levelled << placementOf(turn);
        }
        if (!fovHolds || error.degrees > rules.meanErrorDeg || furthest > rules.turnFromGimbalDeg) {
            if (fovHolds)
                report.notes << QStringLiteral(
                                    "%1 pictures tied by points kept their gimbal angles: the points "
                                    "stay %2 degrees apart, a picture moved %3 degrees")
                                    .arg(members.size())
                                    .arg(error.degrees, 0, 'f', 2)
                                    .arg(furthest, 0, 'f', 1);
            continue;
        }
        for (int k = 0; k < members.size(); ++k) {
            optimised->setPlacement(members[k], levelled[k]);
            byAngles[members[k]] = false;
        }
        pixelSum += error.pixels * error.count;
        report.controlPoints += error.count;
    }
    for (int i = 0; i < n; ++i)
        if (byAngles[i]) {
            optimised->setPlacement(i, gimbal.images()[i].placement);
            ++report.byAngles;
        }
    if (report.controlPoints > 0)
        report.meanErrorPx = pixelSum / report.controlPoints;
    report.method = report.byAngles == 0   ? AlignmentMethod::ControlPoints
                    : report.byAngles == n ? AlignmentMethod::GimbalAngles
                                           : AlignmentMethod::Mixed;
    return report;
}
