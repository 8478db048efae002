#pragma once

#include "model/appstate.h"
#include "model/controls.h"
#include "optics/optics.h"

#include <QString>

#include <functional>

LensControls lensControls(const Controls &c);

// Number of zenith pictures of a zenith selector index.
int zenithCount(int zenithIndex);

// What the control reader leaves on the widgets besides the Linear box.
struct GetOutcome {
    bool focalEnabled = false;    // comboBox_F
    bool portraitEnabled = false; // checkBox_MavP (its check state is never touched)
    bool zoomEnabled = false;     // verticalSlider_ZO and label_ZO
    QString zoomLabel;            // label_ZO's new text; empty: leave the label as it is
    QString labelH;
    QString labelV;
};

// The control reader `get` up to its calc (steps 1 to 14): copies the controls into the state and
// derives the optics. The app choice puts the Linear box in the state the app calls for through
// `setLinearBox`, at the point where the reading does it; in the window that call runs a nested
// reading when the box really changes. The caller then repaints and shows getStatus().
GetOutcome readControls(AppState &s, const Controls &c, const std::function<void(bool)> &setLinearBox);

// "CAM X3 APP skarvelSpherical GIMBAL drone ZENITH 0" (the selector index, not the count).
QString getStatus(const AppState &s);

// maxgimbover: stores the slider's value as the override and recomputes the optics.
void maxgimbover(AppState &s, const Controls &c);

QString maxGimbalLabel(int value); // "30°"
QString zoomLabel(int value);      // "24mm"

// Which generator a pattern calls for.
enum class Generator { None, UpDown, LeftRight };
struct Dispatch {
    Generator generator = Generator::None;
    bool saveJsEnabled = false; // "Save JS ..." after the plan
};
Dispatch dispatchFor(const QString &gridDirection, int app, const QString &gimbal);

struct CreateOutcome {
    bool cameraKnown = false; // false: KAMERA has no catalogue entry and create does nothing
    bool generatorRan = false;
    bool saveJsEnabled = false;
};

// The plan dispatcher `create` without its widget steps: the sensor values of KAMERA again
// (the focal list value is not read afresh, the zoom slider is), then the generator of the
// pattern with the counts AHO and AVE.
CreateOutcome createPlan(AppState &s, const Controls &c);

// Status texts of create; the last is the one left visible.
inline constexpr char createStartStatus[] = QT_TRANSLATE_NOOP("PlanControls", "Create file...");
inline constexpr char createdStatus[] =
    QT_TRANSLATE_NOOP("PlanControls", "XML file created in your home folder");
QString createStatus(const AppState &s); // "Simulate camera X3 skarvelSpherical No AEB"
