#pragma once

#include "stitch/ptoproject.h"

#include <QString>
#include <QStringList>
#include <QVector>

// How a stitch places its pictures. The gimbal's angles are a few degrees off, so pictures tied to
// each other by control points are moved by Hugin's optimiser; a picture without enough points
// (open sky, water, no neighbour) keeps the gimbal's placement. Each group of tied pictures is then
// turned as a whole to the mean of its gimbal placements: that levels the horizon and keeps the
// compass heading with the errors of many pictures averaged, where an anchor picture would pass its
// own error on to the whole sphere.

enum class AlignmentMethod { ControlPoints, GimbalAngles, Mixed };

struct AlignmentReport {
    AlignmentMethod method = AlignmentMethod::GimbalAngles;
    int pictures = 0;
    int byAngles = 0;       // pictures left at their gimbal placement
    int controlPoints = 0;  // points between the pictures placed by them
    double meanErrorPx = 0; // their mean distance after the optimisation, in the pictures' pixels
    QStringList notes;      // why groups went back to the gimbal's angles

    // "control points", "gimbal angles" or "mixed: 3 pictures by angles".
    QString text() const;
};

struct AlignmentRules {
    int pointsPerPair = 4; // fewer points tie no two pictures: a few stray matches prove nothing
    // A group whose points stay further apart than this after the optimisation (in degrees, so
    // that the rule holds for any picture size) matched something wrong and keeps its gimbal
    // angles; so does one that moved a picture further from its gimbal placement than the gimbal
    // ever errs.
    double meanErrorDeg = 0.5;
    double turnFromGimbalDeg = 10;
    // The angle of view is optimised only when it came from the images' own focal length; one
    // that moves further than this share matched wrongly and is put back.
    double fovChange = 0.15;
};

// Which pictures the optimiser moves.
struct AlignmentPlan {
    QVector<int> group;    // per picture: its group (from 0), or -1 when it keeps the gimbal's angles
    QVector<int> anchors;  // per group: the picture that stays put while the others move
    QStringList variables; // the optimiser's variables: "y3", "p3", "r3", ... and "v0"
};

// Groups the pictures of `project` (placed by the gimbal, control points found and cleaned) by
// their points. `optimiseFov`: the angle of view came from the images' focal length and is moved too.
AlignmentPlan planAlignment(const PtoProject &project, bool optimiseFov, const AlignmentRules &rules = {});

// After the optimiser: turns each group of `optimised` to the mean of its pictures' placements in
// `gimbal`, or puts it back there when its points disagree. `optimised` is edited in place.
AlignmentReport finishAlignment(const PtoProject &gimbal, const AlignmentPlan &plan, PtoProject *optimised,
                                const AlignmentRules &rules = {});

// The mean distance of the control points of `project` as it places its pictures, in degrees and
// in the pictures' pixels: of the points within group `onlyGroup` of `group`, or of every point
// when `group` is empty.
struct PointError {
    double degrees = 0;
    double pixels = 0;
    int count = 0;
};
PointError controlPointError(const PtoProject &project, const QVector<int> &group, int onlyGroup = -1);
