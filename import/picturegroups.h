#pragma once

#include "model/plan.h"

#include <QString>
#include <QVector>

#include <optional>

// How pictures one camera took one after another fall into groups, as a photographer means them:
// a panorama is taken from one place while the aircraft turns; pictures taken along a line (a
// mapping grid, a hyperlapse) are a mapping run; pictures from one place in one direction are a
// burst. Only a panorama is checked for coverage.

enum class GroupKind { Panorama, MappingRun, Burst, Single };

// "panorama", "mapping run", "burst", "single": the summary's kind column.
QString groupKindText(GroupKind kind);

// What grouping needs of one picture.
struct GroupedPicture {
    std::optional<qint64> time;          // its capture time (or an undated one's neighbour's)
    std::optional<GeoPosition> position; // none when the image has none, or says 0/0
    std::optional<double> heading;       // the camera's compass heading, when the image says it
};

struct GroupingRules {
    int gapSeconds = 30; // a longer pause starts a new group
    // Pictures of one place lie within this many metres of the place's mean, in three dimensions
    // (the height is the barometric height above take-off). A hovering DJI aircraft holds its
    // place to about 1.5 m across and 0.5 m in height on GNSS alone, so its pictures lie within
    // 3 m of each other; 5 m leaves room for a gust, while a mapping grid's pictures stand 3 m or
    // more apart and a second panorama at another height is tens of metres away.
    double stationMetres = 5;
    // Headings that span at least this arc of the circle make a panorama: a burst or a hyperlapse
    // from one spot holds its heading within a few degrees; a sweep over a third of the horizon
    // is meant to be stitched.
    double turnDegrees = 120;
    int minimumPictures = 6; // smaller groups are single pictures
};

struct PictureGroup {
    GroupKind kind = GroupKind::Single;
    QVector<int> pictures; // indices into the pictures given, in their order
};

// Groups pictures given in time order. Every picture is in exactly one group; pictures of
// groups smaller than the minimum come as one Single group each run.
QVector<PictureGroup> groupPictures(const QVector<GroupedPicture> &pictures, const GroupingRules &rules);

// Whether a position is a real one: DJI writes 0/0 before the aircraft has a GNSS fix.
bool isKnownPosition(const GeoPosition &position);

// The arc of the circle the headings span: 360 less the widest gap between neighbours; 0 for
// fewer than two.
double headingSpread(QVector<double> headings);
