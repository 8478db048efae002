#pragma once

#include "model/appstate.h"

#include <QString>

// The lens controls the optics read directly (the window passes its widgets' values).
struct LensControls {
    int focalIndex = 0; // focal selector item (X5, X5S)
    int zoom = 24;      // zoom slider, 35 mm-equivalent mm (ZOO, FUL, X7)
    int overlap = 30;   // overlap spin box, percent
};

struct CameraRecord;

// Sensor sides, pixel sizes and ratio text of `cam`, after the square-crop and portrait
// exchanges (Distortion 1:1 wins over portrait).
void applySensor(AppState &s, const CameraRecord &cam);

// Derives CROP, FOCAL, the sensor sides, pixel sizes, RATIO, MAXGIMB, CUT, FOH and FOV from the
// camera KAMERA names. With no catalogue entry the camera values stay as they were.
void deriveOptics(AppState &s, const LensControls &lens);

// deriveOptics, then the maximum-gimbal override: MAXGIMB leaves equal to MAXGIMBOVER.
void calc(AppState &s, const LensControls &lens);

// What Optimize proposes for the count sliders.
struct CountSuggestion {
    int aho = 0;     // pictures per row, as computed
    int ave = 0;     // rows, as computed
    int maxGimb = 0; // maximum-gimbal slider value
    // The same, clamped to the sliders' ranges as the sliders will hold them.
    int ahoSlider() const;
    int aveSlider() const;
    int maxGimbSlider() const;
};

// Optimize's logic: deriveOptics, reset the gimbal override, and the suggested counts.
CountSuggestion optimizeCounts(AppState &s, const LensControls &lens);

// "Optimize camera X3, estimated size 17148x8042, FOH 83.97° FOV 67.14°"
QString optimizeStatus(const AppState &s);

// Slider ranges of the count, gimbal and zoom controls.
namespace ranges {
constexpr int ahoMin = 6, ahoMax = 25;
constexpr int aveMin = 3, aveMax = 12;
constexpr int maxGimbMin = 0, maxGimbMax = 70;
constexpr int zoomMin = 24, zoomMax = 75;
constexpr int overlapMin = 20, overlapMax = 40;
} // namespace ranges
