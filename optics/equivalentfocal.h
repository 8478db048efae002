#pragma once

#include "model/plan.h"

#include <optional>

// The angles of view of a rectilinear picture from its 35 mm-equivalent focal length and its size
// in pixels, for cameras the catalogue has no lens for.
//
// "35 mm equivalent" matches the picture's diagonal to the 35 mm frame's (36 x 24 mm, a diagonal
// of 43.27 mm). A picture of w x h pixels then spans W = 43.27 * w / sqrt(w^2 + h^2) mm across and
// H = 43.27 * h / sqrt(w^2 + h^2) mm up, and its angles of view are
//     horizontal = 2 * atan(W / (2 * f35)),   vertical = 2 * atan(H / (2 * f35)).
// A camera that crops its sensor (16:9 from 4:3) and keeps the sensor's f35 gets slightly too wide
// angles this way; the coverage check then errs on the generous side by a few percent.
// Nothing when the focal length or a side is not above 0.
std::optional<AnglesOfView> anglesFromEquivalentFocal(double focal35, int width, int height);

// The diagonal of the 35 mm frame, mm.
inline constexpr double fullFrameDiagonal = 43.266615305567875; // sqrt(36^2 + 24^2)

// The 35 mm-equivalent focal lengths a camera's lens can have: DJI's widest rectilinear lenses
// are about 14 mm, the longest zoom about 1,100 mm. A value outside (65535, the field's largest,
// from a damaged or unset tag) would make frames a few pixels wide and the coverage check of
// them endless.
inline constexpr double minimumLensFocal = 8;
inline constexpr double maximumLensFocal = 1500;
bool isLensFocal(double focal35);
