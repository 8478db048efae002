/*
 * Drives the main window as a user would, through its named child widgets and actions, and checks
 * what the widgets show, what lands in the AppState they share and what the save commands write to
 * disk. Before each test function or data row a fresh state, a dialog double and a window are
 * built in that order, and afterwards the window goes first and the real desktop hooks return.
 * Tests set the double's next path, trigger an action, then read files, status bar and recorded
 * messages. One test runs a separate PlanSession through the same random steps and compares both
 * sides. The failing-save tests use POSIX limits and pipes.
 */
#include "fullfilesystem.h"

#include "model/appstate.h"
#include "optics/catalogue.h"
#include "plans/flightscript.h"
#include "plans/presets.h"
#include "plans/xmlwriter.h"
#include "session/plansession.h"
#include "shell/desktop.h"
#include "shell/helptext.h"
#include "shell/mainwindow.h"
#include "shell/mission.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUrlQuery>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Answers the window's dialogs in place of a person and records what it was asked.
struct DesktopDouble {
    // Answer given to both the save and the open dialog. An empty string stands for a cancelled
    // dialog, so a test has to set it before it triggers a command that asks for a file.
    QString nextPath;
    QStringList captions;
    QStringList proposed;
    QStringList messages; // "title|text"
    QList<QUrl> urls;

    // The lambdas capture this, so the double must stay at the same address for as long as the
    // hooks are installed. TestMainWindowCommands therefore keeps it as a member and puts the
    // system desktop back in cleanup().
    void install() {
        Desktop &d = desktop();
        d.saveFileName = [this](QWidget *, const QString &caption, const QString &path) {
            captions << caption;
            proposed << path;
            return nextPath;
        };
        // Open dialogs share the save handler, so their captions and start paths land in the same
        // lists, in call order.
        d.openFileName = d.saveFileName;
        d.information = [this](QWidget *, const QString &title, const QString &text) {
            messages << title + QLatin1Char('|') + text;
        };
        d.warning = d.information;
        d.openUrl = [this](const QUrl &url) { urls << url; };
    }
};

// Returns a marker instead of an empty array when the file can't be opened, so a comparison tells
// a missing file from an empty one.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Qt Test runs the private slots in the order they are declared here. A slot ending in _data fills
// the rows for the slot of the same name, and init() and cleanup() surround each row, so no row
// sees the window of the one before.
class TestMainWindowCommands : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startupState();
    void planShowsInTheTextPane();
    void linearBoxAfterEveryClick_data();
    void linearBoxAfterEveryClick();
    void presetWidgetSteps();
    void agreesWithTheController_data();
    void agreesWithTheController();

    void saveXmlWritesLatin1AndEdits();
    void saveXmlStartFolder();
    void saveCsvAndScript();
    void failedSaveIsReportedAndKeepsTheOldFile();
    void fullFileSystemIsReportedAndKeepsTheOldFile_data();
    void fullFileSystemIsReportedAndKeepsTheOldFile();
    void namedPipeIsNeverReplaced();
    void cancelledSaveChangesNothing();
    void helpResetsTheText();
    void oneMissionDialogAtATime();
    void informationBoxesAndLinks();
    void refusedBackgroundKeepsTheOldOne_data();
    void refusedBackgroundKeepsTheOldOne();

  private:
    // Looks a widget or action up by type and object name. A wrong name ends the whole run through
    // qFatal with that name in the output, so callers can use the result without a null check.
    template <typename T> T *child(const char *name) {
        T *c = m_window->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no child %s", name);
        return c;
    }
    QString status() { return m_window->statusBar()->currentMessage(); }

    // The window works on this object itself: tests read the effect of a click straight from it.
    // It has to outlive the window, which cleanup() deletes while the state is still there.
    AppState m_state;
    MainWindow *m_window = nullptr;
    DesktopDouble m_desktop;
    // One folder for the whole run, shared by all tests as the documents folder. Tests that write
    // files make their own QTemporaryDir instead, so their directory listings hold nothing
    // foreign.
    QTemporaryDir m_docs;
};

void TestMainWindowCommands::initTestCase() {
    // Registers the images resource before the first window is built. The explicit call matters
    // when the resource is linked from a static library, where the linker can drop its automatic
    // registration.
    Q_INIT_RESOURCE(images);
}

void TestMainWindowCommands::init() {
    // The clock stands still at 1 March 2026, 14:05:09, so file names that contain the date can be
    // compared as text: saveXmlStartFolder() expects 01-03-2026.
    m_state = AppState::startValues(fixedClock(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9))));
    m_state.SYSTEM = QStringLiteral("Linux");
    m_state.mydocs = m_docs.path();
    // Assigning a new double empties the lists and the next path of the previous test. It must be
    // installed again because the hooks were reset in cleanup(), and this happens before the
    // window exists so that no real dialog can open.
    m_desktop = DesktopDouble();
    m_desktop.install();
    m_window = new MainWindow(m_state);
}

void TestMainWindowCommands::cleanup() {
    delete m_window;
    m_window = nullptr;
    // Drops the lambdas that point to m_desktop, so nothing outside this object keeps calling into
    // it.
    desktop() = Desktop::system();
}

void TestMainWindowCommands::startupState() {
    // The controller's start values are its own test's business; here the widgets show them.
    QCOMPARE(child<QSlider>("horizontalSlider_H")->value(), 6);
    QCOMPARE(child<QSlider>("verticalSlider_V")->value(), 3);
    QCOMPARE(child<QSlider>("verticalSlider_MG")->value(), 30);
    QCOMPARE(child<QSlider>("verticalSlider_ZO")->value(), 24);
    QCOMPARE(child<QLabel>("label_H")->text(), QStringLiteral("6"));
    QCOMPARE(child<QLabel>("label_V")->text(), QStringLiteral("3"));
    QCOMPARE(child<QLabel>("label_MG")->text(), QStringLiteral("30°"));
    QCOMPARE(child<QLabel>("label_ZO")->text(), QStringLiteral("24mm"));
    QVERIFY(!child<QComboBox>("comboBox_F")->isEnabled());
    QVERIFY(!child<QCheckBox>("checkBox_MavP")->isEnabled());
    QVERIFY(!child<QSlider>("verticalSlider_ZO")->isEnabled());
    QVERIFY(!child<QLabel>("label_ZO")->isEnabled());
    QVERIFY(!child<QAction>("actionSave_JavaScript")->isEnabled());
    QVERIFY(child<QSlider>("verticalSlider_MG")->isEnabled());
    QCOMPARE(child<QTextEdit>("textEdit")->toPlainText(), helpText());
    QCOMPARE(status(),
             QStringLiteral("Optimize camera X3, estimated size 17148x8042, FOH 83.97° FOV 67.14°"));
}

// Changing the app box alone builds a plan; no create command is needed. The pane, the session
// text and a fresh rendering of m_state.plan must then be the same. The script action follows the
// app: still disabled for index 1, enabled for index 3.
void TestMainWindowCommands::planShowsInTheTextPane() {
    child<QComboBox>("comboBox_P")->setCurrentIndex(1);
    auto *pane = child<QTextEdit>("textEdit");
    const QString xml = m_window->session().xmlText();
    QVERIFY(xml.startsWith(QStringLiteral("<?xml")));
    QCOMPARE(xml, planXml(m_state.plan));
    QCOMPARE(pane->toPlainText(), xml);
    // The session's plan font with the window's font step.
    QCOMPARE(pane->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(pane->font().pointSize(), 14);
    QCOMPARE(status(), QStringLiteral("Simulate camera X3 Litchi No AEB"));
    QVERIFY(!child<QAction>("actionSave_JavaScript")->isEnabled());
    child<QComboBox>("comboBox_P")->setCurrentIndex(3);
    QVERIFY(child<QAction>("actionSave_JavaScript")->isEnabled());
}

void TestMainWindowCommands::linearBoxAfterEveryClick_data() {
    QTest::addColumn<int>("app");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("spaceBar");
    // Indexed by the position in the app box: apps 0 and 2 hold the linear box checked, while 1, 3
    // and 4 hold it unchecked. With mouse and space bar that makes ten rows.
    const bool checkedFor[] = {true, false, true, false, false};
    for (int app = 0; app < 5; ++app) {
        QTest::addRow("app %d, mouse", app) << app << checkedFor[app] << false;
        QTest::addRow("app %d, space bar", app) << app << checkedFor[app] << true;
    }
}

// The app decides the linear box, so each click must end with the box and options.raster where
// they were. Eight clicks in a row cover odd and even counts; a box that simply toggled would
// already be wrong after the first one.
void TestMainWindowCommands::linearBoxAfterEveryClick() {
    QFETCH(int, app);
    QFETCH(bool, checked);
    QFETCH(bool, spaceBar);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    child<QComboBox>("comboBox_P")->setCurrentIndex(app);
    auto *box = child<QCheckBox>("checkBox_lin");
    QCOMPARE(box->isChecked(), checked);
    const QString raster = checked ? QStringLiteral("linear") : QStringLiteral("spherical");

    // A check box reacts only to clicks on its indicator and label, and QTest::mouseClick aims at
    // the widget's centre by default, which can be empty space in a wide box. The style is asked
    // for the indicator's rectangle so the click lands whatever the platform's look.
    QStyleOptionButton option;
    option.initFrom(box);
    const QPoint indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    for (int click = 1; click <= 8; ++click) {
        if (spaceBar) {
            // Key presses are a matter of focus, so the box takes it anew before each one.
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
        } else {
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator);
        }
        QVERIFY2(box->isChecked() == checked, qPrintable(QStringLiteral("after click %1").arg(click)));
        QCOMPARE(m_state.options.raster, raster);
    }
}

void TestMainWindowCommands::presetWidgetSteps() {
    child<QComboBox>("comboBox_D")->setCurrentIndex(8); // ZOO, zoom slider enabled
    QVERIFY(child<QSlider>("verticalSlider_ZO")->isEnabled());
    // The camera box already stands at 8, so its index doesn't change and it sends no change
    // signal. The preset must still set the gimbal limit to 13, lock that slider and disable the
    // zoom slider that was enabled just above.
    child<QAction>("actionMavic_2_Zoom")->trigger();
    QCOMPARE(child<QComboBox>("comboBox_D")->currentIndex(), 8);
    QCOMPARE(child<QSlider>("verticalSlider_MG")->value(), 13);
    QVERIFY(!child<QSlider>("verticalSlider_MG")->isEnabled());
    QCOMPARE(child<QLabel>("label_MG")->text(), QStringLiteral("13°"));
    QVERIFY(!child<QSlider>("verticalSlider_ZO")->isEnabled());
    QVERIFY(!child<QLabel>("label_ZO")->isEnabled());
    QCOMPARE(status(), QStringLiteral("DJI GO4"));
    QCOMPARE(child<QTextEdit>("textEdit")->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(m_state.mappedPlan().mapPoints().size(), 26);
    QCOMPARE(m_state.mappedPlan().mapPoints().first(), QPointF(0, 107));

    child<QAction>("actionMavic_Air")->trigger(); // camera changes: nested re-reading
    QCOMPARE(child<QComboBox>("comboBox_D")->currentIndex(), 6);
    QCOMPARE(m_state.options.camera, QStringLiteral("AIR"));
    QCOMPARE(m_state.mappedPlan().mapPoints().size(), 25);
    QCOMPARE(m_state.options.gridDirection, QStringLiteral("DJI GO4"));
}

// Each seed is a row of its own, so a failing row's name is enough to replay exactly the same
// steps.
void TestMainWindowCommands::agreesWithTheController_data() {
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 120; ++seed)
        QTest::addRow("sequence %u", seed) << seed;
}

void TestMainWindowCommands::agreesWithTheController() {
    // The window and a controller of its own, driven by the same random user steps, must show the
    // same values, states, texts and status after every step and end in the same state.
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    // The controller gets a state of its own, so nothing the window does can leak into it. Clock,
    // system name and documents folder are copied because file names and paths are compared too
    // and would otherwise differ for no real reason.
    AppState modelState = AppState::startValues(m_state.clock);
    modelState.SYSTEM = m_state.SYSTEM;
    modelState.mydocs = m_state.mydocs;
    PlanSession model(modelState);
    model.showHelp(helpText()); // the window starts with its help text
    // Status and text are fetched once by hand, because the help text was set before the signals
    // below are connected. From then on the lambdas keep these three variables up to date.
    QString modelStatus = model.status();
    QString modelText = model.xmlText();
    QString modelFont = QStringLiteral("Arial");
    connect(&model, &PlanSession::statusChanged, this, [&](const QString &text) { modelStatus = text; });
    // The window shows the plan's XML in Courier New, the help text and messages in Arial.
    connect(&model, &PlanSession::textChanged, this, [&](const QString &text, PaneText kind) {
        modelText = text;
        modelFont = kind == PaneText::Plan ? QStringLiteral("Courier New") : QStringLiteral("Arial");
    });

    QString step = QStringLiteral("start");
    // Compares window and controller in full and gathers every difference before failing, so one
    // message names the step and all the fields that went apart, for example "zoom 30:
    // optics.focal, status".
    auto same = [&] {
        const AppState &a = m_state, &b = modelState;
        QStringList differ;
// The field's own text becomes its name in the failure message, so a new state member needs just
// one more line below. The caller's semicolon ends the statement.
#define ORBISK_SAME(field)                                                                                   \
    if (!(a.field == b.field))                                                                               \
    differ << QStringLiteral(#field)
        ORBISK_SAME(files.xml);
        ORBISK_SAME(files.csv);
        ORBISK_SAME(files.script);
        ORBISK_SAME(files.svg);
        ORBISK_SAME(LASTFILE);
        ORBISK_SAME(planOnMap);
        ORBISK_SAME(planInTextPane);
        ORBISK_SAME(options.camera);
        ORBISK_SAME(options.gridDirection);
        ORBISK_SAME(options.raster);
        ORBISK_SAME(options.split);
        ORBISK_SAME(options.gimbal);
        ORBISK_SAME(options.picturesPerRow);
        ORBISK_SAME(options.rows);
        ORBISK_SAME(options.zenithIndex);
        ORBISK_SAME(options.zenithPictures);
        ORBISK_SAME(options.nadir);
        ORBISK_SAME(options.portrait);
        ORBISK_SAME(options.roll);
        ORBISK_SAME(options.distortion);
        ORBISK_SAME(options.aeb);
        ORBISK_SAME(options.maxGimbalOverride);
        ORBISK_SAME(optics.crop);
        ORBISK_SAME(optics.focal);
        ORBISK_SAME(optics.sensorWidth);
        ORBISK_SAME(optics.sensorHeight);
        ORBISK_SAME(optics.pixelWidth);
        ORBISK_SAME(optics.pixelHeight);
        ORBISK_SAME(optics.ratio);
        ORBISK_SAME(optics.horizontalField);
        ORBISK_SAME(optics.verticalField);
        ORBISK_SAME(optics.overlap);
        ORBISK_SAME(optics.maxGimbal);
        ORBISK_SAME(plan.kind);
        ORBISK_SAME(plan.mapPoints());
        ORBISK_SAME(shoot.firstDate);
        ORBISK_SAME(shoot.lastDate);
        ORBISK_SAME(shoot.coordinates);
#undef ORBISK_SAME
        // The texts the save commands write.
        if (m_window->session().xmlText() != model.xmlText())
            differ << QStringLiteral("XML text");
        // The state holds separate plans for XML, CSV and flight script, and they needn't be the
        // same plan. Comparing the rendered text covers each plan as far as it can reach a saved
        // file.
        if (planXml(a.plan) != planXml(b.plan))
            differ << QStringLiteral("plan XML");
        if (planCsv(a.listedPlan) != planCsv(b.listedPlan))
            differ << QStringLiteral("CSV");
        if (planScript(a.scriptedPlan) != planScript(b.scriptedPlan))
            differ << QStringLiteral("flight script");
        const ControlView v = model.view();
        const Controls &c = v.values;
        // Takes two booleans. Check boxes and enabled states are passed as they are; numbers and
        // texts are compared at the call, and that result is held against true.
        auto widget = [&](bool shown, bool modelled, const char *what) {
            if (shown != modelled)
                differ << QLatin1String(what);
        };
        widget(child<QComboBox>("comboBox_D")->currentIndex() == c.camera, true, "camera");
        widget(child<QComboBox>("comboBox_P")->currentIndex() == c.app, true, "app");
        widget(child<QComboBox>("comboBox_F")->currentIndex() == c.focal, true, "focal");
        widget(child<QComboBox>("comboBox_Z")->currentIndex() == c.zenith, true, "zenith");
        widget(child<QSlider>("horizontalSlider_H")->value() == c.h, true, "columns");
        widget(child<QSlider>("verticalSlider_V")->value() == c.v, true, "rows");
        widget(child<QSlider>("verticalSlider_MG")->value() == c.mg, true, "max gimbal");
        widget(child<QSlider>("verticalSlider_ZO")->value() == c.zoom, true, "zoom");
        widget(child<QSpinBox>("spinBoxCut")->value() == c.overlap, true, "overlap");
        widget(child<QCheckBox>("checkBox_nadir")->isChecked(), c.nadir, "nadir box");
        widget(child<QCheckBox>("checkBox_O")->isChecked(), c.osmo, "osmo box");
        widget(child<QCheckBox>("checkBox_lin")->isChecked(), c.linear, "linear box");
        widget(child<QCheckBox>("checkBox_dis")->isChecked(), c.distortion, "distortion box");
        widget(child<QCheckBox>("checkBox_MavP")->isChecked(), c.portrait, "portrait box");
        widget(child<QCheckBox>("checkBox_AEB")->isChecked(), c.aeb, "AEB box");
        widget(child<QLabel>("label_H")->text() == v.labelH, true, "label_H");
        widget(child<QLabel>("label_V")->text() == v.labelV, true, "label_V");
        widget(child<QLabel>("label_MG")->text() == v.labelMG, true, "label_MG");
        widget(child<QLabel>("label_ZO")->text() == v.labelZO, true, "label_ZO");
        widget(child<QComboBox>("comboBox_F")->isEnabled(), v.focalEnabled, "focal enabled");
        widget(child<QCheckBox>("checkBox_MavP")->isEnabled(), v.portraitEnabled, "portrait enabled");
        widget(child<QSlider>("verticalSlider_ZO")->isEnabled(), v.zoomEnabled, "zoom enabled");
        widget(child<QLabel>("label_ZO")->isEnabled(), v.zoomLabelEnabled, "zoom label enabled");
        widget(child<QSlider>("verticalSlider_MG")->isEnabled(), v.maxGimbalEnabled, "max gimbal enabled");
        widget(child<QAction>("actionSave_JavaScript")->isEnabled(), v.saveJsEnabled, "save JS enabled");
        widget(status() == modelStatus, true, "status");
        widget(child<QTextEdit>("textEdit")->toPlainText() == modelText, true, "text pane");
        widget(child<QTextEdit>("textEdit")->font().family() == modelFont, true, "text font");
        QVERIFY2(differ.isEmpty(),
                 qPrintable(step + QStringLiteral(": ") + differ.join(QStringLiteral(", "))));
    };
    same();
    // A failed QVERIFY2 inside the lambda only leaves the lambda. Without this check the test
    // would go on and pile up follow-on failures that hide the first step that went wrong.
    if (QTest::currentTestFailed())
        return;

    // The order must match the switch under case 8: index 2, for instance, clicks checkBox_lin and
    // calls setLinear().
    const char *const boxes[] = {"checkBox_nadir", "checkBox_O",    "checkBox_lin",
                                 "checkBox_dis",   "checkBox_MavP", "checkBox_AEB"};
    // Runs parallel to presetCodes below: index 3 triggers actionMavic_2_Zoom in the window and
    // loads "ZOO" in the controller. Reordering one list alone would compare two different
    // presets.
    const char *const presetActions[] = {"actionMavic",        "actionMavic_Air", "actionMavic_2_Pro",
                                         "actionMavic_2_Zoom", "actionSpark",     "actionP4P"};
    const char *const presetCodes[] = {"MAV", "AIR", "HAS", "ZOO", "SPA", "X4S"};
    // A step that draws a disabled widget is skipped by continue but still counts, so a sequence
    // makes at most 25 changes. The kinds run from 0 to 12, and 12 falls to the default branch,
    // the presets.
    for (int n = 0; n < 25; ++n) {
        const int kind = random.bounded(13);
        // A user reaches only enabled widgets; the window's own states decide, the check above
        // proves the controller agrees with them.
        switch (kind) {
        case 0: {
            const int i = random.bounded(CAM().size());
            step = QStringLiteral("camera %1").arg(i);
            child<QComboBox>("comboBox_D")->setCurrentIndex(i);
            model.setCamera(i);
            break;
        }
        case 1: {
            const int i = random.bounded(5);
            step = QStringLiteral("app %1").arg(i);
            child<QComboBox>("comboBox_P")->setCurrentIndex(i);
            model.setApp(i);
            break;
        }
        case 2: {
            if (!child<QComboBox>("comboBox_F")->isEnabled())
                continue;
            const int i = random.bounded(I_F().size());
            step = QStringLiteral("focal %1").arg(i);
            child<QComboBox>("comboBox_F")->setCurrentIndex(i);
            model.setFocal(i);
            break;
        }
        case 3: {
            const int i = random.bounded(4);
            step = QStringLiteral("zenith %1").arg(i);
            child<QComboBox>("comboBox_Z")->setCurrentIndex(i);
            model.setZenith(i);
            break;
        }
        case 4: {
            // The upper bound of bounded() is exclusive, so values reach two beyond each end of
            // the range. The slider clips to its own limits while setColumns() gets the raw
            // number, so both sides agree only if the controller arrives at the same value by
            // itself.
            const int value = random.bounded(ranges::ahoMin - 2, ranges::ahoMax + 3);
            step = QStringLiteral("columns %1").arg(value);
            child<QSlider>("horizontalSlider_H")->setValue(value);
            model.setColumns(value);
            break;
        }
        case 5: {
            const int value = random.bounded(ranges::aveMin - 2, ranges::aveMax + 3);
            step = QStringLiteral("rows %1").arg(value);
            child<QSlider>("verticalSlider_V")->setValue(value);
            model.setRows(value);
            break;
        }
        case 6: {
            if (!child<QSlider>("verticalSlider_MG")->isEnabled())
                continue;
            // Goes two past the upper limit but, unlike columns and rows, never below the lower
            // one.
            const int value = random.bounded(ranges::maxGimbMin, ranges::maxGimbMax + 3);
            step = QStringLiteral("max gimbal %1").arg(value);
            child<QSlider>("verticalSlider_MG")->setValue(value);
            model.setMaxGimbal(value);
            break;
        }
        case 7: {
            if (!child<QSlider>("verticalSlider_ZO")->isEnabled())
                continue;
            const int value = random.bounded(ranges::zoomMin, ranges::zoomMax + 1);
            step = QStringLiteral("zoom %1").arg(value);
            child<QSlider>("verticalSlider_ZO")->setValue(value);
            model.setZoom(value);
            break;
        }
        case 8: {
            const int i = random.bounded(6);
            auto *box = child<QCheckBox>(boxes[i]);
            // click() does nothing on a disabled button, whereas the controller's setter would
            // still be called, so without this check the two would drift apart.
            if (!box->isEnabled())
                continue;
            step = QStringLiteral("click %1").arg(QLatin1String(boxes[i]));
            box->click();
            // The new value is the opposite of what the controller holds, not what the box shows
            // after the click. The linear box may already have been put back: with app 1 it is
            // unchecked before and after, but the click still asked for true, and setLinear(true)
            // is the matching call.
            const Controls &c = model.view().values;
            switch (i) {
            case 0:
                model.setNadir(!c.nadir);
                break;
            case 1:
                model.setOsmo(!c.osmo);
                break;
            case 2:
                model.setLinear(!c.linear);
                break;
            case 3:
                model.setDistortion(!c.distortion);
                break;
            case 4:
                model.setPortrait(!c.portrait);
                break;
            default:
                model.setAeb(!c.aeb);
                break;
            }
            break;
        }
        case 9:
            step = QStringLiteral("create");
            child<QAction>("actionCreate_XML")->trigger();
            model.create();
            break;
        case 10:
            step = QStringLiteral("optimize");
            child<QPushButton>("pushButtonOpt")->click();
            model.optimize();
            break;
        case 11: {
            const int value = random.bounded(ranges::overlapMin, ranges::overlapMax + 1);
            step = QStringLiteral("overlap %1").arg(value);
            child<QSpinBox>("spinBoxCut")->setValue(value);
            model.setOverlap(value);
            break;
        }
        default: {
            const int i = random.bounded(6);
            step = QStringLiteral("preset %1").arg(QLatin1String(presetCodes[i]));
            child<QAction>(presetActions[i])->trigger();
            model.loadPreset(QLatin1String(presetCodes[i]));
            break;
        }
        }
        same();
        if (QTest::currentTestFailed())
            return;
    }
}

// What is saved is the text in the pane, with the user's edits, not a fresh rendering of the plan.
void TestMainWindowCommands::saveXmlWritesLatin1AndEdits() {
    child<QComboBox>("comboBox_P")->setCurrentIndex(1);
    QTemporaryDir out;
    m_desktop.nextPath = out.filePath(QStringLiteral("plan.xml"));
    auto *pane = child<QTextEdit>("textEdit");
    pane->setPlainText(pane->toPlainText() + QStringLiteral("<!-- 12° Überflug 東 -->\n"));
    child<QAction>("actionSave_XML")->trigger();
    const QByteArray bytes = readAll(m_desktop.nextPath);
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<papywizard"));
    // The degree sign and the Ü each become one Latin-1 byte, B0 and DC. The last character,
    // U+6771, has no place in Latin-1 and is written as the decimal reference 26481. The literal
    // is split after \xdc because the b and e that follow are hex digits and would be read as part
    // of the escape.
    QVERIFY(bytes.endsWith("<!-- 12\xb0 \xdc"
                           "berflug &#26481; -->\n"));
    QVERIFY(!bytes.contains('\r'));
    QCOMPARE(status(), QStringLiteral("File ") + m_desktop.nextPath + QStringLiteral("saved"));
    QCOMPARE(m_desktop.captions, QStringList{QStringLiteral("Save XML File")});
}

void TestMainWindowCommands::saveXmlStartFolder() {
    QTemporaryDir out;
    m_desktop.nextPath = out.filePath(QStringLiteral("a.xml"));
    // Before any plan the proposal is the start folder and nothing else; the help text is saved.
    child<QAction>("actionSave_XML")->trigger();
    QCOMPARE(m_desktop.proposed.last(), QDir::currentPath() + QLatin1Char('/'));
    QCOMPARE(readAll(m_desktop.nextPath), helpText().toLatin1());
    // The state remembers the folder the dialog started in, not the path chosen in the temporary
    // folder. The next proposal therefore begins in the current directory again, now with the
    // plan's file name added.
    QCOMPARE(m_state.LASTFILE, QDir::currentPath());

    child<QComboBox>("comboBox_P")->setCurrentIndex(0);
    child<QAction>("actionSave_XML")->trigger();
    QCOMPARE(m_desktop.proposed.last(),
             QDir::currentPath() + QLatin1Char('/') + QFileInfo(m_state.files.xml).fileName());
    QVERIFY(QFileInfo(m_state.files.xml)
                .fileName()
                .startsWith(QStringLiteral("Litchi up down X3 20mm 6x3 gimbal=drone grid=linear FOH=67.14 "
                                           "nadir=True zenith=0 01-03-2026")));
}

void TestMainWindowCommands::saveCsvAndScript() {
    child<QAction>("actionCreate_XML")->trigger(); // the start-up app, skarvel left right
    QTemporaryDir out;
    m_desktop.nextPath = out.filePath(QStringLiteral("plan.csv"));
    child<QAction>("actionSave_CSV")->trigger();
    QCOMPARE(readAll(m_desktop.nextPath), planCsv(m_state.listedPlan).toLatin1());
    QVERIFY(readAll(m_desktop.nextPath)
                .startsWith("skarvelSpherical X3 6x3 30% "
                            "20mm;;;FOH;83.97;FOV;67.14;PIXH;17148;PIXV;8042\nYAW;PITCH\n0;30\n"));
    // The CSV and script proposals are the state's full path as it stands, while the XML proposal
    // above is the current directory plus only the file name.
    QCOMPARE(m_desktop.proposed.last(), m_state.files.csv);

    m_desktop.nextPath = out.filePath(QStringLiteral("plan.js"));
    QVERIFY(child<QAction>("actionSave_JavaScript")->isEnabled());
    child<QAction>("actionSave_JavaScript")->trigger();
    QVERIFY(readAll(m_desktop.nextPath).startsWith("var yaw_angle;\npitchGimbal(30);\nyaw_angle = 72;\n"));
    QCOMPARE(m_desktop.captions.last(), QStringLiteral("Save DroneScript JavaScript File"));
    QCOMPARE(m_desktop.proposed.last(), m_state.files.script);
    QVERIFY(m_state.files.script.endsWith(QStringLiteral(".js")));
}

void TestMainWindowCommands::failedSaveIsReportedAndKeepsTheOldFile() {
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("plan.xml"));
    {
        // The inner scope closes the file, so the old content is on disk before the save is tried.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old plan\n");
    }
    child<QComboBox>("comboBox_P")->setCurrentIndex(1);
    child<QTextEdit>("textEdit")->setPlainText(QString(300000, QLatin1Char('x')));
    // A file size limit makes the write fail the way a full disk does, even for root.
    struct rlimit previous;
    getrlimit(RLIMIT_FSIZE, &previous);
    // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
    // limit, which is what makes the restore below possible. The text is 300000 bytes in Latin-1,
    // three times what the limit lets through.
    struct rlimit small = previous;
    small.rlim_cur = 100000;
    // By default SIGXFSZ kills the process when a write passes the limit. Once ignored, the write
    // returns an error that the window can report.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    m_desktop.nextPath = path;
    child<QAction>("actionSave_XML")->trigger();
    // The limit applies to the whole process, the test log included, so it is lifted before the
    // first check: a failing QCOMPARE returns at once and would leave it in force.
    setrlimit(RLIMIT_FSIZE, &previous);

    QCOMPARE(readAll(path), QByteArray("old plan\n"));
    QVERIFY2(status().startsWith(QStringLiteral("File ") + path + QStringLiteral(" could not be saved")),
             qPrintable(status()));
    QCOMPARE(m_desktop.messages.size(), 1);
    QVERIFY(m_desktop.messages.first().startsWith(QStringLiteral("Warning|")));
    // Nothing but the old file may remain, so a half-written helper file beside it would fail
    // here.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("plan.xml")});
}

void TestMainWindowCommands::fullFileSystemIsReportedAndKeepsTheOldFile_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");
    QTest::newRow("Save XML") << "actionSave_XML"
                              << "plan.xml";
    QTest::newRow("Save CSV") << "actionSave_CSV"
                              << "plan.csv";
    QTest::newRow("Save JS") << "actionSave_JavaScript"
                             << "plan.js";
}

// The text is small here, unlike the 300000 characters of the file size test. It can fit in a
// write buffer, so the lack of space may show only on flushing or closing, and the save must catch
// the error there too. Where no full file system can be set up, the row is skipped with the
// reason.
void TestMainWindowCommands::fullFileSystemIsReportedAndKeepsTheOldFile() {
    QFETCH(QString, action);
    QFETCH(QString, name);
    QTemporaryDir out;
    FullFileSystem full(out.path(), {{name, "old plan\n"}});
    if (!full.available())
        QSKIP(qPrintable(full.why()));
    child<QComboBox>("comboBox_P")->setCurrentIndex(4); // a row plan: all three texts, each small
    const QString path = full.filePath(name);
    m_desktop.nextPath = path;
    child<QAction>(qPrintable(action))->trigger();

    QCOMPARE(readAll(path), QByteArray("old plan\n"));
    QCOMPARE(full.entries(), QStringList{name});
    QVERIFY2(status().startsWith(QStringLiteral("File ") + path + QStringLiteral(" could not be saved")),
             qPrintable(status()));
    // This is the system's own wording for ENOSPC, so the status has to pass on the real cause and
    // not just a general failure.
    QVERIFY2(status().endsWith(QStringLiteral("No space left on device")), qPrintable(status()));
    QCOMPARE(m_desktop.messages.size(), 1);
    QVERIFY(m_desktop.messages.first().startsWith(QStringLiteral("Warning|The file could not be saved.")));
    QVERIFY(m_desktop.messages.first().contains(QStringLiteral("No space left on device")));
}

void TestMainWindowCommands::namedPipeIsNeverReplaced() {
    QTemporaryDir out;
    const QString pipe = out.filePath(QStringLiteral("plan.xml"));
    const QByteArray name = QFile::encodeName(pipe);
    QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    // lstat looks at the path itself without following links. A save that writes a new file and
    // renames it over the target would turn the pipe into a regular file, and this would then
    // return false.
    const auto isFifo = [&name] {
        struct stat info;
        return ::lstat(name.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    };
    child<QComboBox>("comboBox_P")->setCurrentIndex(1);
    m_desktop.nextPath = pipe;

    // Nobody reads: refused at once instead of freezing the window in the open.
    child<QAction>("actionSave_XML")->trigger();
    QVERIFY(isFifo());
    QVERIFY2(status().endsWith(QStringLiteral("no program is reading from the named pipe")),
             qPrintable(status()));
    QCOMPARE(m_desktop.messages.size(), 1);

    // A reader gets the text pane's XML.
    const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    // The reader was opened with O_NONBLOCK because a plain open would wait for a writer, and the
    // writer is the save triggered next on this same thread.
    QVERIFY(reader >= 0);
    child<QAction>("actionSave_XML")->trigger();
    // The pipe is emptied only after the save has returned, so the XML must fit in the pipe's
    // kernel buffer; a single read then collects it. The array is just generous room, cut to the
    // count read in the comparison.
    QByteArray got(200000, '\0');
    const ssize_t n = ::read(reader, got.data(), size_t(got.size()));
    ::close(reader);
    QVERIFY(isFifo());
    QCOMPARE(status(), QStringLiteral("File ") + pipe + QStringLiteral("saved"));
    QCOMPARE(got.left(int(n)), m_window->session().xmlText().toLatin1());
}

void TestMainWindowCommands::cancelledSaveChangesNothing() {
    const QString before = status();
    m_desktop.nextPath.clear();
    child<QAction>("actionSave_XML")->trigger();
    child<QAction>("actionSave_CSV")->trigger();
    QCOMPARE(status(), before);
    // The start folder is remembered only after a completed dialog; compare saveXmlStartFolder(),
    // where a save fills the same field.
    QVERIFY(m_state.LASTFILE.isEmpty());
}

void TestMainWindowCommands::helpResetsTheText() {
    child<QComboBox>("comboBox_P")->setCurrentIndex(1);
    QVERIFY(m_window->session().xmlText().startsWith(QStringLiteral("<?xml")));
    child<QAction>("actionReadme")->trigger();
    QCOMPARE(m_window->session().xmlText(), helpText());
    QCOMPARE(child<QTextEdit>("textEdit")->toPlainText(), helpText());
    QCOMPARE(child<QTextEdit>("textEdit")->font().family(), QStringLiteral("Arial"));
}

void TestMainWindowCommands::oneMissionDialogAtATime() {
    child<QAction>("actionMission")->trigger();
    // A QPointer turns null when its object is destroyed. The check after the second trigger thus
    // proves that the first dialog was deleted, not merely hidden, before the action returned.
    QPointer<Mission> first = m_window->missionDialog();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QVERIFY(!first->isModal());
    child<QAction>("actionMission")->trigger();
    QVERIFY(!first); // released
    QVERIFY(m_window->missionDialog()->isVisible());
    const QWidgetList windows = qApp->topLevelWidgets();
    QCOMPARE(
        std::count_if(windows.begin(), windows.end(), [](QWidget *w) { return qobject_cast<Mission *>(w); }),
        1L);

    auto *text = m_window->missionDialog()->findChild<QTextEdit *>(QStringLiteral("textEdit"));
    const QStringList lines = text->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.value(2), QStringLiteral("Mavic 7 8 7 4 1"));
    const QUrl share(lines.value(4));
    QCOMPARE(QUrlQuery(share).queryItemValue(QStringLiteral("share")), QStringLiteral("1"));
    // Only the length of the identifier is checked here; the click below must then open exactly
    // the link shown in the text.
    QCOMPARE(QUrlQuery(share).queryItemValue(QStringLiteral("missionId")).size(), 20);
    m_window->missionDialog()
        ->findChild<QCommandLinkButton *>(QStringLiteral("commandLinkButton_mission"))
        ->click();
    QCOMPARE(m_desktop.urls.last(), share);
}

void TestMainWindowCommands::informationBoxesAndLinks() {
    child<QAction>("actionEqui_2_Cube")->trigger();
    child<QAction>("actionCube_2_Equi")->trigger();
    child<QAction>("actionVersion")->trigger();
    QCOMPARE(m_desktop.messages.value(0),
             QStringLiteral("Coming soon |Equirectangular to Cube panorama tool, coming soon..."));
    QCOMPARE(m_desktop.messages.value(1),
             QStringLiteral("Coming soon |Cube to Equirectangular panorama tool, coming soon..."));
    QVERIFY(m_desktop.messages.value(2).startsWith(QStringLiteral("Orbisk Pro Version, dark theme 2.5.4|")));
    QVERIFY(m_desktop.messages.value(2).contains(QStringLiteral(QT_VERSION_STR)));
    // Object names are case-sensitive, so the first two are different actions. Five actions and
    // the button give six links, and since the button repeats the first one, five distinct ones
    // remain.
    for (const char *name :
         {"actionSkarvel", "actionskarvel", "actionTolvane", "actionDroneBlocks", "actionLitchi"})
        child<QAction>(name)->trigger();
    child<QCommandLinkButton>("commandLinkButton")->click();
    QCOMPARE(m_desktop.urls.size(), 6);
    QCOMPARE(m_desktop.urls.first(), m_desktop.urls.last()); // the button opens the program's page too
    QCOMPARE(QSet<QUrl>(m_desktop.urls.begin(), m_desktop.urls.end()).size(), 5);
}

void TestMainWindowCommands::refusedBackgroundKeepsTheOldOne_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");

    // A cut-off progressive JPEG of noise: Qt's decoder would fill the missing part with grey.
    QImage noise(400, 200, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            // A fixed start value and unsigned arithmetic, which wraps at 32 bits, give the same
            // picture in every run. The shift keeps the upper 24 bits as red, green and blue.
            seed = seed * 1103515245u + 12345u;
            noise.setPixel(x, y, seed >> 8);
        }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // A progressive file stores the whole picture in several passes of growing detail. Cut in
    // half, it still has a valid header and size, so only a check of the complete data can tell
    // that it is damaged.
    writer.setProgressiveScanWrite(true);
    QVERIFY(writer.write(noise));
    QTest::newRow("cut-off progressive JPEG") << jpeg.left(jpeg.size() / 2) << "cut.jpg";

    // The content is a valid picture in another format than its name claims. Its blue fill would
    // show in the pixel check if it were loaded after all.
    QTest::newRow("SVG named .jpg") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" "
                                                  "height=\"100\"><rect width=\"200\" height=\"100\" "
                                                  "fill=\"blue\"/></svg>")
                                    << "vector.jpg";
}

void TestMainWindowCommands::refusedBackgroundKeepsTheOldOne() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QTemporaryDir dir;
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    m_desktop.nextPath = dir.filePath(QStringLiteral("red.png"));
    // A good picture goes in first and must load without a message. Red differs from both the
    // decoder's grey and the blue of the SVG, so either replacement would be noticed.
    QVERIFY(red.save(m_desktop.nextPath));
    child<QAction>("actionLoad_Pano")->trigger();
    QVERIFY(m_desktop.messages.isEmpty());

    // A background pixel clear of the grid lines, the footprint and the texts.
    auto backgroundPixel = [this] {
        const QImage shown = m_window->grab().toImage();
        const QPoint corner = m_window->previewOrigin();
        return QColor(shown.pixel(corner.x() + 7, corner.y() + 7));
    };
    QCOMPARE(backgroundPixel(), QColor(Qt::red));

    m_desktop.nextPath = dir.filePath(name);
    QFile file(m_desktop.nextPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes, so the window reads the whole file when the action runs.
    file.close();
    child<QAction>("actionLoad_Pano")->trigger();
    // The full list is compared, so there must be exactly one message from both loads together.
    QCOMPARE(m_desktop.messages,
             QStringList{
                 QStringLiteral("Warning|Picture could not be read <p> the background is unchanged </p>")});
    QCOMPARE(backgroundPixel(), QColor(Qt::red));
}

// Supplies main() with an application object and runs the class. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMainWindowCommands)
#include "tst_mainwindowcommands.moc"
