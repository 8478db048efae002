#pragma once

// Temporary: the declaration of the Hugin project writer, whose implementation comes with its
// own branch (plans/huginproject.cpp). Until it lands nothing calls it.

#include "model/plan.h"

#include <QString>
#include <QStringList>

// A Hugin project placing the imported shots of `plan` in order: one rectilinear lens with
// the plan's horizontal angle of view (plan.optics.horizontalField), each image's size from
// the shot (Shot::pixelWidth/pixelHeight, else the plan's optics pixel size), yaw, pitch and
// roll from the shot; `imageFiles[i]` is the file name the project gives the i-th imported
// shot, relative to the project's folder. An equirectangular 360 x 180 output.
QString huginProject(const Plan &plan, const QStringList &imageFiles);
