#pragma once

#include "app/appstate.h"
#include "import/folderimport.h"
#include "plans/controls.h"
#include "plans/presets.h"

#include <QObject>
#include <QString>

// What the window's controls show: their values, the texts beside them and which of them can be
// used. The window copies it onto its widgets; orbisk-plan and the tests read it directly.
struct ControlView {
    Controls values;
    QString labelH;
    QString labelV;
    QString labelMG;
    QString labelZO;
    bool focalEnabled = true;
    bool portraitEnabled = true;
    bool zoomEnabled = true;      // the zoom slider
    bool zoomLabelEnabled = true; // its label, which the start-up leaves disabled on its own
    bool maxGimbalEnabled = true;
    bool saveJsEnabled = true; // "Save JS ..." in the file menu and the toolbar
};
Q_DECLARE_METATYPE(ControlView)

// The one controller of the planner, shared by the window and orbisk-plan: it holds the controls
// as values and runs the cascade a user action sets off. A control that a handler sets runs its
// own handler at once, but only when its value really changes (sliders clamp to their range
// first), exactly as a widget's signal would; so the nested readings (the Linear box put back by
// the app choice, the count sliders moved by optimize) happen here and nowhere else.
//
// Every public action is one user step. While it runs, statusChanged and textChanged follow each
// new status or text at once (the last one is what stays visible); when the outermost action
// ends, controlsChanged carries the controls as they now stand and previewChanged says the
// preview has something new to draw.
class PlanSession : public QObject {
    Q_OBJECT
  public:
    // What the window's constructor does after its layout: overlap 30, get, optimize.
    explicit PlanSession(AppState &state, QObject *parent = nullptr);

    // Direct access, as the layout sets controls before anything is connected: no handler runs.
    Controls &controls() { return m_controls; }
    const Controls &controls() const { return m_controls; }
    AppState &state() { return m_state; }
    const AppState &state() const { return m_state; }
    ControlView view() const;

    // Handlers.
    void get();
    void optimize();
    void maxgimbover();
    void kamerachange();
    void kamerachange2();
    void create();
    void loadPreset(const presets::Preset &preset);
    // A preset by its camera code ("MAV", ...); an unknown code does nothing.
    void loadPreset(const QString &code);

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
    // The overlap box has no handler: the next reading takes its value.
    void setOverlap(int percent);

    // The help text in the text pane; the state keeps it as the text a save writes.
    void showHelp(const QString &text);
    // "Create XML from Exif..." on an accepted folder. The camera selector and the maximum-gimbal
    // slider take part through this controller; the caller gives progress and the warning.
    ImportResult importFolder(const QString &folder, ImportHooks hooks = {});
    // Appends pictures that close the plan's coverage gaps; returns how many.
    int closeCoverageGaps();
    // Where the XML save dialog starts: the folder of the last save while it exists, else the
    // working folder. A save that was not cancelled remembers that start folder.
    QString xmlSaveFolder() const;
    void xmlSaveChosen(const QString &startFolder);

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

  signals:
    void controlsChanged(const ControlView &view);
    void statusChanged(const QString &text);
    // The text pane's new text; fontFamily empty: the pane keeps its font. pointSize is the
    // size before the window's own font step.
    void textChanged(const QString &text, const QString &fontFamily, int pointSize);
    void previewChanged();

  private:
    // Marks one action; the outermost one announces the controls and the preview when it ends.
    class Step {
      public:
        explicit Step(PlanSession *session) : m_session(session) { ++m_session->m_depth; }
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

      private:
        PlanSession *m_session;
    };

    void setStatus(const QString &text);
    void showPlanText();

    AppState &m_state;
    Controls m_controls;
    int m_depth = 0;
    bool m_previewChanged = false;
};
