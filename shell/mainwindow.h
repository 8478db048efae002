#pragma once

#include "plans/controls.h"
#include "preview/previewbackground.h"
#include "shell/mission.h"
#include "theme/dark_theme.h"

#include <QBrush>
#include <QMainWindow>
#include <QPainterPath>
#include <QPen>
#include <QPointer>

class QAction;
class QLabel;

struct AppState;


namespace presets {
struct Preset;
}

namespace Ui {
class MainWindow;
}

// The program's one window and its controller: it owns the controls, the preview's background
// and offsets, and maps the controls onto the shared state. The rules themselves live in the
// logic library; the handlers here read the widgets, call them and show the outcome.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppState &state, QWidget *parent = nullptr);
    ~MainWindow() override;

    AppState &state() const { return m_state; }
    // The controls' current values as the logic reads them.
    Controls controls() const;
    Mission *missionDialog() const { return mission; }
    // How long a folder import runs before its progress dialog shows (and, with it, the event
    // processing that lets the window repaint during the import).
    void setImportProgressDelay(int ms) { importProgressDelay = ms; }

public slots:
    // Control reading and plan dispatch
    void get();
    void kamerachange();
    void kamerachange2();
    void maxgimbover();
    void calc();
    void optimize();
    void create();
    // File and information commands
    void save();
    void saveCSV();
    void saveJavaScript();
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
    // Preview
    void openPano();
    void paintsvg();
    // DJI GO4 presets
    void load_Mavic();
    void load_Mavic_Air();
    void load_M2P();
    void load_M2Z();
    void load_Spark();
    void load_P4P();
    // Coverage check
    void refreshCoverage();
    void closeCoverageGaps();
    void showCoverageGaps(bool on);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildLayout();
    void connectControls();
    void loadPreset(const QString &code);
    void showXmlText();
    int menuBarOffset() const;
    void fitToolBar();
    bool writeText(const QString &path, const QByteArray &bytes);

    AppState &m_state;
    Ui::MainWindow *m_ui;

    dark_theme theme;
    PreviewBackground grafik;  // preview background
    int yoffsetmenu = 0;       // height of a menu bar inside the window, 0 for a native one
    int fs = 4;                // font step added to every font size the program sets
    int xoffset = 0;
    int yoffset = 0;
    QPen pen;
    QBrush brush;
    int h = 0;  // window height at construction; the text pane grows by what it gains
    int tw = 0; // text pane size after the platform adjustment
    int th = 0;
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
    QLabel *coverageField = nullptr;
    QAction *actionShow_coverage_gaps = nullptr;
    QAction *actionClose_coverage_gaps = nullptr;
    QString checkedPlan;
    QPainterPath coverageGaps;

public:
    QLabel *coverageStatusField() const { return coverageField; }
    QAction *showCoverageGapsAction() const { return actionShow_coverage_gaps; }
    QAction *closeCoverageGapsAction() const { return actionClose_coverage_gaps; }
};
