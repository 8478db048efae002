#pragma once

#include "render/panoloader.h"
#include "render/previewbackground.h"
#include "session/plansession.h"
#include "shell/mission.h"
#include "theme/dark_theme.h"

#include <QBrush>
#include <QMainWindow>
#include <QPainterPath>
#include <QPen>
#include <QPointer>

#include <future>

class QAction;
class PreviewWidget;
class CoverageStatusField;

struct AppState;

namespace presets {
struct Preset;
}

namespace Ui {
class MainWindow;
}

// The program's one window: it owns the widgets and the preview's background. Every
// control is forwarded to the plan session, the one controller it shares with orbisk-plan, and the
// window shows what the session announces; it holds no planning rule of its own.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(AppState &state, QWidget *parent = nullptr);
    // background: the preview's picture, being decoded elsewhere as the window is built.
    MainWindow(AppState &state, std::shared_future<QImage> background, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The preview's own picture, decoded as `policy` says: deferred, when first drawn; async, on
    // another core while the window is built.
    static std::shared_future<QImage> defaultBackground(std::launch policy = std::launch::deferred);

    AppState &state() const { return m_state; }
    PlanSession &session() const { return *m_session; }
    Mission *missionDialog() const { return mission; }
    // Where the preview's top-left corner is drawn in the window.
    QPoint previewOrigin() const;
    // How long a folder import runs before its progress dialog shows (and, with it, the event
    // processing that lets the window repaint during the import).
    void setImportProgressDelay(int ms) { importProgressDelay = ms; }

  public slots:
    // File and information commands
    void save();
    void saveCSV();
    void saveJavaScript();
    // The waypoint missions of the plan on show: the place dialog, the save dialog, the file.
    void saveLitchi();
    void saveDJI();
    void onHelp();
    void onAbout();
    void onMission();
    void onSkarvel();
    void skarvelAPP();
    void TolvaneAPP();
    void DroneBlocksAPP();
    void LitchiAPP();
    void Equi2Cube();
    void Cube2Equi();
    // Folder import
    void exif();
    // Memory card import
    void importCard();
    // Preview
    void openPano();
    void paintsvg();
    // Coverage check
    void closeCoverageGaps();
    void showCoverageGaps(bool on);

  protected:
    bool event(QEvent *event) override;

  private:
    void buildLayout();
    static void keepTextsWhole(QWidget *area);
    void connectControls();
    void fitToolBar();
    // Shows what the session announces; the widgets' own signals are blocked meanwhile, so that
    // showing a value never reads as a user's change.
    void showControls(const ControlView &view);
    void showText(const QString &text, PaneText kind);
    void showCoverage(const CoverageState &coverage);
    bool writeText(const QString &path, const QByteArray &bytes);
    enum class MissionKind { Litchi, Dji };
    // Asks where the plan on show flies and saves its mission; a reshoot offers only the pictures
    // that close the gaps, ticked.
    void saveMission(MissionKind kind, bool reshoot = false);
    // "Reshoot gaps ..." of the card dialog: the panorama opened, its gaps closed, their mission.
    void reshootPanorama(const CardPanorama &panorama, MissionKind kind);
    // The picture as the preview's background, or its warning (over `warningParent`).
    void showBackground(const PanoLoadResult &picture, QWidget *warningParent);
    // A stitched sphere is as wide as its pictures' detail asks; the preview shows it this wide at
    // most.
    static constexpr int kStitchedBackgroundWidth = 4096;

    AppState &m_state;
    Ui::MainWindow *m_ui;
    PlanSession *m_session = nullptr;
    PreviewWidget *m_preview = nullptr;

    dark_theme theme;
    PreviewBackground grafik;  // preview background
    int fs = 4;                // font step added to every font size the program sets
    QPointer<Mission> mission; // the mission-code dialog last opened
    // The last message the program itself put in the status line. Hovering a menu entry shows the
    // entry's status tip over it and, when the pointer leaves, Qt sends an empty tip; that brings
    // this message back instead of leaving the line blank.
    QString statusMessage;
    bool showingStatusTip = false;
    int importProgressDelay = 500;

    // Coverage check of the plan on show: the permanent status field, the View menu's entries,
    // and the gaps as drawn, kept until the plan or the lens changes.
    void setupCoverage();
    CoverageStatusField *coverageField = nullptr;
    QAction *actionShow_coverage_gaps = nullptr;
    QAction *actionClose_coverage_gaps = nullptr;
    QPainterPath coverageGaps;

  public:
    CoverageStatusField *coverageStatusField() const { return coverageField; }
    QAction *showCoverageGapsAction() const { return actionShow_coverage_gaps; }
    QAction *closeCoverageGapsAction() const { return actionClose_coverage_gaps; }
};
