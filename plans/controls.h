#pragma once

#include "app/appstate.h"
#include "optics/optics.h"

#include <QString>

#include <functional>

// The values of the window's controls that the control reader and the plan dispatcher use.
// The window fills one from its widgets; orbisk-plan and the tests hold one of their own.
struct Controls {
    int camera = 0;          // comboBox_D: CAM() index
    int app = 3;             // comboBox_P: 0 Litchi up down .. 4 skarvel split
    int focal = 0;           // comboBox_F: I_F() index
    int zenith = 0;          // comboBox_Z: 0, 2, 5, 9 zenith pictures
    int h = 6;               // horizontalSlider_H
    int v = 3;               // verticalSlider_V
    int mg = 30;             // verticalSlider_MG
    int zoom = 24;           // verticalSlider_ZO
    int overlap = 20;        // spinBoxCut as the layout builds it; the window's constructor sets 30
    bool nadir = true;       // checkBox_nadir
    bool osmo = false;       // checkBox_O
    bool linear = false;     // checkBox_lin
    bool distortion = false; // checkBox_dis
    bool portrait = false;   // checkBox_MavP
    bool aeb = false;        // checkBox_AEB
};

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
inline constexpr char createdStatus[] = QT_TRANSLATE_NOOP("PlanControls", "XML file created in your home folder");
QString createStatus(const AppState &s); // "Simulate camera X3 skarvelSpherical No AEB"
