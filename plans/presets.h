#pragma once

#include "model/appstate.h"

#include <QPointF>
#include <QString>
#include <QVector>

// The six fixed plans of the "DJI GO4" menu. The window runs the widget steps (camera selector,
// maximum-gimbal slider, text pane, status, zoom slider); the plan itself is made here.
namespace presets {

// One picture's direction in degrees: yaw clockwise from the start (0 to 360), pitch up from the
// horizon.
struct Direction {
    double yaw = 0;
    double pitch = 0;
};

struct Preset {
    QString command;          // load_Mavic, ...
    QString menuText;         // "Mavic Pro", ...
    QString code;             // camera code KAMERA takes
    int maxGimbal;            // value the maximum-gimbal slider is set to (then disabled)
    bool disablesZoom;        // the zoom slider and its label end disabled
    QVector<Direction> table; // the pictures in plan order
};

// In menu order: MAV, AIR, HAS, ZOO, SPA, X4S.
const QVector<Preset> &all();
// The preset of a camera code, or nullptr.
const Preset *byCode(const QString &code);

// Points appended for the zenith choice (index 0..3). "9 Zenith" gets the computed plans' ring:
// eight pictures at pitch 75 every 45 degrees, then the top.
QVector<Direction> zenithExtension(int zenithIndex);

// Step 1: the camera code, before the window moves the camera selector.
void selectCamera(AppState &s, const Preset &p);

// The plan of the table and the zenith extension for the state's options and optics; its
// header is the short "DJI GO4" one when the state's pattern is "DJI GO4".
Plan presetPlan(const AppState &s, const Preset &p);

// Steps after the camera and the slider are set: default file name, GRID_DIRECTION "DJI GO4",
// and the plan on show.
void makePlan(AppState &s, const Preset &p);

// Status text the window shows afterwards.
inline constexpr char statusText[] = QT_TRANSLATE_NOOP("Presets", "DJI GO4");

} // namespace presets
