#pragma once

#include "model/plan.h"

#include <QString>
#include <QStringList>

// A Hugin project (.pto) of an imported plan: the images named, sized and placed, ready for
// Hugin's stitcher or nona to render.

// A Hugin project placing the imported shots of `plan` in order: one rectilinear lens with
// the plan's horizontal angle of view (plan.optics.horizontalField), each image's size from
// the shot (Shot::pixelWidth/pixelHeight, else the plan's optics pixel size), yaw, pitch and
// roll from the shot; `imageFiles[i]` is the file name the project gives the i-th imported
// shot, relative to the project's folder. An equirectangular 360 x 180 output.
// An import that takes its images' angles (Plan::imageAngles: a camera without a catalogue row,
// one that zooms or changes lenses, a fixed lens the images say is another) gives each image its
// own (Shot::angles, else the plan's) in place of the optics', as the coverage check does: an
// image whose size and angle differ from the first image's gets its own v, the others link to
// the first's lens (v=0). A camera without a row whose images give no angles gets no project.
//
// Empty when no project can be written (huginProjectProblem says why). Numbers are written in
// the C locale; the text holds the names as given, to be saved as UTF-8.
QString huginProject(const Plan &plan, const QStringList &imageFiles);

// Why huginProject(plan, imageFiles) writes nothing, in a phrase ("no imported images", "the
// file name 'a"b.jpg' holds a double quote, which a Hugin project cannot name"); empty when it
// writes a project.
QString huginProjectProblem(const Plan &plan, const QStringList &imageFiles);

// The output's size: the pictures' own pixels per degree across 360 x 180 degrees, 2:1, capped
// at huginOutputWidthLimit.
struct HuginOutputSize {
    int width = 0;
    int height = 0;
};
HuginOutputSize huginOutputSize(double pixelsPerDegree);

// The output size huginProject(plan, ...) gives: that of its sharpest picture's pixels per degree.
// 0 x 0 when no project can be written.
HuginOutputSize huginProjectOutputSize(const Plan &plan);

// A full sphere at this width holds about 134 megapixels (half a gigabyte as 8-bit RGBA) already,
// the first stitch of a default project should fit a desktop's memory; sharper ones are one
// setting away in Hugin's stitcher.
inline constexpr int huginOutputWidthLimit = 16384;
