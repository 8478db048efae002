/*
 * Exercises the Litchi and DJI mission saves through the real window, place dialog included, while
 * the save dialog and message boxes are replaced by lambdas that record what they are given. A
 * test usually creates a plan, sets m_nextPath as the save dialog's answer and goes through
 * withPlaceDialog(), which fills in the place from a timer while the triggered action is still
 * running. The results are then read from the file, the status bar, m_proposed and m_warnings, and
 * compared with missions built directly by the session. init() and cleanup() give each test a new
 * window and state.
 */
#include "mission/litchimission.h"
#include "mission/missionpictures.h"
#include "model/appstate.h"
#include "optics/catalogue.h"
#include "session/plansession.h"
#include "shell/desktop.h"
#include "shell/mainwindow.h"
#include "shell/missionplacedialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <functional>

// The window's two mission saves: the place dialog, the save dialog, the file written with the
// other saves' atomic writing, and what the status bar and the warning box say.
class TestMainWindowMissions : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void actionsInTheFileMenuAndToolbar();
    void enabledForAPlanAnAircraftCanFly();
    void saveWritesTheMission_data();
    void saveWritesTheMission();
    void placeDialogRefusesWhatCannotFly_data();
    void placeDialogRefusesWhatCannotFly();
    void notesFollowASavedMission();
    void cancelledPlaceWritesNothing();
    void unknownAircraftWritesNothing();
    void coordinatesShownWithSevenDecimals();
    void gapPicturesAloneWhenTicked_data();
    void gapPicturesAloneWhenTicked();

  private:
    // A wrong name ends the whole run with that name in the message, so callers can use the
    // pointer unchecked.
    template <typename T> T *child(const char *name) {
        T *c = m_window->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no child %s", name);
        return c;
    }
    QString status() { return m_window->statusBar()->currentMessage(); }
    // Triggers an action whose place dialog `answer` fills and closes once it is open.
    void withPlaceDialog(QAction *action, const std::function<void(MissionPlaceDialog *)> &answer);
    void useCamera(const QString &code);

    AppState m_state;
    MainWindow *m_window = nullptr;
    QTemporaryDir m_docs;
    // What the replaced save dialog returns, read when it is called. While empty it acts as a
    // cancelled dialog.
    QString m_nextPath;
    // The paths the window offered, one entry per save dialog opened, so an empty list means that
    // the save never got that far.
    QStringList m_proposed;
    QStringList m_warnings;
    // Set from inside the timer's callback, which lets withPlaceDialog() notice an action that
    // opened no dialog.
    bool m_dialogSeen = false;
};

void TestMainWindowMissions::initTestCase() {
    Q_INIT_RESOURCE(images);
}

void TestMainWindowMissions::init() {
    // The proposed file names derive from the state's default XML name, so the clock is fixed to
    // keep them the same on each run.
    m_state = AppState::startValues(fixedClock(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9))));
    m_state.SYSTEM = QStringLiteral("Linux");
    m_state.mydocs = m_docs.path();
    m_nextPath.clear();
    m_proposed.clear();
    m_warnings.clear();
    Desktop &d = desktop();
    d.saveFileName = [this](QWidget *, const QString &, const QString &path) {
        m_proposed << path;
        return m_nextPath;
    };
    d.warning = [this](QWidget *, const QString &, const QString &text) { m_warnings << text; };
    // Copies the function just assigned, so this line has to follow it. Notices then land in
    // m_warnings as well, and a check that the list is empty covers both kinds of box.
    d.information = d.warning;
    m_window = new MainWindow(m_state);
}

void TestMainWindowMissions::cleanup() {
    delete m_window;
    m_window = nullptr;
    desktop() = Desktop::system();
}

// Works because the place dialog runs its own event loop inside trigger(): the timer set
// beforehand fires there, finds the dialog and hands it to `answer`. That callback must close the
// dialog with accept() or reject(), or trigger() would not return.
void TestMainWindowMissions::withPlaceDialog(QAction *action,
                                             const std::function<void(MissionPlaceDialog *)> &answer) {
    m_dialogSeen = false;
    // Takes a copy of `answer`, and has to be queued before the trigger, since no line after
    // trigger() runs while the dialog is open.
    QTimer::singleShot(0, this, [this, answer] {
        // Found through the window, so the dialog must be created with the window as its parent or
        // further ancestor.
        auto *dialog = m_window->findChild<MissionPlaceDialog *>();
        QVERIFY(dialog);
        m_dialogSeen = true;
        answer(dialog);
    });
    action->trigger();
    QVERIFY(m_dialogSeen);
}

// Selects the camera by its row and then creates the plan, in that order, so that the plan to be
// saved is one for this camera.
void TestMainWindowMissions::useCamera(const QString &code) {
    child<QComboBox>("comboBox_D")->setCurrentIndex(cameraIndex(code));
    child<QAction>("actionCreate_XML")->trigger();
}

void TestMainWindowMissions::actionsInTheFileMenuAndToolbar() {
    QAction *litchi = child<QAction>("actionSave_Litchi");
    QAction *dji = child<QAction>("actionSave_DJI");
    QCOMPARE(litchi->text(), QStringLiteral("Save Litchi mission ..."));
    QCOMPARE(dji->text(), QStringLiteral("Save DJI waypoint mission ..."));
    QVERIFY(!litchi->statusTip().isEmpty());
    QVERIFY(!dji->statusTip().isEmpty());
    // The menu that holds the saves goes by the object name menuAbout.
    QMenu *file = child<QMenu>("menuAbout");
    QVERIFY(file->actions().contains(litchi));
    QVERIFY(file->actions().contains(dji));
    // ... and on the toolbar, after Save CSV.
    QToolBar *bar = child<QToolBar>("toolBar");
    const QList<QAction *> tools = bar->actions();
    // Demands the place directly after Save CSV. A missing Litchi action fails too: indexOf()
    // gives -1 for it, while the right side is at least 0.
    QCOMPARE(tools.indexOf(litchi), tools.indexOf(child<QAction>("actionSave_CSV")) + 1);
    QCOMPARE(tools.indexOf(dji), tools.indexOf(litchi) + 1);
}

void TestMainWindowMissions::enabledForAPlanAnAircraftCanFly() {
    QAction *litchi = child<QAction>("actionSave_Litchi");
    QAction *dji = child<QAction>("actionSave_DJI");
    QVERIFY(!litchi->isEnabled()); // the help text is on show
    QVERIFY(!dji->isEnabled());
    child<QAction>("actionCreate_XML")->trigger();
    QVERIFY(litchi->isEnabled());
    QVERIFY(dji->isEnabled());
    // The two toggles must update the actions by themselves; Create XML is not triggered again in
    // between.
    child<QCheckBox>("checkBox_O")->setChecked(true); // the hand-held gimbal
    QVERIFY(!litchi->isEnabled());
    QVERIFY(!dji->isEnabled());
    child<QCheckBox>("checkBox_O")->setChecked(false);
    QVERIFY(litchi->isEnabled());
    QVERIFY(dji->isEnabled());
}

void TestMainWindowMissions::saveWritesTheMission_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QString>("target");

    // The file must begin with the complete header row and its line end, not just with some of the
    // column names.
    QTest::newRow("litchi") << "actionSave_Litchi"
                            << "X3"
                            << "-litchi.csv" << mission::litchiHeader() + '\n'
                            << "For Litchi";
    // A KMZ is a zip archive, and those begin with the bytes PK. The same action serves both DJI
    // rows; the camera decides which app the dialog names.
    QTest::newRow("dji pilot 2") << "actionSave_DJI"
                                 << "M3E"
                                 << ".kmz" << QByteArray("PK") << "For DJI Pilot 2 on the Mavic 3 Enterprise";
    QTest::newRow("dji fly") << "actionSave_DJI"
                             << "MMI4"
                             << ".kmz" << QByteArray("PK") << "For DJI Fly on the Mini 4 Pro";
}

void TestMainWindowMissions::saveWritesTheMission() {
    QFETCH(QString, action);
    QFETCH(QString, camera);
    QFETCH(QString, suffix);
    QFETCH(QByteArray, start);
    QFETCH(QString, target);

    useCamera(camera);
    QTemporaryDir out;
    m_nextPath = out.filePath(QStringLiteral("mission") + suffix);
    // Fills in four of the values and leaves the wait at its default, after checking what the
    // dialog offers at the start of a run.
    withPlaceDialog(child<QAction>(qPrintable(action)), [target](MissionPlaceDialog *dialog) {
        // The app the file is for.
        auto *app = dialog->findChild<QLabel *>(QStringLiteral("label_app"));
        QVERIFY2(!app->isHidden() && app->text().startsWith(target), qPrintable(app->text()));
        // Where a run starts: 0, 0, 30 m, facing north, a second's wait.
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_latitude"))->text(),
                 QStringLiteral("0.0000000"));
        // A plan without gap pictures offers no reshoot.
        QVERIFY(dialog->findChild<QCheckBox *>(QStringLiteral("checkBox_gapsOnly"))->isHidden());
        QCOMPARE(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_height"))->value(), 30.0);
        QCOMPARE(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_settle"))->value(), 1.0);
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_latitude"))->setText(QStringLiteral("47.5"));
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_longitude"))->setText(QStringLiteral("8.25"));
        dialog->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_height"))->setValue(42);
        dialog->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_facing"))->setValue(90);
        dialog->accept();
    });
    QVERIFY(m_warnings.isEmpty());
    QFile file(m_nextPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith(start));
    // The file is the session's mission of that place, byte for byte.
    const MissionPlace place{47.5, 8.25, 42, 90, 1};
    // Builds the mission a second time, after the save. Comparing bytes therefore needs the same
    // plan and place to give the same file each time, the zipped one included.
    const MissionResult expected = action == QLatin1String("actionSave_Litchi")
                                       ? m_window->session().litchiMissionOf(place)
                                       : m_window->session().djiMissionOf(place);
    QCOMPARE(bytes, expected.bytes);
    // Proposed beside the XML's default file.
    QCOMPARE(m_proposed.size(), 1);
    // chopped(4) takes off ".xml", so a default ending in 09s.xml is offered as 09s-litchi.csv or
    // 09s.kmz.
    QCOMPARE(m_proposed.last(), m_state.files.xml.chopped(4) + suffix);
    QVERIFY2(status().contains(m_nextPath), qPrintable(status()));
    // ... and what the file flies, read back from it: waypoints, pictures, time in the air.
    QVERIFY(expected.summary.contains(QLatin1String(" in the air")));
    QVERIFY2(status().contains(expected.summary), qPrintable(status()));

    // The next dialog starts from the place just used.
    withPlaceDialog(child<QAction>(qPrintable(action)), [](MissionPlaceDialog *dialog) {
        // Typed as 47.5 but shown with seven decimals: the dialog formats the remembered number
        // and does not repeat the text.
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_latitude"))->text(),
                 QStringLiteral("47.5000000"));
        QCOMPARE(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_facing"))->value(), 90.0);
        dialog->reject();
    });
    // Still the one proposal from the first save: rejecting the second place dialog must not lead
    // on to a save dialog.
    QCOMPARE(m_proposed.size(), 1);
}

// Each row has one bad field beside a good one, so the warning must name the right field. The
// limits are 90 degrees for latitude and 180 for longitude, on both sides of zero; text and an
// empty field fail as numbers before any range applies.
void TestMainWindowMissions::placeDialogRefusesWhatCannotFly_data() {
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("message");

    QTest::newRow("latitude beyond 90") << "91"
                                        << "0"
                                        << "latitude 91 is beyond -90..90 degrees";
    QTest::newRow("longitude beyond 180") << "0"
                                          << "-180.5"
                                          << "longitude -180.5 is beyond -180..180 degrees";
    QTest::newRow("text") << "north"
                          << "0"
                          << "The latitude \"north\" is not a number";
    QTest::newRow("empty") << "1"
                           << ""
                           << "The longitude \"\" is not a number";
}

void TestMainWindowMissions::placeDialogRefusesWhatCannotFly() {
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, message);

    child<QAction>("actionCreate_XML")->trigger();
    QTemporaryDir out;
    m_nextPath = out.filePath(QStringLiteral("m.csv"));
    // Capturing by reference works here because the callback runs before withPlaceDialog()
    // returns, while these locals are alive.
    withPlaceDialog(child<QAction>("actionSave_Litchi"), [&](MissionPlaceDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_latitude"))->setText(latitude);
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_longitude"))->setText(longitude);
        // With a bad value accept() must warn and return without closing, which is what the checks
        // after it rely on.
        dialog->accept();
        // Refused: the dialog stays open with a warning naming the value.
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_warnings.size(), 1);
        // The box shows rich text, so the message is escaped before the search: "north" in quotes
        // appears there as &quot;north&quot;.
        QVERIFY2(m_warnings.last().contains(message.toHtmlEscaped()), qPrintable(m_warnings.last()));
        // The refused dialog is still open, and closing it is what lets the triggered action
        // return.
        dialog->reject();
    });
    QVERIFY(m_proposed.isEmpty());
    QVERIFY(!QFile::exists(m_nextPath));
}

void TestMainWindowMissions::notesFollowASavedMission() {
    // Ticked before the plan is created, so that the saved mission is one that carries notes.
    child<QCheckBox>("checkBox_AEB")->setChecked(true);
    child<QAction>("actionCreate_XML")->trigger();
    QTemporaryDir out;
    m_nextPath = out.filePath(QStringLiteral("m.csv"));
    withPlaceDialog(child<QAction>("actionSave_Litchi"),
                    [](MissionPlaceDialog *dialog) { dialog->accept(); });
    QVERIFY(QFile::exists(m_nextPath));
    // After the save, missionPlace() is the place the dialog accepted, so this rebuilds the saved
    // mission to get at its notes.
    const MissionResult m = m_window->session().litchiMissionOf(m_window->session().missionPlace());
    // Without this check an empty list would skip the loop below and the test would pass having
    // compared nothing.
    QVERIFY(!m.notes.isEmpty());
    QVERIFY2(status().contains(m_nextPath), qPrintable(status()));
    for (const QString &note : m.notes)
        QVERIFY2(status().contains(note), qPrintable(status()));
}

void TestMainWindowMissions::cancelledPlaceWritesNothing() {
    child<QAction>("actionCreate_XML")->trigger();
    QTemporaryDir out;
    // A usable path is ready, so the cancelled place dialog is the one thing left that can keep
    // the file from being written.
    m_nextPath = out.filePath(QStringLiteral("m.csv"));
    withPlaceDialog(child<QAction>("actionSave_Litchi"),
                    [](MissionPlaceDialog *dialog) { dialog->reject(); });
    QVERIFY(m_proposed.isEmpty());
    QVERIFY(!QFile::exists(m_nextPath));
}

void TestMainWindowMissions::unknownAircraftWritesNothing() {
    child<QAction>("actionCreate_XML")->trigger(); // the start-up camera, X3: no DJI waypoint values
    QTemporaryDir out;
    m_nextPath = out.filePath(QStringLiteral("m.kmz"));
    // The untouched place is valid and the dialog closes normally; the refusal is about the
    // aircraft, not the place.
    withPlaceDialog(child<QAction>("actionSave_DJI"), [](MissionPlaceDialog *dialog) { dialog->accept(); });
    QVERIFY(m_proposed.isEmpty()); // refused before the save dialog
    QVERIFY(!QFile::exists(m_nextPath));
    // Asks the mission code for its own reason, so the wording is not repeated here. The warning
    // box carries it escaped for HTML, the status bar as plain text.
    const QString why = mission::aircraftProblem(QStringLiteral("X3"), QString());
    QCOMPARE(m_warnings.size(), 1);
    QVERIFY2(m_warnings.last().contains(why.toHtmlEscaped()), qPrintable(m_warnings.last()));
    QVERIFY2(status().contains(why), qPrintable(status()));
}

void TestMainWindowMissions::coordinatesShownWithSevenDecimals() {
    child<QAction>("actionCreate_XML")->trigger();
    QTemporaryDir out;
    m_nextPath = out.filePath(QStringLiteral("m.csv"));
    // An average of an import's positions carries 15 digits; the files hold 7.
    withPlaceDialog(child<QAction>("actionSave_Litchi"), [](MissionPlaceDialog *dialog) {
        // Rounded, not cut, at the seventh decimal: 46.84282168... becomes 46.8428217, and
        // -7.12345678... becomes -7.1234568. The first dialog is accepted so that the second one
        // opens with these numbers.
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_latitude"))->setText("46.842821685185186");
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_longitude"))->setText("-7.12345678912");
        dialog->accept();
    });
    withPlaceDialog(child<QAction>("actionSave_Litchi"), [](MissionPlaceDialog *dialog) {
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_latitude"))->text(),
                 QStringLiteral("46.8428217"));
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_longitude"))->text(),
                 QStringLiteral("-7.1234568"));
        dialog->reject();
    });
}

// The tick is the value put into the dialog's check box; the row without it shows that a plan with
// gap pictures is still saved whole by default.
void TestMainWindowMissions::gapPicturesAloneWhenTicked_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("tick");
    QTest::newRow("litchi, every picture") << "actionSave_Litchi" << false;
    QTest::newRow("litchi, the gaps only") << "actionSave_Litchi" << true;
    QTest::newRow("dji, the gaps only") << "actionSave_DJI" << true;
}

void TestMainWindowMissions::gapPicturesAloneWhenTicked() {
    QFETCH(QString, action);
    QFETCH(bool, tick);
    // The Mavic 3 Enterprise's up-down plan at 20 % overlap leaves gaps that pictures within the
    // gimbal's reach close.
    Controls c = m_window->session().view().values;
    c.camera = cameraIndex(QStringLiteral("M3E"));
    c.app = 2;
    c.zenith = 0;
    c.overlap = 20;
    m_window->session().applyControls(c);
    // The order matters: the plan has to exist before its gaps can be closed, and the action is
    // enabled by then because this plan has gaps.
    QVERIFY(m_window->session().create());
    QVERIFY(m_window->closeCoverageGapsAction()->isEnabled());
    m_window->closeCoverageGapsAction()->trigger();
    // Taken after the gaps are closed, since the pictures it picks out are added by that step. An
    // empty result would leave the check box nothing to select.
    Plan gaps = mission::gapShotsOnly(m_state.checkedPlan());
    QVERIFY(!gaps.shots.isEmpty());

    QTemporaryDir out;
    // One suffix for both formats: the file is opened below under this very name, so the save must
    // keep the chosen path as it is.
    m_nextPath = out.filePath(QStringLiteral("m.mission"));
    withPlaceDialog(child<QAction>(qPrintable(action)), [tick](MissionPlaceDialog *dialog) {
        auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("checkBox_gapsOnly"));
        // Offered for a plan with gap pictures, not ticked: a planned shoot flies whole.
        QVERIFY(!box->isHidden());
        QVERIFY(!box->isChecked());
        QCOMPARE(box->text(), QStringLiteral("Only the pictures that close the gaps"));
        box->setChecked(tick);
        dialog->accept();
    });
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join('|')));
    QFile file(m_nextPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const MissionPlace place = m_window->session().missionPlace();
    const bool litchi = action == QLatin1String("actionSave_Litchi");
    // Both variants are built from the place just used, so the saved file can be held against the
    // one that the tick should give.
    const MissionResult all = litchi ? m_window->session().litchiMissionOf(place, false)
                                     : m_window->session().djiMissionOf(place, {}, false);
    const MissionResult fixes = litchi ? m_window->session().litchiMissionOf(place, true)
                                       : m_window->session().djiMissionOf(place, {}, true);
    // If the two were equal, the next comparison could not tell whether the tick had any effect.
    QVERIFY(all.bytes != fixes.bytes);
    QCOMPARE(bytes, tick ? fixes.bytes : all.bytes);
    // Checks the session's reshoot against a mission made straight from the gap pictures, which
    // bypasses the session's own selection.
    if (litchi)
        QCOMPARE(fixes.bytes, litchiMission(gaps, place).csv);
    // A reshoot is proposed under a name of its own.
    QVERIFY2(m_proposed.last().contains(tick ? "-gaps" : "") &&
                 (tick || !m_proposed.last().contains("-gaps")),
             qPrintable(m_proposed.last()));
}

QTEST_MAIN(TestMainWindowMissions)
#include "tst_mainwindowmissions.moc"
