#pragma once

#include "coverage/coverage.h"
#include "import/folderimport.h"
#include "mission/djiwaypointmission.h"
#include "mission/missionplace.h"
#include "model/appstate.h"
#include "model/controls.h"
#include "plans/presets.h"
#include "session/cardoutput.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// What the window's controls show: their values, the texts beside them and which of them can be
// used. The window copies it onto its widgets; orbisk-plan and the tests read it directly.
struct ControlView {
    Controls values;
    QString labelH = QStringLiteral("6");
    QString labelV = QStringLiteral("4");
    QString labelMG = QStringLiteral("30°");
    QString labelZO = QStringLiteral("24mm");
    bool focalEnabled = true;
    bool portraitEnabled = true;
    bool zoomEnabled = true;      // the zoom slider
    bool zoomLabelEnabled = true; // its label, which the start-up leaves disabled on its own
    bool maxGimbalEnabled = true;
    bool saveJsEnabled = true; // "Save JS ..." in the file menu and the toolbar
    // The two mission saves: a plan on show that an aircraft can fly (not the hand-held gimbal's).
    bool missionsEnabled = false;
};
Q_DECLARE_METATYPE(ControlView)

// What the text pane shows; the window picks the font for each.
enum class PaneText {
    Plan,    // the plan's XML
    Help,    // the help text
    Message, // a message in its place (an import that found no images)
};
Q_DECLARE_METATYPE(PaneText)

// The coverage check of the plan on show, or why there is none.
struct CoverageState {
    std::optional<coverage::Report> report;
    QString why; // when there is no report
};
Q_DECLARE_METATYPE(CoverageState)

// A waypoint mission of the plan on show, or why there is none (bytes empty then).
struct MissionResult {
    QByteArray bytes;  // Litchi's CSV or DJI's KMZ
    QStringList notes; // pictures left out, settings to make on the aircraft
    QString error;
    // What the file flies, read back from its bytes: waypoints, pictures, the estimated time in
    // the air, and a warning when that is longer than the aircraft's usual flight.
    QString summary;
};

// The one controller of the planner, shared by the window and orbisk-plan: it holds the controls
// as values and runs the cascade a user action sets off. A control that an action sets runs its
// own handler at once, but only when its value really changes (sliders clamp to their range
// first), exactly as a widget's signal would; so the nested readings (the Linear box put back by
// the app choice, the count sliders moved by the count suggestion) happen here and nowhere else.
//
// Every public action is one user step. While it runs, statusChanged and textChanged follow each
// new status or text at once (the last one is what stays visible); when the outermost action
// ends, controlsChanged carries the controls as they now stand, previewChanged says the preview
// has something new to draw, and coverageChanged follows a new plan or lens (only while something
// listens to it: the check takes time).
class PlanSession : public QObject {
    Q_OBJECT
  public:
    // What the window's constructor does after its layout: overlap 30, a reading, a count
    // suggestion.
    explicit PlanSession(AppState &state, QObject *parent = nullptr);

    const AppState &state() const { return m_state; }
    const ControlView &view() const { return m_view; }
    const QString &status() const { return m_status; }
    const QString &paneText() const { return m_paneText; }
    PaneText paneKind() const { return m_paneKind; }
    // The check of the plan on show as last announced (computed now if nothing listens).
    CoverageState coverage() const;

    // The texts the save commands write: the text pane's (the plan's XML, or what shows in its
    // place), the last column or row plan's CSV, the last row plan's flight script.
    QString xmlText() const { return m_paneText; }
    QString csvText() const;
    QString scriptText() const;

    // orbisk-plan: every control as given, then a reading and a count suggestion, as a change of
    // app does. No control's own handler runs.
    void applyControls(const Controls &controls);

    // The controls, one action each; each runs its handler on a real change.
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

    // "Optimize": the suggested counts on the sliders.
    void optimize();
    // "Create XML": the plan of the pattern; false when the controls make none.
    bool create();
    // A preset of the DJI GO4 menu by its camera code ("MAV", ...); an unknown code does nothing.
    void loadPreset(const QString &code);
    void loadPreset(const presets::Preset &preset);
    // The help text in the text pane; "Save XML ..." then writes it.
    void showHelp(const QString &text);
    // "Create XML from Exif..." on an accepted folder; the caller gives progress and the warning.
    ImportResult importFolder(const QString &folder, const ImportHooks &hooks = {});
    // What importFolder does with its result, for images read elsewhere (a panorama of a memory
    // card, see panoramaImport): the plan, the camera, the status and the text as a folder import.
    void applyImportResult(const QString &folder, const ImportResult &result);
    // How a memory card's panoramas start: the state and the controls as they stand.
    CardStart cardStart() const;
    // Appends pictures that close the plan's coverage gaps; returns how many.
    int closeCoverageGaps();
    // Where the XML save dialog starts: the folder of the last save while it exists, else the
    // working folder. A save that was not cancelled remembers that start folder.
    QString xmlSaveFolder() const;
    void xmlSaveChosen(const QString &startFolder);

    // Where the mission dialog starts: where an imported plan on show was shot (facing north, as
    // its yaw is a compass heading), otherwise the place the last mission of this run used.
    MissionPlace missionPlace() const;
    // The aircraft of the plan's camera that a DJI mission is written for, or nullptr.
    const mission::Aircraft *djiAircraft() const;
    // The plan on show holds pictures that close its coverage gaps: a mission may fly only those.
    bool hasGapPictures() const;
    // Whether a mission flies only those unless the user says otherwise: for an import, whose
    // other pictures are on the card already.
    bool gapsOnlyByDefault() const;
    // The missions of the plan on show; the place becomes the last used when it can be flown.
    // `gapsOnly` flies only the pictures that close the gaps (when the plan has none, all of them);
    // without it, as gapsOnlyByDefault() says.
    MissionResult litchiMissionOf(const MissionPlace &place, std::optional<bool> gapsOnly = std::nullopt);
    // The KMZ is in the dialect of the aircraft's app unless `app` names one.
    MissionResult djiMissionOf(const MissionPlace &place,
                               const std::optional<mission::DroneEnum> &given = std::nullopt,
                               std::optional<bool> gapsOnly = std::nullopt,
                               std::optional<mission::DjiApp> app = std::nullopt);

  signals:
    void controlsChanged(const ControlView &view);
    void statusChanged(const QString &text);
    void textChanged(const QString &text, PaneText kind);
    void previewChanged();
    void coverageChanged(const CoverageState &coverage);

  private:
    // Marks one action; the outermost one announces the controls, the preview and the coverage
    // when it ends.
    class Step {
      public:
        explicit Step(PlanSession *session) : m_session(session) { ++m_session->m_depth; }
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

      private:
        PlanSession *m_session;
    };

    // The cascade (the first design's handlers: get, optimize, maxgimbover, kamerachange,
    // kamerachange2).
    void readControls();
    void suggestCounts();
    void maxGimbalChanged();
    void patternChanged();
    void cameraChanged();

    void setStatus(const QString &text);
    void showPane(const QString &text, PaneText kind);
    void showPlan();
    void planChanged();
    void announceCoverage();
    bool missionsPossible() const;
    // The plan a mission flies, or an error when there is none; remembers a flyable place.
    std::optional<Plan> missionPlan(const MissionPlace &place, std::optional<bool> gapsOnly, QString *error);

    AppState &m_state;
    Controls m_controls;
    ControlView m_view;
    QString m_status;
    QString m_paneText;
    PaneText m_paneKind = PaneText::Help;
    int m_depth = 0;
    bool m_previewChanged = false;
    // What the last announced check was of: the plan's version and the lens.
    quint64 m_planVersion = 0;
    QString m_checkedKey;
    CoverageState m_coverage;
    MissionPlace m_missionPlace{0, 0, 30, 0, 1};
};
