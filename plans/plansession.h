#pragma once

#include "app/appstate.h"
#include "plans/controls.h"
#include "plans/presets.h"

#include <QString>

// The window's behaviour without widgets: the controls as values, the handlers, and the way a
// control that a handler sets runs its own handler at once, but only when its value really
// changes (sliders clamp to their range first). orbisk-plan drives it; the window does the same
// with real widgets.
class PlanSession {
  public:
    // What the window's constructor does after its layout: overlap 30, get, optimize.
    explicit PlanSession(AppState &state, int xoffset = 20, int yoffset = 100);

    // Direct access, as the layout sets controls before anything is connected: no handler runs.
    Controls &controls() { return m_controls; }
    const Controls &controls() const { return m_controls; }
    AppState &state() { return m_state; }

    // Handlers.
    void get();
    void optimize();
    void maxgimbover();
    void kamerachange();
    void kamerachange2();
    void create();
    void loadPreset(const presets::Preset &preset);

    // Controls changed by the user or by a handler; each runs its handler on a real change.
    void setCamera(int index);
    void setApp(int index);
    void setFocal(int index);
    void setZenith(int index);
    void setColumns(int value);
    void setRows(int value);
    void setMaxGimbal(int value);
    void setZoom(int value);
    void setNadir(bool on);
    void setOsmo(bool on);
    void setLinear(bool on);
    void setDistortion(bool on);
    void setPortrait(bool on);
    void setAeb(bool on);

    // What the widgets show.
    QString status;
    QString labelH = QStringLiteral("6");
    QString labelV = QStringLiteral("4");
    QString labelMG = QStringLiteral("30°");
    QString labelZO = QStringLiteral("24mm");
    bool focalEnabled = true;
    bool portraitEnabled = true;
    bool zoomEnabled = true;
    bool zoomLabelEnabled = true;
    bool maxGimbalEnabled = true;
    bool saveJsEnabled = true;
    bool lastCreateMadePlan = false; // the last create ran a generator
    int getRuns = 0;                 // readings so far, nested ones included

  private:
    AppState &m_state;
    Controls m_controls;
    int m_xoffset;
    int m_yoffset;
};
